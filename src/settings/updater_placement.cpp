/*
 * Picks a window corner by rectangle arithmetic alone. The centre is tried first; failing that,
 * four corners that slide the kept-clear part just past one side of the obstacle compete by their
 * distance from the centre.
 */
#include "settings/updater_placement.h"

#include <cstdlib>
#include <optional>

namespace vantrel {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
  // Strict comparisons, so rectangles that only touch do not overlap.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect Offset(const Rect& r, Point by) {
  return Rect{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

bool Inside(Point corner, Size size, const Rect& area) {
  return corner.x >= area.left && corner.y >= area.top && corner.x + size.width <= area.right &&
         corner.y + size.height <= area.bottom;
}

}  // namespace

Point PlaceClearOf(const Rect& monitor, const Rect& workArea, Size size, const Rect& keepClear,
                   const Rect& obstacle) {
  const Point centred{monitor.left + (monitor.Width() - size.width) / 2,
                      monitor.top + (monitor.Height() - size.height) / 2};
  if (!Overlap(Offset(keepClear, centred), obstacle))
    return centred;
  // With obstacle.left at 900 and keepClear.right at 481, the first x is 419, and the part ends
  // exactly at 900.
  const Point candidates[] = {
      {obstacle.left - keepClear.right, centred.y},
      {obstacle.right - keepClear.left, centred.y},
      {centred.x, obstacle.top - keepClear.bottom},
      {centred.x, obstacle.bottom - keepClear.top},
  };
  std::optional<Point> best;
  int bestDistance = 0;
  for (const Point& candidate : candidates) {
    if (!Inside(candidate, size, workArea))
      continue;
    const int distance = std::abs(candidate.x - centred.x) + std::abs(candidate.y - centred.y);
    // On equal distances the earlier candidate stays, so left wins over right.
    if (!best || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best.value_or(centred);
}

}  // namespace vantrel
