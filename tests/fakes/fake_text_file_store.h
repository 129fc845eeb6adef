// Files in memory; a path can be made unreadable, or to refuse writes or moves.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/text_file_store.h"

namespace vantrel::testing {

// Keeps file contents in a map and lets a test choose, path by path, which operations fail.
// Replace and MoveAside return nothing on success and the reason as text on failure, and the
// counters include failed calls.
class FakeTextFileStore final : public TextFileStore {
 public:
  TextFileRead Read(const std::wstring& path) override {
    ++readCalls;
    // Looked up before the contents, so a path in both maps reports its reason.
    if (const auto reason = unreadable.find(path); reason != unreadable.end())
      return TextFileRead::Unreadable(reason->second);
    const auto found = files.find(path);
    if (found == files.end())
      return TextFileRead::Missing();
    return TextFileRead::Whole(found->second);
  }

  std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) override {
    ++replaceCalls;
    // A refused write leaves the old contents in place.
    if (refused.contains(path))
      return L"Access is denied.\r\n";
    files[path] = std::string(bytes);
    return std::nullopt;
  }

  std::optional<std::wstring> MoveAside(const std::wstring& path,
                                        const std::wstring& aside) override {
    ++moveCalls;
    if (unmovable.contains(path))
      return L"The process cannot access the file because it is being used by another process.\r\n";
    // The mark travels with the file, leaving the old path free for a readable one.
    if (const auto reason = unreadable.extract(path))
      unreadable[aside] = reason.mapped();
    const auto found = files.find(path);
    // A missing file counts as moved, and whatever is at the aside path stays.
    if (found == files.end())
      return std::nullopt;
    // Overwrites a file already at the aside path.
    files[aside] = found->second;
    files.erase(path);
    return std::nullopt;
  }

  std::map<std::wstring, std::string> files;
  // Paths that exist, hold their bytes in `files`, but cannot be read, with the reason.
  std::map<std::wstring, std::wstring> unreadable;
  std::set<std::wstring> refused;
  std::set<std::wstring> unmovable;
  int readCalls = 0;
  int replaceCalls = 0;
  int moveCalls = 0;
};

}  // namespace vantrel::testing
