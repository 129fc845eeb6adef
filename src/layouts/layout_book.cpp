/*
 * Saves, lists, restores, renames and deletes window layouts kept in one file, and takes or puts
 * back automatic ones as the display set-up changes. Reads go through file_.Load and changes
 * through file_.Apply, whose callback edits the list in place and returns a text to refuse the
 * change or nothing to let it be written. Restores share RestoreLayout, which leaves behind what
 * Undo and FollowUpDpi work on. For automatic layouts, SetAutomatic, WindowMoved and
 * DisplayChanged feed clock_, and AutomaticTick carries out its decisions; seen_ holds the last
 * take's placements, so unmoved windows start no new one.
 */
#include "layouts/layout_book.h"

#include <algorithm>

#include "inventory/myprocessunit.h"
#include "layouts/layout_capture.h"

namespace vantrel::layouts {
namespace {

std::wstring Quoted(std::wstring_view text) {
  return L"\"" + std::wstring(text) + L"\"";
}

LayoutEntry EntryOf(const Layout& layout) {
  LayoutEntry entry;
  entry.setupKey = SetupKey(layout.monitors);
  // An automatic layout is identified by its key because descriptions are not unique: two 1920 ×
  // 1080 monitors side by side read "2 monitors, 3840 × 1080" whichever of them is primary, while
  // their keys differ.
  entry.id = LayoutId{layout.automatic ? entry.setupKey : layout.name, layout.automatic};
  entry.name = layout.name;
  entry.description = SetupDescription(layout.monitors);
  entry.automatic = layout.automatic;
  entry.takenAt = layout.takenAt;
  entry.windowCount = layout.windows.size();
  return entry;
}

// Must match the way EntryOf builds an id. The kinds are compared first, so a saved layout whose
// name happens to read like a set-up key is not taken for an automatic one.
bool Is(const Layout& layout, const LayoutId& id) {
  return layout.automatic == id.automatic &&
         (id.automatic ? SetupKey(layout.monitors) == id.name : SameName(layout.name, id.name));
}

}  // namespace

// The book holds references to windows and processes, so both must outlive it.
LayoutBook::LayoutBook(WindowManager& windows, const ProcessTable& processes, TextFileStore& files,
                       std::wstring path, Clock clock)
    : windows_(windows),
      processes_(processes),
      file_(files, std::move(path)),
      now_(std::move(clock)) {}

std::vector<LayoutEntry> LayoutBook::Entries() {
  LayoutFileState state = file_.Load();
  // Overwritten at each read, so a problem that has gone away is cleared as well.
  readProblem_ = state.problem;
  std::vector<LayoutEntry> entries;
  for (const Layout& layout : state.layouts)
    entries.push_back(EntryOf(layout));
  // The sort is stable so that layouts taken in the same second keep their file order; new ones
  // are inserted at the front of the file, so the later one still comes first.
  std::stable_sort(entries.begin(), entries.end(), [](const LayoutEntry& a, const LayoutEntry& b) {
    return a.takenAt > b.takenAt;
  });
  return entries;
}

std::vector<SavedMonitor> LayoutBook::Setup() const {
  return SetupOf(windows_.NamedMonitors());
}

std::wstring LayoutBook::CurrentSetupDescription() const {
  return SetupDescription(Setup());
}

// Each capture of the book is a pass over the windows as a refresh is: the class names of the
// windows it met before are known.
PerRefreshOwnerNames LayoutBook::Owners() {
  classNames_.NextRefresh();
  return PerRefreshOwnerNames(windows_, processes_, nullptr, &classNames_);
}

// Searches through Entries, so it reads the file again and renews readProblem_ too.
std::optional<LayoutEntry> LayoutBook::Find(std::wstring_view name) {
  for (const LayoutEntry& entry : Entries()) {
    if (!entry.automatic && SameName(entry.name, name))
      return entry;
  }
  return std::nullopt;
}

SaveOutcome LayoutBook::Save(std::wstring_view name, Replace replace, std::int64_t seenTakenAt) {
  SaveOutcome outcome;
  if (const auto problem = NameProblem(name)) {
    outcome.badName = true;
    outcome.message = *problem;
    return outcome;
  }
  PerRefreshOwnerNames owners = Owners();
  // The capture is made once, before the file is touched, so the callback below only edits the
  // list and the time saved is that of the capture.
  const Layout layout =
      CaptureLayout(windows_, owners, processes_, std::wstring(name), now_(), false, &classNames_);
  bool conflict = false;
  const ChangeOutcome change = file_.Apply([&](std::vector<Layout>& layouts) {
    conflict = false;
    const auto old = std::find_if(layouts.begin(), layouts.end(), [&](const Layout& l) {
      return !l.automatic && SameName(l.name, name);
    });
    if (old != layouts.end()) {
      // With Seen, a layout stored at 160 is refused when the user agreed to replace the one of
      // 100; Any passes both tests and replaces whatever is there.
      if (replace == Replace::NewOnly ||
          (replace == Replace::Seen && old->takenAt != seenTakenAt)) {
        conflict = true;
        return std::optional<std::wstring>(
            L"a layout named " + Quoted(name) +
            (replace == Replace::NewOnly ? L" exists already"
                                         : L" was saved again meanwhile; nothing was replaced"));
      }
      // The erase makes the iterator invalid; nothing below uses it. Removing the old layout
      // before the insert keeps one saved layout to a name.
      layouts.erase(old);
    }
    layouts.insert(layouts.begin(), layout);
    return std::optional<std::wstring>();
  });
  outcome.saved = change.written;
  outcome.conflict = conflict;
  outcome.systemRefused = change.systemRefused;
  outcome.notice = change.notice;
  outcome.windowCount = layout.windows.size();
  outcome.message = change.written ? L"Layout " + Quoted(name) + L" saved: " +
                                         std::to_wstring(layout.windows.size()) + L" windows"
                                   : change.refusal;
  return outcome;
}

// Reads the file afresh and returns the first layout that fits the id. The problem text is written
// only when none does, so a caller should look at it only after an empty result.
std::optional<Layout> LayoutBook::Load(const LayoutId& id, std::wstring& problem) {
  LayoutFileState state = file_.Load();
  readProblem_ = state.problem;
  for (Layout& layout : state.layouts) {
    if (Is(layout, id))
      return std::move(layout);
  }
  // A file that could not be read outranks the plain "not found", which would mislead the user
  // about a layout that may well be there.
  problem = !state.problem.empty() ? state.problem
                                   : (id.automatic ? L"no automatic layout of this display set-up"
                                                   : L"no layout is named " + Quoted(id.name));
  return std::nullopt;
}

// Matches the layout against the windows open now, moves them, and keeps what Undo needs. One
// reading of the set-up serves both the capture and the plan, so the two agree on the monitors.
RestoreResult LayoutBook::RestoreLayout(const Layout& layout) {
  PerRefreshOwnerNames owners = Owners();
  const std::vector<SavedMonitor> setup = Setup();
  const RestorePlan plan = PlanRestore(
      layout,
      CaptureWindows(windows_, owners, processes_, setup, Capture::ForMatching, &classNames_),
      setup, windows_.PrimaryWorkArea());
  RestoreResult result = CarryOut(windows_, plan);
  undoName_ = layout.name;
  // Replaces what an earlier restore left, so Undo reaches back one restore; one that moved
  // nothing leaves the list empty and CanUndo false. Follow-ups still waiting from before are
  // dropped in the same way.
  undo_ = result.done;
  dpiFollowUps_ = result.dpiFollowUps;
  return result;
}

RestoreOutcome LayoutBook::Restore(const LayoutId& id) {
  RestoreOutcome outcome;
  const std::optional<Layout> layout = Load(id, outcome.problem);
  if (!layout)
    return outcome;
  outcome.found = true;
  outcome.result = RestoreLayout(*layout);
  return outcome;
}

// Plans from the same inputs as RestoreLayout but turns the plan into lines instead of carrying it
// out, so the undo list stays as it was. When the layout is not found, the single line returned is
// the reason.
std::vector<std::wstring> LayoutBook::DryRun(const LayoutId& id, bool& found) {
  std::wstring problem;
  const std::optional<Layout> layout = Load(id, problem);
  found = layout.has_value();
  if (!layout)
    return {problem};
  PerRefreshOwnerNames owners = Owners();
  const std::vector<SavedMonitor> setup = Setup();
  const RestorePlan plan = PlanRestore(
      *layout,
      CaptureWindows(windows_, owners, processes_, setup, Capture::ForMatching, &classNames_),
      setup, windows_.PrimaryWorkArea());
  return DryRunLines(plan, windows_);
}

// A saved layout is checked against seenTakenAt, so one saved again since the list was shown
// survives. The automatic branch ignores that time, as a take may renew the layout at any moment
// while the list is open.
DeleteOutcome LayoutBook::Delete(const LayoutId& id, std::int64_t seenTakenAt) {
  if (!id.automatic) {
    DeleteOutcome outcome;
    const ChangeOutcome change = file_.Apply([&](std::vector<Layout>& layouts) {
      outcome.conflict = false;
      const auto found =
          std::find_if(layouts.begin(), layouts.end(), [&](const Layout& l) { return Is(l, id); });
      outcome.found = found != layouts.end();
      if (!outcome.found)
        return std::optional<std::wstring>(L"no layout is named " + Quoted(id.name));
      if (found->takenAt != seenTakenAt) {
        outcome.conflict = true;
        return std::optional<std::wstring>(L"the layout " + Quoted(id.name) +
                                           L" was saved again meanwhile; nothing was deleted");
      }
      layouts.erase(found);
      return std::optional<std::wstring>();
    });
    outcome.deleted = change.written;
    outcome.count = change.written ? 1 : 0;
    outcome.systemRefused = change.systemRefused;
    outcome.notice = change.notice;
    outcome.message = change.written ? L"Layout " + Quoted(id.name) + L" deleted" : change.refusal;
    return outcome;
  }
  DeleteOutcome outcome;
  std::wstring description;
  const ChangeOutcome change = file_.Apply([&](std::vector<Layout>& layouts) {
    // The description has to be read before the erase below, since the message needs it once the
    // layouts are gone.
    for (const Layout& l : layouts) {
      if (Is(l, id))
        description = SetupDescription(l.monitors);
    }
    outcome.count = std::erase_if(layouts, [&](const Layout& l) { return Is(l, id); });
    outcome.found = outcome.count > 0;
    if (!outcome.found)
      return std::optional<std::wstring>(L"no automatic layout of this display set-up");
    return std::optional<std::wstring>();
  });
  outcome.deleted = change.written;
  outcome.systemRefused = change.systemRefused;
  outcome.notice = change.notice;
  outcome.message =
      change.written ? L"Automatic layout of " + Quoted(description) + L" deleted" : change.refusal;
  return outcome;
}

DeleteOutcome LayoutBook::DeleteAutomatic(std::wstring_view setupDescription) {
  DeleteOutcome outcome;
  std::wstring description(setupDescription);  // as the layouts give it, once one is found
  const ChangeOutcome change = file_.Apply([&](std::vector<Layout>& layouts) {
    // Several set-ups can share a description, so this may remove more than one layout. The
    // predicate also notes the stored wording, so a request typed with "x" is reported with "×".
    outcome.count = std::erase_if(layouts, [&](const Layout& l) {
      if (!l.automatic || !SameSetupDescription(SetupDescription(l.monitors), setupDescription))
        return false;
      description = SetupDescription(l.monitors);
      return true;
    });
    outcome.found = outcome.count > 0;
    if (!outcome.found) {
      return std::optional<std::wstring>(L"no automatic layout is of the display set-up " +
                                         Quoted(setupDescription));
    }
    return std::optional<std::wstring>();
  });
  outcome.deleted = change.written;
  outcome.systemRefused = change.systemRefused;
  outcome.notice = change.notice;
  if (!change.written)
    outcome.message = change.refusal;
  else if (outcome.count == 1)
    outcome.message = L"Automatic layout of " + Quoted(description) + L" deleted";
  else
    outcome.message = std::to_wstring(outcome.count) + L" automatic layouts of " +
                      Quoted(description) + L" deleted";
  return outcome;
}

// The checks run from source to target: the source must exist and be unchanged, the names must
// differ, and then a layout already holding the new name must be replaceable. The layout keeps its
// time and, apart from the removal of a replaced one, its place in the file.
RenameOutcome LayoutBook::Rename(std::wstring_view from, std::int64_t seenTakenAt,
                                 std::wstring_view to, Replace replace,
                                 std::int64_t seenTargetTakenAt) {
  RenameOutcome outcome;
  if (const auto problem = NameProblem(to)) {
    outcome.badName = true;
    outcome.message = *problem;
    return outcome;
  }
  const ChangeOutcome change = file_.Apply([&](std::vector<Layout>& layouts) {
    outcome.changedMeanwhile = false;
    outcome.conflict = false;
    auto named = [&](std::wstring_view name) {
      return std::find_if(layouts.begin(), layouts.end(),
                          [&](const Layout& l) { return !l.automatic && SameName(l.name, name); });
    };
    const auto source = named(from);
    outcome.found = source != layouts.end();
    if (!outcome.found)
      return std::optional<std::wstring>(L"no layout is named " + Quoted(from));
    if (source->takenAt != seenTakenAt) {
      outcome.changedMeanwhile = true;
      return std::optional<std::wstring>(L"the layout " + Quoted(from) +
                                         L" was saved again meanwhile; nothing was renamed");
    }
    // This has to come before the search for the target: with equal names the target would be the
    // source itself, and the erase below would delete the very layout being renamed.
    if (SameName(from, to))
      return std::optional<std::wstring>(L"the layout is named " + Quoted(to) + L" already");
    const auto target = named(to);
    if (target != layouts.end()) {
      if (replace == Replace::NewOnly ||
          (replace == Replace::Seen && target->takenAt != seenTargetTakenAt)) {
        outcome.conflict = true;
        return std::optional<std::wstring>(
            L"a layout named " + Quoted(to) +
            (replace == Replace::NewOnly ? L" exists already"
                                         : L" was saved again meanwhile; nothing was renamed"));
      }
    }
    // The name is set before the erase, because erasing a target that lies earlier in the vector
    // makes the source iterator invalid. With the target at 0 and the source at 2, the source
    // would have shifted to 1.
    source->name = std::wstring(to);
    if (target != layouts.end())
      layouts.erase(target);
    return std::optional<std::wstring>();
  });
  outcome.renamed = change.written;
  outcome.systemRefused = change.systemRefused;
  outcome.notice = change.notice;
  outcome.message =
      change.written ? L"Layout " + Quoted(from) + L" renamed " + Quoted(to) : change.refusal;
  return outcome;
}

// Deletes by name alone, without the time check of the other overload, and takes out all saved
// layouts of that name. Automatic layouts are passed over even when their description reads the
// same.
DeleteOutcome LayoutBook::Delete(std::wstring_view name) {
  DeleteOutcome outcome;
  const ChangeOutcome change = file_.Apply([&](std::vector<Layout>& layouts) {
    const auto removed = std::erase_if(
        layouts, [&](const Layout& l) { return !l.automatic && SameName(l.name, name); });
    outcome.found = removed > 0;
    if (!outcome.found)
      return std::optional<std::wstring>(L"no layout is named " + Quoted(name));
    return std::optional<std::wstring>();
  });
  outcome.deleted = change.written;
  outcome.systemRefused = change.systemRefused;
  outcome.notice = change.notice;
  outcome.message = change.written ? L"Layout " + Quoted(name) + L" deleted" : change.refusal;
  return outcome;
}

RestoreResult LayoutBook::Undo() {
  RestoreResult result = UndoRestore(windows_, processes_, undoName_, undo_);
  // Emptying the list makes CanUndo false, so the same moves are not put back a second time.
  undo_.clear();
  dpiFollowUps_ = result.dpiFollowUps;
  return result;
}

void LayoutBook::FollowUpDpi() {
  // The waiting list is handed over and replaced by the one that comes back, which
  // DpiFollowUpsWaiting then looks at. The namespace is spelled out because the member of the same
  // name hides the free function.
  dpiFollowUps_ = layouts::FollowUpDpi(windows_, std::move(dpiFollowUps_));
}

// Forgets the placements of earlier takes, so after a switch any kept window reported counts as
// moved. The set-up is read only when turning on.
void LayoutBook::SetAutomatic(bool on, Millis nowMs) {
  seen_.clear();
  clock_.SetEnabled(on, nowMs, on ? SetupKey(Setup()) : std::wstring());
}

bool LayoutBook::WindowMoved(WindowHandle window, Millis nowMs) {
  // The clock is asked first, so reports it is not listening for cost no questions to the window
  // system.
  if (!clock_.Listening(nowMs))
    return false;
  const std::optional<KeptWindow> kept = KeptByLayouts(windows_, window, &classNames_);
  if (!kept)
    return false;
  const std::optional<WindowPlacement> placement = windows_.Placement(window);
  // A window missing from seen_ counts as moved. One that was dragged away and back to the
  // placement of the last take does not, and starts no countdown.
  const auto seen = seen_.find(window);
  if (!placement || (seen != seen_.end() && seen->second == *placement))
    return false;
  clock_.WindowsMoved(nowMs);
  return true;
}

void LayoutBook::DisplayChanged(Millis nowMs) {
  if (!clock_.Enabled())
    return;
  // Placements seen on the old set-up say nothing about the new one; left in place, they would
  // make an unmoved window look already taken.
  seen_.clear();
  clock_.DisplayChanged(nowMs, SetupKey(Setup()));
}

std::optional<RestoreResult> LayoutBook::AutomaticTick(Millis nowMs) {
  if (!clock_.Enabled())
    return std::nullopt;
  const std::vector<SavedMonitor> setup = Setup();
  const std::wstring key = SetupKey(setup);
  std::wstring problem;
  // This read also renews readProblem_, which the test before a take relies on, so it has to stay
  // ahead of that test.
  const std::optional<Layout> existing = Load(LayoutId{key, true}, problem);
  const AutoLayoutClock::Decision decision = clock_.Tick(nowMs, key, existing.has_value());
  if (decision.action == AutoLayoutClock::Action::Restore && existing) {
    // What the last take saw is no longer where the windows are.
    seen_.clear();
    // Goes the same way as a restore chosen by the user, so Undo works after it and an earlier
    // undo list is lost.
    RestoreResult result = RestoreLayout(*existing);
    PutAutomaticFirst(key);
    return result;
  }
  // A file that cannot be read is the user's to see to: an automatic take does not put it
  // aside unasked.
  if (decision.action == AutoLayoutClock::Action::Take && readProblem_.empty())
    TakeAutomatic(existing);
  // A take is silent: it ends here just as a tick with nothing to do.
  return std::nullopt;
}

void LayoutBook::TakeAutomatic(const std::optional<Layout>& stored) {
  PerRefreshOwnerNames owners = Owners();
  const Layout layout = CaptureLayout(windows_, owners, processes_, {}, now_(), true, &classNames_);
  // Refilled before the comparison below, so WindowMoved knows the current placements even when
  // the file is left alone.
  seen_.clear();
  for (const SavedWindow& window : layout.windows)
    seen_.emplace(window.handle, window.placement);
  // Nothing has moved since the stored layout, so the file is not rewritten and that layout keeps
  // its time.
  if (stored && SamePlaces(*stored, layout))
    return;
  const std::wstring key = SetupKey(layout.monitors);
  file_.Apply(
      [&](std::vector<Layout>& layouts) {
        // Older layouts of this set-up go first, so the insert leaves exactly one.
        std::erase_if(layouts,
                      [&](const Layout& l) { return l.automatic && SetupKey(l.monitors) == key; });
        layouts.insert(layouts.begin(), layout);
        // The counter rises only at automatic layouts, so saved ones are neither counted nor
        // erased. With ten of other set-ups stored, the new one at the front is the first and the
        // last in the file becomes the eleventh, which is erased.
        std::size_t automatic = 0;
        for (auto it = layouts.begin(); it != layouts.end();)
          it = it->automatic && ++automatic > kMaxAutomaticLayouts ? layouts.erase(it) : it + 1;
        return std::optional<std::wstring>();
      },
      LayoutFile::IfDamaged::WriteNothing);
}

// The layout just put back goes first among the automatic ones, as one just taken does, so
// that the set-ups in use keep theirs.
void LayoutBook::PutAutomaticFirst(const std::wstring& setupKey) {
  file_.Apply(
      [&](std::vector<Layout>& layouts) {
        const auto first = std::find_if(layouts.begin(), layouts.end(),
                                        [](const Layout& l) { return l.automatic; });
        const auto used = std::find_if(layouts.begin(), layouts.end(), [&](const Layout& l) {
          return l.automatic && SetupKey(l.monitors) == setupKey;
        });
        // The text is not shown to anyone; returning it keeps the file from being rewritten when
        // the order is right already or the layout has gone since it was loaded.
        if (used == layouts.end() || used == first)
          return std::optional<std::wstring>(L"first already");
        // Moves that one layout to the front of the whole list and shifts those before it by one,
        // their order kept: saved S and automatic A, B, C with C used become C, S, A, B.
        std::rotate(layouts.begin(), used, used + 1);
        return std::optional<std::wstring>();
      },
      LayoutFile::IfDamaged::WriteNothing);
}

}  // namespace vantrel::layouts
