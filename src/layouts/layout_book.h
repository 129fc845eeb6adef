// LayoutBook: the layouts as the menus, the tray and vantrelctl use them. One per program; it
// keeps no copy of the file, which it reads afresh at every call (so a layout saved by
// vantrelctl shows at the next call), and keeps in memory only the last restore, for Undo.
//
// Wiring it (all calls on the UI thread; none waits for another program's window):
//   LayoutBook book(windows, processes, files, folder + L"layouts.json", SecondsSince1970);
//   File > Save Layout...:  offer book.CurrentSetupDescription() as the name; then
//       if (auto problem = layouts::NameProblem(name)) -> show *problem, ask again;
//       if (auto old = book.Find(name)) -> ask "Replace?"; then
//           book.Save(name, Replace::Seen, old->takenAt)   (or Replace::NewOnly when new)
//       a SaveOutcome with conflict set means another program saved that name meanwhile: ask
//       again. Show outcome.message on the status bar, outcome.notice (a damaged file kept
//       aside) in a message box.
//   File > Restore Layout (and the tray's submenu): one item per book.Entries(), in that order,
//       text entry.name, plus entry.description for automatic ones (entry.automatic); on a
//       click book.Restore(entry.id) and show outcome.result.status on the status bar (or
//       outcome.problem when outcome.found is false).
//   File > Undo Layout Restore: enabled while book.CanUndo(); book.Undo().status.
//   After a restore or an undo, while book.DpiFollowUpsWaiting(): book.FollowUpDpi() every
//       kDpiFollowUpIntervalMs (one timer).
//   book.ReadProblem() after Entries(): "Cannot read ..." when the file is damaged or held.
//   Options > Layouts: the list is book.Entries(); Delete is book.Delete(entry.id,
//       entry.takenAt), Rename book.Rename(entry.name, entry.takenAt, newName, ...) with the
//       name rule and the question of Save Layout; a conflict means it changed meanwhile.
//   The option "Put windows back when a display set-up returns":
//       book.SetAutomatic(on, nowMs) at start and when the option changes;
//       WM_DISPLAYCHANGE -> book.DisplayChanged(nowMs);
//       a window's move or size ended, it was minimised or restored, or the user switched
//           away from it or to it -> book.WindowMoved(window, nowMs);
//       after each of these, (re)arm one timer for book.NextAutomaticDeadline() (none: kill
//       it), and when it fires call book.AutomaticTick(nowMs), which takes or restores the
//       automatic layout itself; a restore's result (status text) comes back to be shown.
//   nowMs is any steady millisecond clock (GetTickCount64).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "inventory/myprocessunit.h"
#include "inventory/window_program.h"
#include "layouts/auto_layout.h"
#include "layouts/layout.h"
#include "layouts/layout_file.h"
#include "layouts/layout_restore.h"
#include "platform/process_table.h"
#include "platform/text_file_store.h"
#include "platform/window_manager.h"

namespace vantrel::layouts {

// A layout as menus name it: a saved one by its name, an automatic one by its set-up's key.
struct LayoutId {
  std::wstring name;
  bool automatic = false;
  bool operator==(const LayoutId&) const = default;
};

struct LayoutEntry {
  LayoutId id;
  std::wstring name;         // an automatic layout's is its set-up's description
  std::wstring description;  // the set-up's: "2 monitors, 3840 × 1080"
  bool automatic = false;
  std::int64_t takenAt = 0;  // seconds since 1970 UTC
  std::size_t windowCount = 0;
  std::wstring setupKey;
};

// Saving under a name that is taken: NewOnly refuses it; Seen replaces the layout only while it
// is still the one saved at seenTakenAt (the one the user agreed to replace); Any replaces
// whatever is there (vantrelctl).
enum class Replace { NewOnly, Seen, Any };

struct SaveOutcome {
  bool saved = false;
  std::size_t windowCount = 0;
  // Saved: `Layout "NAME" saved: N windows`; else the reason.
  std::wstring message;
  bool badName = false;
  bool conflict = false;       // the name is taken (NewOnly) or was saved again meanwhile (Seen)
  bool systemRefused = false;  // the file could not be read, kept aside or written
  std::wstring notice;         // a damaged file was kept aside
};

struct RestoreOutcome {
  bool found = false;
  RestoreResult result;  // result.status for the status bar
  std::wstring problem;  // when not found: why (no such layout, a file that cannot be read)
};

struct DeleteOutcome {
  bool deleted = false;
  bool found = false;
  bool conflict = false;  // saved again since it was listed: nothing was deleted
  bool systemRefused = false;
  std::size_t count = 0;  // the layouts deleted
  std::wstring message;
  std::wstring notice;
};

struct RenameOutcome {
  bool renamed = false;
  bool found = false;
  bool badName = false;
  bool changedMeanwhile = false;  // the layout was saved again since it was listed
  bool conflict = false;  // the new name is taken (NewOnly) or its layout saved again (Seen)
  bool systemRefused = false;
  std::wstring message;
  std::wstring notice;
};

class LayoutBook {
 public:
  // Seconds since 1970-01-01 UTC, for the time a layout is taken.
  using Clock = std::function<std::int64_t()>;

