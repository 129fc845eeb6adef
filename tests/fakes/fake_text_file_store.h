// Files in memory; a path can be made to refuse writes.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/text_file_store.h"

namespace vantrel::testing {

class FakeTextFileStore final : public TextFileStore {
 public:
  std::optional<std::string> Read(const std::wstring& path) override {
    const auto found = files.find(path);
    if (found == files.end())
      return std::nullopt;
    return found->second;
  }

  std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) override {
    ++replaceCalls;
    if (refused.contains(path))
      return L"Access is denied.\r\n";
    files[path] = std::string(bytes);
    return std::nullopt;
  }

  std::map<std::wstring, std::string> files;
  std::set<std::wstring> refused;
  int replaceCalls = 0;
};

}  // namespace vantrel::testing
