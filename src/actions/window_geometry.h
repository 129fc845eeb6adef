// Where the window commands and the highlight overlay put things on the screen.
#pragma once

#include <utility>
#include <vector>

#include "platform/window_manager.h"

namespace vantrel {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Placement&) const = default;
};

// The top-left corner that centres a window of the rectangle's size on a screen whose origin is
// (0, 0). Each half is truncated on its own, so a 1366 wide screen and a 301 wide window give
// 683 - 150 = 533; a window larger than the screen gets a negative corner.
constexpr Point CenteredOrigin(Size screen, const Rect& window) {
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  return Point{screen.width / 2 - width / 2, screen.height / 2 - height / 2};
}

// A window moved up and left just enough to lie whole inside the work area; where even that
// cannot fit it, it takes the work area's width or height, never less than the minimum, at the
// work area's edge.
constexpr Placement FitInWorkArea(const Placement& window, const Rect& work, Size minimum) {
  const auto fit = [](int place, int length, int low, int high, int least) {
    const int room = high - low;
    const int fitted = length > room ? (room > least ? room : least) : length;
    if (fitted > room)
      place = low;  // too big even at its minimum: its top-left corner stays on the screen
    else if (place + fitted > high)
      place = high - fitted;
    return std::pair<int, int>{place, fitted};
  };
  const auto [x, width] = fit(window.x, window.width, work.left, work.right, minimum.width);
  const auto [y, height] = fit(window.y, window.height, work.top, work.bottom, minimum.height);
  return Placement{x, y, width, height};
}

// The work area of the monitor that holds the point; the fallback when none does.
inline Rect WorkAreaAt(const std::vector<MonitorArea>& monitors, Point point,
                       const Rect& fallback) {
  for (const MonitorArea& monitor : monitors) {
    const Rect& b = monitor.bounds;
    if (b.left <= point.x && point.x < b.right && b.top <= point.y && point.y < b.bottom)
      return monitor.workArea;
  }
  return fallback;
}

// The overlay covers the rectangle exactly, off the screen too.
constexpr Placement OverlayPlacement(const Rect& target) {
  return Placement{target.left, target.top, target.right - target.left, target.bottom - target.top};
}

// Every run of drawn pixels in a row of the overlay is one rectangle of its see-through shape,
// and a window system may refuse a shape of more than about 32,000 of them: Wine under X ends
// the program. The hatch keeps its close spacing while that allows and spreads its lines on
// larger overlays; an overlay too tall for even one line per row gets no hatch (0).
inline constexpr int kHatchSpacing = 8;
inline constexpr int kShapeRunBudget = 30000;
inline constexpr int kFrameRunsPerRow = 4;  // the two sides, and the corners' arcs

constexpr int HatchSpacing(int width, int height) {
  if (width <= 0 || height <= 0)
    return kHatchSpacing;
  // A row crosses at most width / spacing + 1 lines.
  const int linesPerRow = kShapeRunBudget / height - kFrameRunsPerRow - 1;
  if (linesPerRow < 1)
    return 0;
  const int needed = (width + linesPerRow - 1) / linesPerRow;
  return needed > kHatchSpacing ? needed : kHatchSpacing;
}

}  // namespace vantrel
