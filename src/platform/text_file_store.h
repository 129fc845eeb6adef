// Whole-file reads and safe whole-file replacement, for the settings file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel {

// What a whole-file read found. A file that is there but could not be read whole is told
// apart from one that is not there, so that nobody takes it for an empty file.
struct TextFileRead {
  enum class Outcome { Read, Missing, Unreadable };
  Outcome outcome = Outcome::Missing;
  std::string bytes;    // the whole file, when read; nothing of a read cut short
  std::wstring reason;  // the system's reason, when unreadable

  static TextFileRead Whole(std::string bytes) { return {Outcome::Read, std::move(bytes), {}}; }
  static TextFileRead Missing() { return {}; }
  static TextFileRead Unreadable(std::wstring reason) {
    return {Outcome::Unreadable, {}, std::move(reason)};
  }
};

// What a move to a new name found.
struct AsideMove {
  enum class Outcome { Moved, NameTaken, Failed };
  Outcome outcome = Outcome::Moved;
  std::wstring reason;  // the system's reason, when failed
};

class TextFileStore {
 public:
  virtual ~TextFileStore() = default;
  // The file's bytes; missing when neither it nor its folder exists; unreadable when it
  // exists but cannot be opened, or a read fails before its end.
  virtual TextFileRead Read(const std::wstring& path) = 0;
  // Writes the bytes beside the file and puts them in its place in one step, so the old file
  // stays whole until the new one is complete. Nothing is left behind on failure. Returns the
  // system's reason when the file could not be replaced.
  virtual std::optional<std::wstring> Replace(const std::wstring& path, std::string_view bytes) = 0;
  // Renames the file to `aside`, replacing a file of that name; a missing file has nothing to
  // keep and succeeds. Returns the system's reason when the file is still where it was.
  virtual std::optional<std::wstring> MoveAside(const std::wstring& path,
                                                const std::wstring& aside) = 0;
  // Renames the file to `aside` only when nothing has that name yet, so a file kept aside
  // earlier is never written over; a missing file has nothing to keep and counts as moved.
  virtual AsideMove MoveAsideToNewName(const std::wstring& path, const std::wstring& aside) {
    if (Read(aside).outcome != TextFileRead::Outcome::Missing)
      return {AsideMove::Outcome::NameTaken, {}};
    if (auto reason = MoveAside(path, aside))
      return {AsideMove::Outcome::Failed, std::move(*reason)};
    return {};
  }
};

}  // namespace vantrel
