// HKEY_LOCAL_MACHINE in memory: keys that exist, their values with types, and a switch that
// refuses writes like a key the user may read but not change.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/registry.h"

namespace vantrel::testing {

enum class FakeValueType { kText, kExpandText, kNumber };

class FakeRegistry : public MachineRegistry {
 public:
  struct Value {
    FakeValueType type = FakeValueType::kText;
    std::wstring text;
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
    if (readOnly || !keys_.count(std::wstring(keyPath)))
      return false;
    Set(keyPath, name, {FakeValueType::kText, std::wstring(text)});
    return true;
  }
  bool DeleteValue(std::wstring_view keyPath, std::wstring_view name) override {
    ++deletes;
    if (readOnly || !keys_.count(std::wstring(keyPath)))
      return false;
    return values_.erase({std::wstring(keyPath), std::wstring(name)}) > 0;
  }

  bool readOnly = false;
  int writes = 0;
  int deletes = 0;

 private:
  std::set<std::wstring> keys_;
  std::map<std::pair<std::wstring, std::wstring>, Value> values_;
};

}  // namespace vantrel::testing
