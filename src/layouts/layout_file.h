// layouts.json on disk, shared by vantrel.exe and vantrelctl.exe: every change reads the file
// afresh, applies the one change and writes the whole file back, so that a layout another
// program saved meanwhile is kept. A file that is not a layouts file is never written over: it
// is kept aside as layouts.json.bad before the next write.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "layouts/layout.h"
#include "platform/text_file_store.h"

namespace vantrel::layouts {

inline constexpr std::wstring_view kLayoutFileName = L"layouts.json";

// What a read found.
struct LayoutFileState {
  enum class Outcome { Read, Missing, Damaged, Unreadable };
  Outcome outcome = Outcome::Missing;
  std::vector<Layout> layouts;  // none unless read
  // For people, when damaged or unreadable: "Cannot read "PATH". REASON"
  std::wstring problem;
};

// What a change did.
struct ChangeOutcome {
  bool written = false;
  // Why nothing was written: the change refused (a conflict, a missing layout), or the file
  // could not be read, moved aside or written. Empty when written.
  std::wstring refusal;
  bool systemRefused = false;  // the refusal is the system's (a file that cannot be written)
  // Said besides, when written: the damaged file that was kept aside.
  std::wstring notice;
};

class LayoutFile {
 public:
  LayoutFile(TextFileStore& store, std::wstring path) : store_(&store), path_(std::move(path)) {}

  const std::wstring& Path() const { return path_; }
  std::wstring AsidePath() const { return path_ + L".bad"; }

  LayoutFileState Load();

  // Applied to the layouts as the file holds them now (none when it is missing or damaged);
  // returns the reason to write nothing, or nothing to write the result.
  using Change = std::function<std::optional<std::wstring>(std::vector<Layout>&)>;
  // What a change does to a file that is not a layouts file: keeps it aside and writes a new
  // one (a change the user asked for), or writes nothing (one the program makes by itself).
  enum class IfDamaged { KeepAside, WriteNothing };
  // Reads, applies and writes. Just before writing, the file is read again: when another
  // program changed it in between, the change is applied again to its new text. A file that
  // cannot be read (held by another program) is not written.
  ChangeOutcome Apply(const Change& change, IfDamaged ifDamaged = IfDamaged::KeepAside);

  // Between a read and the write of Apply: the tests' way in, to be another program there.
  std::function<void()> beforeWrite;

 private:
  TextFileStore* store_;
  std::wstring path_;
};

}  // namespace vantrel::layouts