  LayoutBook(WindowManager& windows, const ProcessTable& processes, TextFileStore& files,
             std::wstring path, Clock clock);

  const std::wstring& Path() const { return file_.Path(); }
  LayoutFile& File() { return file_; }

  // Every layout of the file, the most recently taken first.
  std::vector<LayoutEntry> Entries();
  // After a read: "Cannot read "PATH". REASON" when the file is damaged or cannot be read.
  const std::wstring& ReadProblem() const { return readProblem_; }
  std::wstring CurrentSetupDescription() const;

  // The saved (not automatic) layout of the name.
  std::optional<LayoutEntry> Find(std::wstring_view name);
  bool Exists(std::wstring_view name) { return Find(name).has_value(); }

  SaveOutcome Save(std::wstring_view name, Replace replace = Replace::NewOnly,
                   std::int64_t seenTakenAt = 0);
  RestoreOutcome Restore(const LayoutId& id);
  // What Restore would do, one line a window; nothing moves. Empty `found` when no such layout.
  std::vector<std::wstring> DryRun(const LayoutId& id, bool& found);
  // The saved layout of the name (vantrelctl).
  DeleteOutcome Delete(std::wstring_view name);
  // A layout as a list showed it: a saved one only while it is still the one saved at
  // seenTakenAt; an automatic one whatever it holds now (a take may have renewed it since).
  DeleteOutcome Delete(const LayoutId& id, std::int64_t seenTakenAt);
  // Every automatic layout whose set-up reads as the description ("1 monitor, 1920 × 1080", as
  // Entries and vantrelctl's layout list give it); never a saved layout, whatever its name.
  DeleteOutcome DeleteAutomatic(std::wstring_view setupDescription);
  // Gives the saved layout `from` the name `to`, while it is still the one saved at seenTakenAt;
  // a layout that has the name already is replaced only as Save replaces one (NewOnly refuses,
  // Seen replaces the one saved at seenTargetTakenAt). The layout keeps its windows and time.
  RenameOutcome Rename(std::wstring_view from, std::int64_t seenTakenAt, std::wstring_view to,
                       Replace replace = Replace::NewOnly, std::int64_t seenTargetTakenAt = 0);

  bool CanUndo() const { return !undo_.empty(); }
  // Puts back the windows the last restore moved; that restore cannot be undone twice.
  RestoreResult Undo();

  // Windows a restore or an undo put on a monitor of another DPI wait to be placed again once
  // they have taken it: call FollowUpDpi kDpiFollowUpIntervalMs after the restore, and again
  // that long after while windows still wait.
  bool DpiFollowUpsWaiting() const { return !dpiFollowUps_.empty(); }
  void FollowUpDpi();

  // The automatic layouts (see AutoLayoutClock); nowMs from a steady clock. One automatic
  // layout a display set-up, at most kMaxAutomaticLayouts of them: each take or restore puts
  // its layout first among them in the file, and the one last in the file, used longest ago,
  // makes room for a new set-up's.
  static constexpr std::size_t kMaxAutomaticLayouts = 10;
  void SetAutomatic(bool on, Millis nowMs);
  bool Automatic() const { return clock_.Enabled(); }
  // Something may have moved the window. Only a window a layout keeps, and whose place or
  // state is not the one the last take saw, starts the countdown to a take; true when it did.
  bool WindowMoved(WindowHandle window, Millis nowMs);
  void DisplayChanged(Millis nowMs);
  std::optional<Millis> NextAutomaticDeadline() const { return clock_.NextDeadline(); }
  // Takes or restores the automatic layout when one is due; a restore's result.
  std::optional<RestoreResult> AutomaticTick(Millis nowMs);

 private:
  std::optional<Layout> Load(const LayoutId& id, std::wstring& problem);
  std::vector<SavedMonitor> Setup() const;
  PerRefreshOwnerNames Owners();
  RestoreResult RestoreLayout(const Layout& layout);
  void TakeAutomatic(const std::optional<Layout>& stored);
  void PutAutomaticFirst(const std::wstring& setupKey);

  WindowManager& windows_;
  const ProcessTable& processes_;
  LayoutFile file_;
  Clock now_;
  std::wstring readProblem_;
  std::wstring undoName_;
  std::vector<PlannedMove> undo_;
  std::vector<DpiFollowUp> dpiFollowUps_;
  AutoLayoutClock clock_;
  // Where the last automatic take saw each window it kept; empty when unknown.
  std::unordered_map<WindowHandle, WindowPlacement> seen_;
  WindowClassNames classNames_;  // kept from one capture to the next, as the list keeps them
};

}  // namespace vantrel::layouts
