#include "layouts/layout_capture.h"

#include <algorithm>
#include <unordered_map>

#include "inventory/window_program.h"

namespace vantrel::layouts {
namespace {

std::int64_t OverlapArea(const Rect& a, const Rect& b) {
  const std::int64_t width =
      std::int64_t{std::min(a.right, b.right)} - std::int64_t{std::max(a.left, b.left)};
  const std::int64_t height =
      std::int64_t{std::min(a.bottom, b.bottom)} - std::int64_t{std::max(a.top, b.top)};
  return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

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
                                        const std::vector<SavedMonitor>& setup) {
  // The list's order is the title's; a layout keeps the system's (z-) order, so the list is
  // not sorted at all.
  const TextCompare unsorted = [](std::wstring_view, std::wstring_view) { return 0; };
  const WindowList list = CollectWindowList(windows, owners, L"", kListAll, unsorted);
  std::unordered_map<WindowHandle, int> zOrder;
  {
    int index = 0;
    for (WindowHandle handle : windows.EnumerateWindows())
      zOrder.emplace(handle, index++);
  }
  std::unordered_map<ProcessId, std::uint64_t> started;
  std::vector<SavedWindow> saved;
  saved.reserve(list.branches.size());
  for (const WindowBranch& branch : list.branches) {
    const WindowState state = windows.State(branch.handle);
    if (state.cloaked || !(branch.visible || state.minimized))
      continue;
    const std::optional<WindowPlacement> placement = windows.Placement(branch.handle);
    const ProcessId processId = ProgramProcessId(windows, branch.handle);
    if (!placement || processId == 0xFFFFFFFFu)
      continue;  // gone while it was read
    SavedWindow window;
    for (const std::wstring& line : branch.lines) {
      if (line.starts_with(kOwnerProcessPrefix))
        window.program = line.substr(kOwnerProcessPrefix.size());
    }
    window.className = windows.ClassName(branch.handle);
    window.title = branch.title;
    window.placement = *placement;
    window.monitor = MonitorOf(placement->normal, setup);
    window.dpi = windows.WindowDpi(branch.handle);
    window.zOrder = zOrder.contains(branch.handle) ? zOrder[branch.handle] : 0;
    window.handle = branch.handle;
    window.processId = processId;
    auto known = started.find(processId);
    if (known == started.end())
      known = started.emplace(processId, processes.ProcessStartTime(processId).value_or(0)).first;
    window.processStarted = known->second;
    saved.push_back(std::move(window));
  }
  std::stable_sort(saved.begin(), saved.end(),
                   [](const SavedWindow& a, const SavedWindow& b) { return a.zOrder < b.zOrder; });
  return saved;
}

Layout CaptureLayout(const WindowManager& windows, OwnerProcessNames& owners,
                     const ProcessTable& processes, std::wstring name, std::int64_t takenAt,
                     bool automatic) {
  Layout layout;
  layout.takenAt = takenAt;
  layout.automatic = automatic;
  layout.monitors = SetupOf(windows.NamedMonitors());
  layout.name = automatic ? SetupDescription(layout.monitors) : std::move(name);
  layout.windows = CaptureWindows(windows, owners, processes, layout.monitors);
  return layout;
}

}  // namespace vantrel::layouts
