// Whole-file reads and safe whole-file replacement, for the settings file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

class TextFileStore {
 public:
  virtual ~TextFileStore() = default;
  // The file's bytes; nothing when it is missing or cannot be read.
  virtual std::optional<std::string> Read(const std::wstring& path) = 0;
  // Writes the bytes beside the file and puts them in its place in one step, so the old file
  // stays whole until the new one is complete. Nothing is left behind on failure. Returns the
  // system's reason when the file could not be replaced.
  virtual std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) = 0;
};

}  // namespace vantrel
