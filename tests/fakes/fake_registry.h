// HKEY_LOCAL_MACHINE in memory: keys that exist, their values with types, a switch that
// refuses writes like a key the user may read but not change, and a log of every change asked
// for, refused or not.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace vantrel::testing {

enum class FakeValueType { kText, kExpandText, kNumber };

class FakeRegistry : public MachineRegistry {
 public:
  struct Value {
    FakeValueType type = FakeValueType::kText;
    std::wstring text;
  };
  struct Change {
    std::wstring what;  // "write" or "delete"
    std::wstring keyPath;
    std::wstring name;
    std::wstring text;  // what a write would put
    bool operator==(const Change&) const = default;
  };

  void AddKey(std::wstring_view keyPath) { keys_.insert(std::wstring(keyPath)); }
  void Set(std::wstring_view keyPath, std::wstring_view name, Value value) {
    values_[{std::wstring(keyPath), std::wstring(name)}] = std::move(value);
  }
  const Value* Find(std::wstring_view keyPath, std::wstring_view name) const {
    auto it = values_.find({std::wstring(keyPath), std::wstring(name)});
    return it == values_.end() ? nullptr : &it->second;
  }

  std::optional<std::wstring> ReadText(std::wstring_view keyPath,
                                       std::wstring_view name) const override {
    const Value* value = Find(keyPath, name);
    if (!value || value->type == FakeValueType::kNumber)
      return std::nullopt;
    return value->text;
  }
  bool WriteText(std::wstring_view keyPath, std::wstring_view name,
                 std::wstring_view text) override {
    ++writes;
    changes.push_back({L"write", std::wstring(keyPath), std::wstring(name), std::wstring(text)});
    if (readOnly || !keys_.count(std::wstring(keyPath)))
      return false;
    Set(keyPath, name, {FakeValueType::kText, std::wstring(text)});
    return true;
  }
  bool DeleteValue(std::wstring_view keyPath, std::wstring_view name) override {
    ++deletes;
    changes.push_back({L"delete", std::wstring(keyPath), std::wstring(name), {}});
    if (readOnly || !keys_.count(std::wstring(keyPath)))
      return false;
    return values_.erase({std::wstring(keyPath), std::wstring(name)}) > 0;
  }

  bool readOnly = false;
  int writes = 0;
  int deletes = 0;
  std::vector<Change> changes;

 private:
  std::set<std::wstring> keys_;
  std::map<std::pair<std::wstring, std::wstring>, Value> values_;
};

}  // namespace vantrel::testing
