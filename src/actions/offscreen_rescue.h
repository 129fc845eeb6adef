// Windows lost outside every screen (a monitor unplugged, a resolution changed) and where they
// go back to: the middle of the primary monitor's work area. A minimised or maximised window is
// judged and moved by its restore place, and keeps its state.
#pragma once

#include <vector>

#include "actions/window_geometry.h"
#include "inventory/window_list.h"
#include "platform/window_manager.h"

namespace vantrel {

// A window shows less than this many pixels of itself across or down inside every work area:
// too little to see or to take hold of.
inline constexpr int kLostMargin = 24;

// Whether the window is lost: it overlaps every work area by less than the margin across or
// down. A minimised window is never lost, wherever the system parks it.
bool IsLost(const Rect& window, bool minimized, const std::vector<Rect>& workAreas,
            int margin = kLostMargin);

// The window's place at the middle of the work area, at its size, shrunk to fit when larger.
Placement RescuePlacement(const Rect& window, const Rect& workArea);

struct RescueMove {
  WindowHandle handle = 0;
  std::wstring title;
  // The window's rectangle; for a minimised or maximised window its restore place.
  Rect from;
  Placement to;
  ShowState state = ShowState::Normal;
  bool operator==(const RescueMove&) const = default;
};

// The visible, titled windows of some size that are lost, in the system's order, and where each
// goes: a window in its normal state by its rectangle; a minimised one when its restore place is
// lost; a maximised one when its rectangle or its restore place is, so that it comes back
// maximised on the primary monitor.
std::vector<RescueMove> PlanRescue(const WindowManager& windows, int margin = kLostMargin);

// Moves each window without activating it or changing its place in the Z order; answers the
// moves the system refused.
std::vector<RescueMove> CarryOutRescue(WindowManager& windows,
                                       const std::vector<RescueMove>& moves);

}  // namespace vantrel
