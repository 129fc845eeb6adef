#include "actions/offscreen_rescue.h"

#include <algorithm>
#include <cstdint>

namespace vantrel {
namespace {

std::int64_t Overlap(std::int32_t low1, std::int32_t high1, std::int32_t low2, std::int32_t high2) {
  return std::int64_t{std::min(high1, high2)} - std::int64_t{std::max(low1, low2)};
}

Rect PrimaryWorkArea(const std::vector<MonitorArea>& monitors, const WindowManager& windows) {
  for (const MonitorArea& monitor : monitors) {
    if (monitor.primary)
      return monitor.workArea;
  }
  return windows.PrimaryWorkArea();
}

}  // namespace

bool IsLost(const Rect& window, bool minimized, const std::vector<Rect>& workAreas, int margin) {
  if (minimized)
    return false;
  for (const Rect& area : workAreas) {
    if (Overlap(window.left, window.right, area.left, area.right) >= margin &&
        Overlap(window.top, window.bottom, area.top, area.bottom) >= margin) {
      return false;
    }
  }
  return true;
}

Placement RescuePlacement(const Rect& window, const Rect& workArea) {
  const int width = std::clamp(window.Width(), 0, std::max(workArea.Width(), 0));
  const int height = std::clamp(window.Height(), 0, std::max(workArea.Height(), 0));
  return Placement{workArea.left + (workArea.Width() - width) / 2,
                   workArea.top + (workArea.Height() - height) / 2, width, height};
}

std::vector<RescueMove> PlanRescue(const WindowManager& windows, int margin) {
  const std::vector<MonitorArea> monitors = windows.Monitors();
  std::vector<Rect> workAreas;
  for (const MonitorArea& monitor : monitors)
    workAreas.push_back(monitor.workArea);
  const Rect home = PrimaryWorkArea(monitors, windows);

  std::vector<RescueMove> moves;
  for (WindowHandle handle : windows.EnumerateWindows()) {
    const WindowState state = windows.State(handle);
    if (!state.visible || state.minimized)
      continue;
    std::wstring title = windows.WindowTitle(handle);
    if (title.empty())
      continue;
    const auto rect = windows.WindowRect(handle);
    // A window of no size shows nothing wherever it is.
    if (!rect || rect->Width() <= 0 || rect->Height() <= 0 ||
        !IsLost(*rect, false, workAreas, margin)) {
      continue;
    }
    moves.push_back(RescueMove{handle, std::move(title), *rect, RescuePlacement(*rect, home)});
  }
  return moves;
}

std::vector<RescueMove> CarryOutRescue(WindowManager& windows,
                                       const std::vector<RescueMove>& moves) {
  std::vector<RescueMove> refused;
  for (const RescueMove& move : moves) {
    if (!windows.SetPos(move.handle, ZOrder::Top, move.to.x, move.to.y, move.to.width,
                        move.to.height, swp::kNoZOrder | swp::kNoActivate)) {
      refused.push_back(move);
    }
  }
  return refused;
}

}  // namespace vantrel
