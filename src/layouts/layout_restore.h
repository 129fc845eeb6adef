// Restoring a layout: which window of today's desktop each saved window is, where it goes, and
// carrying that out without waiting for any window; undoing it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout.h"
#include "platform/process_table.h"
#include "platform/window_manager.h"

namespace vantrel::layouts {

enum class MatchKind { SameWindow, SameTitle, SimilarTitle };

struct WindowMatch {
  std::size_t saved = 0;    // index into the layout's windows
  std::size_t present = 0;  // index into today's windows
  MatchKind kind = MatchKind::SameWindow;
  bool operator==(const WindowMatch&) const = default;
};

// How alike two titles are: the length of their common beginning plus that of their common
// end, counted in UTF-16 units and never more than the shorter title ("Report.txt - Editor"
// and "Report (2).txt - Editor" share "Report" and ".txt - Editor").
std::size_t TitleLikeness(std::wstring_view a, std::wstring_view b);

// Each saved window gets at most one of today's windows, and each of today's windows serves at
// most one saved window, in three rounds:
//   1. the same window: handle, process identifier and process start time all equal;
//   2. the same program (path, ASCII letters in any case), class name and title;
//   3. the same program and class name, the most alike titles (TitleLikeness) first.
// A Store app's frame that has lost its app (its program then reads as ApplicationFrameHost.exe,
// the host of every app's frame) is matched by its title alone: in round 1 only with its title
// unchanged, in round 2 with any frame of that title whatever its program, never in round 3.
// Within a round, ties go to the saved window higher in the saved z-order, then to today's
// window higher in today's z-order (both lists are topmost first), so the result is always the
// same for the same lists. In the order of the saved windows.
std::vector<WindowMatch> MatchWindows(const std::vector<SavedWindow>& saved,
                                      const std::vector<SavedWindow>& present);

// Where a saved window's normal rectangle goes today. It stays as saved unless its monitor is
// gone (no monitor of today has its device name and area) and the rectangle lies off every
// monitor of today: then it goes to the same relative spot of the primary work area, shrunk to
// fit it.
Rect PlaceOnPresentScreens(const SavedWindow& saved, const std::vector<SavedMonitor>& present,
                           const Rect& primaryWorkArea);

struct PlannedMove {
  WindowHandle handle = 0;
  // The process the window stands for and its start time (0 where it could not be read), by
  // which an undo knows the window is still the one it moved.
  ProcessId processId = 0;
  std::uint64_t processStarted = 0;
  std::wstring title;  // today's
  WindowPlacement before;
  WindowPlacement after;
  MatchKind kind = MatchKind::SameWindow;
  // Its place in the saved stacking and in today's (0 is the topmost window).
  int zOrder = 0;
  int zOrderBefore = 0;
  // Its restore place goes to another monitor.
  bool changesMonitor = false;
  bool operator==(const PlannedMove&) const = default;
};

struct RestorePlan {
  std::wstring name;
  std::vector<PlannedMove> moves;
  std::vector<SavedWindow> notFound;
};

// Today's windows as CaptureWindows gives them (their placements are the "before").
RestorePlan PlanRestore(const Layout& layout, const std::vector<SavedWindow>& present,
                        const std::vector<SavedMonitor>& presentSetup, const Rect& primaryWorkArea);

// One line a move, then one a window not found, for people; nothing is moved.
std::vector<std::wstring> DryRunLines(const RestorePlan& plan, const WindowManager& windows);

// A window put on a monitor of another DPI resizes itself for that DPI once it has taken it (at
// WM_DPICHANGED), which would scale its restored size a second time: it is placed again then.
inline constexpr int kDpiFollowUpTries = 10;
inline constexpr int kDpiFollowUpIntervalMs = 100;
struct DpiFollowUp {
  WindowHandle handle = 0;
  unsigned dpi = 96;  // that of the monitor it was put on
  WindowPlacement placement;
  int triesLeft = kDpiFollowUpTries;
  bool operator==(const DpiFollowUp&) const = default;
};

struct RestoreResult {
  int putBack = 0;
  int notFound = 0;
  int notAnswering = 0;  // hung windows, skipped
  int refused = 0;       // the system would not take the move
  std::wstring status;
  // The moves carried out, each with the place it had just before: what an undo puts back.
  std::vector<PlannedMove> done;
  // The windows moved to a monitor of another DPI, to be placed again (FollowUpDpi).
  std::vector<DpiFollowUp> dpiFollowUps;
};

// `Layout "NAME": N windows put back, M not found`, then ", K not answering" and ", R refused"
// when there are any.
std::wstring RestoreStatus(std::wstring_view name, const RestoreResult& result);

// Gives each planned window its place and state, from the bottom-most window of the saved
// stacking up, raising each as it goes (without activating it), so the stacking ends as saved. A
// window that does not answer is skipped, and no call waits for a window of another thread.
RestoreResult CarryOut(WindowManager& windows, const RestorePlan& plan);

// Puts the windows of a restore back where they were just before it. A handle that no longer
// stands for the process it did (the window closed and the handle given to another, or its
// program started again) is left alone and counted as not found.
RestoreResult UndoRestore(WindowManager& windows, const ProcessTable& processes,
                          std::wstring_view name, const std::vector<PlannedMove>& done);

// Places again, asynchronously and without raising or activating it, each window that has
// taken the DPI of its new monitor, and gives back those that have not yet (to be asked again
// kDpiFollowUpIntervalMs later) while they have tries left. A window gone, or not answering, or
// put in another state meanwhile (by the user) is left alone.
std::vector<DpiFollowUp> FollowUpDpi(WindowManager& windows, std::vector<DpiFollowUp> waiting);

// How a window goes from one placement to another without being activated:
//   RaiseOnly         already there: only raised in the stacking;
//   RestorePlaceOnly  it stays minimised, or maximised on the same monitor: only its restore
//                     place changes, and it is neither shown anew nor activated;
//   Steps             maximised on another monitor: restored, moved and maximised again, which
//                     activates it (no show command maximises without activating);
//   Placement         a change of state: SetPlacement, which activates only a window it maximises.
enum class PlacementWay { RaiseOnly, RestorePlaceOnly, Steps, Placement };
PlacementWay WayOf(const WindowPlacement& from, const WindowPlacement& to, bool changesMonitor);

// One window to its placement by its way, raised; where the system refuses SetPlacement (Wine,
// for another program's window) the same by the asynchronous show and move commands in order, and
// placementRefused says so.
bool ApplyPlacement(WindowManager& windows, WindowHandle window, const WindowPlacement& from,
                    const WindowPlacement& to, bool changesMonitor, bool& placementRefused);

}  // namespace vantrel::layouts
