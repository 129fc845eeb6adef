/*
 * Works in two steps joined only by a list of moves: PlanRescue reads from the window manager and
 * changes nothing, and CarryOutRescue applies such a list and hands back the moves that were
 * refused. Planning reads the monitors once, tests candidates with IsLost against their work
 * areas, and aims the lost ones at a single home area through RescuePlacement. The state stored in
 * a move decides how it is carried out later, so both steps must read it alike.
 */
#include "actions/offscreen_rescue.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vantrel {
namespace {

// Negative when the two spans lie apart. A window from 1900 to 2300 on an area from 0 to 1920
// gives 1920 - 1900 = 20, under a margin of 24. The subtraction is done in 64 bits because extreme
// 32-bit coordinates could overflow it.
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
    // Both directions must reach the margin in the same area; strips on two monitors are not added
    // up.
    if (Overlap(window.left, window.right, area.left, area.right) >= margin &&
        Overlap(window.top, window.bottom, area.top, area.bottom) >= margin) {
      return false;
    }
  }
  return true;
}

Placement RescuePlacement(const Rect& window, const Rect& workArea) {
  // The inner max keeps the upper bound from going below zero, which std::clamp does not allow. On
  // an area from 0 to 1920, a width of 800 lands at x = 560, and a width of 2500 becomes 1920 at x
  // = 0.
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
  // A window of no size shows nothing wherever it is.
  auto lost = [&](const std::optional<Rect>& rect) {
    return rect && rect->Width() > 0 && rect->Height() > 0 &&
           IsLost(*rect, false, workAreas, margin);
  };
  for (WindowHandle handle : windows.EnumerateWindows()) {
    const WindowState state = windows.State(handle);
    if (!state.visible)
      continue;
    std::wstring title = windows.WindowTitle(handle);
    if (title.empty())
      continue;
    if (!state.minimized) {
      const auto rect = windows.WindowRect(handle);
      if (!lost(rect))
        continue;
      const auto placement = windows.Placement(handle);
      // Without a readable placement the window is treated as a normal one and moved by its
      // current rectangle.
      if (!placement || placement->state == ShowState::Normal) {
        moves.push_back(RescueMove{handle, std::move(title), *rect, RescuePlacement(*rect, home)});
        continue;
      }
      // Maximised again over its restore place: one on the primary monitor already is kept.
      const Rect& normal = placement->normal;
      const Placement to =
          IsLost(normal, false, {home}, margin)
              ? RescuePlacement(normal, home)
              : Placement{normal.left, normal.top, normal.Width(), normal.Height()};
      moves.push_back(RescueMove{handle, std::move(title), normal, to, placement->state});
      continue;
    }
    // Where the system parks a minimised window says nothing; restored, it goes to its restore
    // place.
    const auto placement = windows.Placement(handle);
    if (!placement || !lost(placement->normal))
      continue;
    // A restore place that is the parked rectangle itself is no restore place at all (Wine
    // answers so for another program's window): nothing is known of where it would go.
    if (placement->normal == windows.WindowRect(handle))
      continue;
    moves.push_back(RescueMove{handle, std::move(title), placement->normal,
                               RescuePlacement(placement->normal, home), ShowState::Minimized});
  }
  return moves;
}

std::vector<RescueMove> CarryOutRescue(WindowManager& windows,
                                       const std::vector<RescueMove>& moves) {
  std::vector<RescueMove> refused;
  for (const RescueMove& move : moves) {
    const Placement& to = move.to;
    // States other than normal go through SetPlacement, which takes edges instead of a size: x 560
    // and width 800 become left 560 and right 1360.
    const bool taken =
        move.state == ShowState::Normal
            ? windows.SetPos(move.handle, ZOrder::Top, to.x, to.y, to.width, to.height,
                             swp::kNoZOrder | swp::kNoActivate)
            : windows.SetPlacement(
                  move.handle,
                  WindowPlacement{move.state, Rect{to.x, to.y, to.x + to.width, to.y + to.height}});
    if (!taken)
      refused.push_back(move);
  }
  return refused;
}

}  // namespace vantrel
