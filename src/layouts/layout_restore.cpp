#include "layouts/layout_restore.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>

#include "inventory/window_list.h"
#include "inventory/window_program.h"
#include "inventory/window_search.h"
#include "layouts/layout_capture.h"

namespace vantrel::layouts {
namespace {

// A Store app's frame whose app has left it (suspended or minimised): its program reads as the
// frame host, which holds the frames of every Store app, so program and class say nothing of
// which app it is; only its title does.
bool IsFrameWithoutApp(const SavedWindow& window) {
  return window.className == kFrameClass &&
         LowerAsciiLetters(FileNamePart(window.program)) == L"applicationframehost.exe";
}

bool EitherIsFrameWithoutApp(const SavedWindow& a, const SavedWindow& b) {
  return IsFrameWithoutApp(a) || IsFrameWithoutApp(b);
}

bool SameProgramAndClass(const SavedWindow& a, const SavedWindow& b) {
  return a.className == b.className && LowerAsciiLetters(a.program) == LowerAsciiLetters(b.program);
}

// The second round's test: a frame without its app is the same window as a frame of the same
// title, whatever program either names.
bool SameTitleWindow(const SavedWindow& a, const SavedWindow& b) {
  if (a.title != b.title || a.className != b.className)
    return false;
  return EitherIsFrameWithoutApp(a, b) || SameProgramAndClass(a, b);
}

bool Overlaps(const Rect& a, const Rect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

std::int32_t Scale(std::int32_t offset, std::int32_t from, std::int32_t to) {
  if (from <= 0)
    return 0;
  return static_cast<std::int32_t>(std::int64_t{offset} * to / from);
}

std::wstring StateName(ShowState state) {
  switch (state) {
    case ShowState::Minimized:
      return L"minimized";
    case ShowState::Maximized:
      return L"maximized";
    default:
      return L"normal";
  }
}

std::wstring PlacementText(const WindowPlacement& placement) {
  const Rect& r = placement.normal;
  return StateName(placement.state) + L" at " + std::to_wstring(r.left) + L", " +
         std::to_wstring(r.top) + L" (" + std::to_wstring(r.Width()) + L" x " +
         std::to_wstring(r.Height()) + L")";
}

std::wstring KindText(MatchKind kind) {
  switch (kind) {
    case MatchKind::SameWindow:
      return L"the same window";
    case MatchKind::SameTitle:
      return L"same program, class and title";
    default:
      return L"same program and class, a similar title";
  }
}

}  // namespace

std::size_t TitleLikeness(std::wstring_view a, std::wstring_view b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t prefix = 0;
  while (prefix < shorter && a[prefix] == b[prefix])
    ++prefix;
  std::size_t suffix = 0;
  while (suffix < shorter - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
    ++suffix;
  return prefix + suffix;
}

std::vector<WindowMatch> MatchWindows(const std::vector<SavedWindow>& saved,
                                      const std::vector<SavedWindow>& present) {
  std::vector<bool> savedUsed(saved.size(), false);
  std::vector<bool> presentUsed(present.size(), false);
  std::vector<WindowMatch> matches;
  auto take = [&](std::size_t s, std::size_t p, MatchKind kind) {
    savedUsed[s] = true;
    presentUsed[p] = true;
    matches.push_back({s, p, kind});
  };

  for (std::size_t s = 0; s < saved.size(); ++s) {
    for (std::size_t p = 0; p < present.size(); ++p) {
      // The frame host keeps one process for every frame: a handle it gave again to another
      // app's frame would pass for the same window but for the title.
      if (!presentUsed[p] && saved[s].handle == present[p].handle &&
          saved[s].processId == present[p].processId &&
          saved[s].processStarted == present[p].processStarted &&
          (!EitherIsFrameWithoutApp(saved[s], present[p]) || saved[s].title == present[p].title)) {
        take(s, p, MatchKind::SameWindow);
        break;
      }
    }
  }
  for (std::size_t s = 0; s < saved.size(); ++s) {
    if (savedUsed[s])
      continue;
    for (std::size_t p = 0; p < present.size(); ++p) {
      if (!presentUsed[p] && SameTitleWindow(saved[s], present[p])) {
        take(s, p, MatchKind::SameTitle);
        break;
      }
    }
  }
  struct Candidate {
    std::size_t likeness;
    std::size_t saved;
    std::size_t present;
  };
  std::vector<Candidate> candidates;
  for (std::size_t s = 0; s < saved.size(); ++s) {
    for (std::size_t p = 0; p < present.size(); ++p) {
      if (!savedUsed[s] && !presentUsed[p] && SameProgramAndClass(saved[s], present[p]) &&
          !EitherIsFrameWithoutApp(saved[s], present[p])) {
        candidates.push_back({TitleLikeness(saved[s].title, present[p].title), s, p});
      }
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return std::tuple(b.likeness, a.saved, a.present) < std::tuple(a.likeness, b.saved, b.present);
  });
  for (const Candidate& c : candidates) {
    if (!savedUsed[c.saved] && !presentUsed[c.present])
      take(c.saved, c.present, MatchKind::SimilarTitle);
  }
  std::sort(matches.begin(), matches.end(),
            [](const WindowMatch& a, const WindowMatch& b) { return a.saved < b.saved; });
  return matches;
}

Rect PlaceOnPresentScreens(const SavedWindow& saved, const std::vector<SavedMonitor>& present,
                           const Rect& work) {
  const Rect& normal = saved.placement.normal;
  for (const SavedMonitor& monitor : present) {
    if (monitor.device == saved.monitor.device && monitor.bounds == saved.monitor.bounds)
      return normal;
  }
  for (const SavedMonitor& monitor : present) {
    if (Overlaps(normal, monitor.bounds))
      return normal;
  }
  const Rect& from = saved.monitor.bounds;
  const std::int32_t width = std::min(normal.Width(), work.Width());
  const std::int32_t height = std::min(normal.Height(), work.Height());
  std::int32_t left = work.left + Scale(normal.left - from.left, from.Width(), work.Width());
  std::int32_t top = work.top + Scale(normal.top - from.top, from.Height(), work.Height());
  left = std::max(work.left, std::min(left, work.right - width));
  top = std::max(work.top, std::min(top, work.bottom - height));
  return Rect{left, top, left + width, top + height};
}

RestorePlan PlanRestore(const Layout& layout, const std::vector<SavedWindow>& present,
                        const std::vector<SavedMonitor>& presentSetup,
                        const Rect& primaryWorkArea) {
  RestorePlan plan;
  plan.name = layout.name;
  const std::vector<WindowMatch> matches = MatchWindows(layout.windows, present);
  std::vector<bool> found(layout.windows.size(), false);
  for (const WindowMatch& match : matches) {
    found[match.saved] = true;
    const SavedWindow& saved = layout.windows[match.saved];
    const SavedWindow& today = present[match.present];
    PlannedMove move;
    move.handle = today.handle;
    move.processId = today.processId;
    move.processStarted = today.processStarted;
    move.title = today.title;
    move.before = today.placement;
    move.after = WindowPlacement{saved.placement.state,
                                 PlaceOnPresentScreens(saved, presentSetup, primaryWorkArea)};
    move.kind = match.kind;
    move.zOrder = saved.zOrder;
    move.zOrderBefore = today.zOrder;
    move.changesMonitor = MonitorOf(move.before.normal, presentSetup).bounds !=
                          MonitorOf(move.after.normal, presentSetup).bounds;
    plan.moves.push_back(std::move(move));
  }
  for (std::size_t i = 0; i < layout.windows.size(); ++i) {
    if (!found[i])
      plan.notFound.push_back(layout.windows[i]);
  }
  return plan;
}

std::vector<std::wstring> DryRunLines(const RestorePlan& plan, const WindowManager& windows) {
  std::vector<std::wstring> lines;
  for (const PlannedMove& move : plan.moves) {
    const std::wstring what =
        std::to_wstring(move.handle) + L" \"" + move.title + L"\" (" + KindText(move.kind) + L")";
    if (windows.IsHung(move.handle)) {
      lines.push_back(L"would skip " + what + L": it is not answering");
    } else if (move.before == move.after) {
      lines.push_back(L"would leave " + what + L" " + PlacementText(move.after));
    } else {
      lines.push_back(L"would put back " + what + L" from " + PlacementText(move.before) + L" to " +
                      PlacementText(move.after));
    }
  }
  for (const SavedWindow& saved : plan.notFound)
    lines.push_back(L"not found: \"" + saved.title + L"\" of " + saved.program);
  return lines;
}

std::wstring RestoreStatus(std::wstring_view name, const RestoreResult& result) {
  std::wstring status = L"Layout \"" + std::wstring(name) + L"\": " +
                        std::to_wstring(result.putBack) + L" windows put back, " +
                        std::to_wstring(result.notFound) + L" not found";
  if (result.notAnswering > 0)
    status += L", " + std::to_wstring(result.notAnswering) + L" not answering";
  if (result.refused > 0)
    status += L", " + std::to_wstring(result.refused) + L" refused";
  return status;
}

namespace {

// To the top of its group (the topmost windows stay topmost), not activated.
bool Raise(WindowManager& windows, WindowHandle window) {
  return windows.SetPos(window, ZOrder::Top, 0, 0, 0, 0,
                        swp::kNoMove | swp::kNoSize | swp::kNoActivate | swp::kAsyncWindowPos);
}

// The same as SetPlacement in steps, each handed to the window's own thread in order: out of a
// minimised or maximised state, to the normal place (raised there), into the state. Only the
// maximising activates the window: Windows has no show command that maximises without it.
bool ApplySteps(WindowManager& windows, WindowHandle window, const WindowPlacement& from,
                const WindowPlacement& to) {
  if (from.state != ShowState::Normal && !windows.Show(window, ShowCommand::ShowNoActivate))
    return false;
  const Rect& r = to.normal;
  if (!windows.SetPos(window, ZOrder::Top, r.left, r.top, r.Width(), r.Height(),
                      swp::kNoActivate | swp::kAsyncWindowPos)) {
    return false;
  }
  if (to.state == ShowState::Maximized)
    return windows.Show(window, ShowCommand::ShowMaximized);
  if (to.state == ShowState::Minimized)
    return windows.Show(window, ShowCommand::ShowMinNoActive);
  return true;
}

}  // namespace

PlacementWay WayOf(const WindowPlacement& from, const WindowPlacement& to, bool changesMonitor) {
  if (from == to)
    return PlacementWay::RaiseOnly;
  if (from.state == to.state && to.state == ShowState::Minimized)
    return PlacementWay::RestorePlaceOnly;
  if (from.state == to.state && to.state == ShowState::Maximized)
    return changesMonitor ? PlacementWay::Steps : PlacementWay::RestorePlaceOnly;
  return PlacementWay::Placement;
}

bool ApplyPlacement(WindowManager& windows, WindowHandle window, const WindowPlacement& from,
                    const WindowPlacement& to, bool changesMonitor, bool& placementRefused) {
  placementRefused = false;
  switch (WayOf(from, to, changesMonitor)) {
    case PlacementWay::RaiseOnly:
      return Raise(windows, window);
    case PlacementWay::RestorePlaceOnly:
      if (windows.SetRestorePlace(window, to.normal))
        return Raise(windows, window);
      placementRefused = true;
      // Where the restore place cannot be set alone, a maximised window stays as it is rather
      // than be activated by maximising it again; a minimised one takes the steps unseen.
      if (to.state == ShowState::Maximized)
        return Raise(windows, window);
      return ApplySteps(windows, window, from, to);
    case PlacementWay::Steps:
      return ApplySteps(windows, window, from, to);
    case PlacementWay::Placement:
      if (windows.SetPlacement(window, to))
        return Raise(windows, window);
      placementRefused = true;
      return ApplySteps(windows, window, from, to);
  }
  return false;
}

namespace {

// The window is still the one moved: its handle stands for the same process, started at the
// same time. A frame whose app has left it since stands for its host and is not taken for it.
bool StillTheSame(const WindowManager& windows, const ProcessTable& processes,
                  const PlannedMove& move) {
  const ProcessId id = ProgramProcessId(windows, move.handle);
  return id == move.processId && processes.ProcessStartTime(id).value_or(0) == move.processStarted;
}

// An undo (with the processes to check the windows by) puts back `before`; a restore `after`.
RestoreResult Move(WindowManager& windows, const std::vector<PlannedMove>& moves,
                   const ProcessTable* undo) {
  RestoreResult result;
  // Bottom-most first: each window is raised as it is put back, so the last one put back, the
  // topmost, ends on top and the stacking ends as it was.
  std::vector<std::size_t> order(moves.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return undo ? moves[a].zOrderBefore > moves[b].zOrderBefore : moves[a].zOrder > moves[b].zOrder;
  });
  // A program whose windows refuse SetPlacement (Wine's, for another process) gets the steps
  // straight away for the rest of its windows.
  std::vector<ProcessId> refusesPlacement;
  for (const std::size_t index : order) {
    const PlannedMove& move = moves[index];
    const WindowPlacement& from = undo ? move.after : move.before;
    const WindowPlacement& to = undo ? move.before : move.after;
    if (undo && !StillTheSame(windows, *undo, move)) {
      ++result.notFound;
      continue;
    }
    if (windows.IsHung(move.handle)) {
      ++result.notAnswering;
      continue;
    }
    // Read before the move: a window of our own thread takes its new DPI during it.
    std::optional<DpiFollowUp> followUp;
    if (move.changesMonitor && to.state != ShowState::Minimized && from != to) {
      const unsigned there = windows.DpiAt(to.normal);
      if (windows.WindowDpi(move.handle) != there)
        followUp = DpiFollowUp{move.handle, there, to};
    }
    const bool stepsOnly = std::find(refusesPlacement.begin(), refusesPlacement.end(),
                                     move.processId) != refusesPlacement.end();
    bool placed = false;
    if (stepsOnly) {
      const PlacementWay way = WayOf(from, to, move.changesMonitor);
      placed = way == PlacementWay::RaiseOnly ||
                       (way == PlacementWay::RestorePlaceOnly && to.state == ShowState::Maximized)
                   ? Raise(windows, move.handle)
                   : ApplySteps(windows, move.handle, from, to);
    } else {
      bool refused = false;
      placed = ApplyPlacement(windows, move.handle, from, to, move.changesMonitor, refused);
      if (placed && refused)
        refusesPlacement.push_back(move.processId);
    }
    // A window that went meanwhile is not found after all.
    if (!placed) {
      ++(windows.IsWindow(move.handle) ? result.refused : result.notFound);
      continue;
    }
    ++result.putBack;
    result.done.push_back(move);
    if (followUp)
      result.dpiFollowUps.push_back(*followUp);
  }
  return result;
}

// The second placement: the size it was given the first time, now at the DPI it has taken.
void PlaceAgain(WindowManager& windows, WindowHandle window, const WindowPlacement& now,
                const WindowPlacement& to) {
  if (now == to || now.state != to.state)
    return;
  if (to.state == ShowState::Normal) {
    const Rect& r = to.normal;
    windows.SetPos(window, ZOrder::Top, r.left, r.top, r.Width(), r.Height(),
                   swp::kNoZOrder | swp::kNoActivate | swp::kAsyncWindowPos);
  } else {
    windows.SetRestorePlace(window, to.normal);
  }
}

}  // namespace

std::vector<DpiFollowUp> FollowUpDpi(WindowManager& windows, std::vector<DpiFollowUp> waiting) {
  std::vector<DpiFollowUp> still;
  for (DpiFollowUp& followUp : waiting) {
    const std::optional<WindowPlacement> now = windows.Placement(followUp.handle);
    if (!now || windows.IsHung(followUp.handle))
      continue;
    if (windows.WindowDpi(followUp.handle) == followUp.dpi)
      PlaceAgain(windows, followUp.handle, *now, followUp.placement);
    else if (--followUp.triesLeft > 0)
      still.push_back(followUp);
  }
  return still;
}

RestoreResult CarryOut(WindowManager& windows, const RestorePlan& plan) {
  RestoreResult result = Move(windows, plan.moves, nullptr);
  result.notFound += static_cast<int>(plan.notFound.size());
  result.status = RestoreStatus(plan.name, result);
  return result;
}

RestoreResult UndoRestore(WindowManager& windows, const ProcessTable& processes,
                          std::wstring_view name, const std::vector<PlannedMove>& done) {
  RestoreResult result = Move(windows, done, &processes);
  result.status = L"Layout \"" + std::wstring(name) + L"\" undone: " +
                  std::to_wstring(result.putBack) + L" windows put back, " +
                  std::to_wstring(result.notFound) + L" not found";
  if (result.notAnswering > 0)
    result.status += L", " + std::to_wstring(result.notAnswering) + L" not answering";
  if (result.refused > 0)
    result.status += L", " + std::to_wstring(result.refused) + L" refused";
  return result;
}

}  // namespace vantrel::layouts
