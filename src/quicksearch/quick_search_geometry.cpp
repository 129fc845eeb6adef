#include "quicksearch/quick_search_geometry.h"

#include <cstdlib>

#include "platform/text_cut.h"

namespace vantrel {

int ShortenedLength(int listWidth, int widthOfA) {
  if (widthOfA <= 0)
    return 0;
  return listWidth / widthOfA - 5;
}

std::wstring ShortenedRowText(std::wstring_view text, int textWidth, int listWidth, int widthOfA,
                              int slack) {
  if (textWidth <= listWidth - slack)
    return std::wstring(text);
  const int keep = ShortenedLength(listWidth, widthOfA);
  if (keep <= 0)
    return L"...";
  return std::wstring(CutWhole(text, static_cast<std::size_t>(keep))) + L"...";
}

int QuickListHeight(int nodeCount) {
  if (nodeCount <= 1)
    return kQuickListEmptyHeight;
  // (N - 1) / 5 * 20 is always the whole number 4 * (N - 1).
  return 4 * (nodeCount - 1) + 30;
}

Point PlaceNearSearchBox(const Rect& box, Size list, int virtualTop, int virtualWidth) {
  Point at;
  at.y = box.top - list.height < virtualTop ? box.top + box.Height() : box.top - list.height;
  at.x = virtualWidth < box.left + list.width ? virtualWidth - list.width : box.left;
  return at;
}

Point SnapToWorkArea(Point at, Size box, const Rect& workArea, int distance) {
  if (std::abs(workArea.left - at.x) <= distance)
    at.x = workArea.left;
  if (std::abs(workArea.right - box.width - at.x) <= distance)
    at.x = workArea.right - box.width;
  if (std::abs(workArea.top - at.y) <= distance)
    at.y = workArea.top;
  if (std::abs(workArea.bottom - box.height - at.y) <= distance)
    at.y = workArea.bottom - box.height;
  return at;
}

ShowPlace PlaceAtShow(Point saved, Size box, const Rect& workArea, Size screen, int snapDistance) {
  const Point first = SnapToWorkArea(saved, box, workArea, snapDistance);
  if (first.y <= workArea.top || first.y >= workArea.Height())
    saved.y = (screen.height - box.height) / 2;
  if (first.x <= workArea.left || first.x >= workArea.Width())
    saved.x = (screen.width - box.width) / 2;
  return ShowPlace{saved, SnapToWorkArea(saved, box, workArea, snapDistance)};
}

}  // namespace vantrel
