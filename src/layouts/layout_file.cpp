/*
 * Turns what the text store reads into a LayoutFileState, for Load alone or as the first step of
 * Apply. Apply works like a compare-and-swap: it builds the new text from one read, reads again,
 * and writes only when the two match, otherwise starting over from the newer text. Failures come
 * back as values in ChangeOutcome, where systemRefused tells trouble with the file system from a
 * refusal by the change itself.
 */
#include "layouts/layout_file.h"

#include "layouts/layout_json.h"
#include "settings/settings_file.h"

namespace vantrel::layouts {
namespace {

// Another program writing the file that often is a fault of its own; we stop rather than spin.
constexpr int kMaxAttempts = 8;

// A missing file gives an empty list and no problem text, so Apply goes on and creates it.
LayoutFileState StateOf(const TextFileRead& read, const std::wstring& path) {
  LayoutFileState state;
  switch (read.outcome) {
    case TextFileRead::Outcome::Missing:
      state.outcome = LayoutFileState::Outcome::Missing;
      return state;
    case TextFileRead::Outcome::Unreadable:
      state.outcome = LayoutFileState::Outcome::Unreadable;
      state.problem = CannotReadFileMessage(path, read.reason);
      return state;
    case TextFileRead::Outcome::Read:
      break;
  }
  ParsedFile parsed = ParseLayoutFile(read.bytes);
  if (!parsed.layouts) {
    state.outcome = LayoutFileState::Outcome::Damaged;
    state.problem = CannotReadFileMessage(path, parsed.reason);
    return state;
  }
  state.outcome = LayoutFileState::Outcome::Read;
  state.layouts = std::move(*parsed.layouts);
  return state;
}

// The outcome counts too: a file that appears or vanishes between the reads is a change, even if
// both reads hold no bytes.
bool SameRead(const TextFileRead& a, const TextFileRead& b) {
  return a.outcome == b.outcome && a.bytes == b.bytes;
}

}  // namespace

LayoutFileState LayoutFile::Load() {
  return StateOf(store_->Read(path_), path_);
}

ChangeOutcome LayoutFile::Apply(const Change& change, IfDamaged ifDamaged) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const TextFileRead read = store_->Read(path_);
    LayoutFileState state = StateOf(read, path_);
    if (state.outcome == LayoutFileState::Outcome::Unreadable)
      return ChangeOutcome{false, state.problem + L"; nothing was written", true, {}};
    if (state.outcome == LayoutFileState::Outcome::Damaged && ifDamaged == IfDamaged::WriteNothing)
      return ChangeOutcome{false, state.problem + L"; nothing was written", false, {}};
    std::vector<Layout> layouts = std::move(state.layouts);
    // The change can run up to eight times, each time on a freshly read list, so it must not carry
    // results over from an earlier attempt.
    if (std::optional<std::wstring> refusal = change(layouts))
      return ChangeOutcome{false, std::move(*refusal), false, {}};
    const std::string bytes = SerialiseLayoutFile(layouts);

    if (beforeWrite)
      beforeWrite();
    if (!SameRead(store_->Read(path_), read))
      continue;  // another program wrote it meanwhile: its text is the one to change

    ChangeOutcome outcome;
    if (state.outcome == LayoutFileState::Outcome::Damaged) {
      // Moved only after the second read matched, and before Replace puts new text at this path;
      // if the move fails, Replace is not reached.
      if (const auto failure = store_->MoveAside(path_, AsidePath()))
        return ChangeOutcome{false, CannotMoveFileMessage(path_, AsidePath(), *failure), true, {}};
      outcome.notice = state.problem + L"; it was kept as \"" + AsidePath() + L"\"";
    }
    if (const auto failure = store_->Replace(path_, bytes))
      return ChangeOutcome{false, CannotCreateFileMessage(path_, *failure), true, {}};
    outcome.written = true;
    return outcome;
  }
  return ChangeOutcome{false,
                       L"\"" + path_ +
                           L"\" was changed by another program again and again; "
                           L"nothing was written",
                       true,
                       {}};
}

}  // namespace vantrel::layouts
