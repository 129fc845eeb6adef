#include "layouts/layout_capture.h"

#include <algorithm>
#include <unordered_map>

#include "inventory/window_list.h"
#include "inventory/window_program.h"
#include "inventory/window_records.h"

namespace vantrel::layouts {
namespace {

// The shell's desktop (Program Manager and the WorkerW behind the wallpaper) and its task bars.
constexpr std::wstring_view kShellClasses[] = {L"progman", L"workerw", L"shell_traywnd",
                                               L"shell_secondarytraywnd"};

}  // namespace

std::optional<KeptWindow> KeptByLayouts(const WindowManager& windows, WindowHandle window,
                                        WindowClassNames* classes) {
  KeptWindow kept;
  // The list's own rules: in the "All Windows" list every titled window is listed; a layout
  // keeps those seen or minimised. Most windows of a desktop are hidden: that is asked first.
  kept.state = windows.State(window);
  const bool seen = kept.state.visible && !kept.state.cloaked;
  if (!FitsListMode(kListAll, seen) || kept.state.cloaked || !(seen || kept.state.minimized))
    return std::nullopt;
  if (windows.ExtendedStyle(window) & (exstyle::kToolWindow | exstyle::kNoActivate))
    return std::nullopt;
  kept.title = windows.WindowTitle(window);
  if (kept.title.empty())
    return std::nullopt;
  if (classes) {
    kept.owner = windows.OwnerProcessId(window);
    kept.className = classes->Of(windows, window, *kept.owner);
  } else {
    kept.className = windows.ClassName(window);
  }
  const std::wstring lowered = LowerAsciiLetters(kept.className);
  for (std::wstring_view shell : kShellClasses) {
    if (lowered == shell)
      return std::nullopt;
  }
  return kept;
}

SavedMonitor MonitorOf(const Rect& rect, const std::vector<SavedMonitor>& setup) {
  const SavedMonitor* best = nullptr;
  std::int64_t bestArea = 0;
  for (const SavedMonitor& monitor : setup) {
    const std::int64_t area = OverlapArea(rect, monitor.bounds);
    if (area > bestArea) {
      best = &monitor;
      bestArea = area;
    }
  }
  if (!best) {
    for (const SavedMonitor& monitor : setup) {
      if (monitor.primary)
        best = &monitor;
    }
  }
  if (!best && !setup.empty())
    best = &setup.front();
  return best ? *best : SavedMonitor{};
}

std::vector<SavedWindow> CaptureWindows(const WindowManager& windows, OwnerProcessNames& owners,
                                        const ProcessTable& processes,
                                        const std::vector<SavedMonitor>& setup, Capture purpose,
                                        WindowClassNames* classes) {
  // Read window by window with only the questions a layout needs (a refresh also reads icons,
  // rectangles and monitors, and builds detail lines).
  std::unordered_map<ProcessId, std::wstring> programs;
  std::unordered_map<ProcessId, std::uint64_t> started;
  std::vector<SavedWindow> saved;
  int zOrder = 0;
  for (WindowHandle handle : windows.EnumerateWindows()) {
    const int place = zOrder++;
    std::optional<KeptWindow> kept = KeptByLayouts(windows, handle, classes);
    if (!kept)
      continue;
    std::wstring& className = kept->className;
    // A ghost or a Store app's frame stands for another window's program.
    ProcessId processId = 0;
    if (className == kGhostClass || className == kFrameClass)
      processId = ProgramProcessId(windows, handle, classes);
    else
      processId = kept->owner ? *kept->owner : windows.OwnerProcessId(handle);
    const std::optional<WindowPlacement> placement = windows.Placement(handle);
    if (!placement || processId == 0xFFFFFFFFu)
      continue;  // gone while it was read
    SavedWindow window;
    auto program = programs.find(processId);
    if (program == programs.end())
      program = programs.emplace(processId, owners.OwnerName(handle)).first;
    window.program = program->second;
    window.className = std::move(className);
    window.title = std::move(kept->title);
    window.placement = *placement;
    window.monitor = MonitorOf(placement->normal, setup);
    if (purpose == Capture::ForLayout)
      window.dpi = windows.WindowDpi(handle);
    window.zOrder = place;
    window.handle = handle;
    window.processId = processId;
    auto known = started.find(processId);
    if (known == started.end())
      known = started.emplace(processId, processes.ProcessStartTime(processId).value_or(0)).first;
    window.processStarted = known->second;
    saved.push_back(std::move(window));
  }
  return saved;
}

Layout CaptureLayout(const WindowManager& windows, OwnerProcessNames& owners,
                     const ProcessTable& processes, std::wstring name, std::int64_t takenAt,
                     bool automatic, WindowClassNames* classes) {
  Layout layout;
  layout.takenAt = takenAt;
  layout.automatic = automatic;
  layout.monitors = SetupOf(windows.NamedMonitors());
  layout.name = automatic ? SetupDescription(layout.monitors) : std::move(name);
  layout.windows =
      CaptureWindows(windows, owners, processes, layout.monitors, Capture::ForLayout, classes);
  return layout;
}

}  // namespace vantrel::layouts
