// Where the window commands and the highlight overlay put things on the screen.
#pragma once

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

// The overlay covers the rectangle exactly, off the screen too.
constexpr Placement OverlayPlacement(const Rect& target) {
  return Placement{target.left, target.top, target.right - target.left, target.bottom - target.top};
}

}  // namespace vantrel
