/*
 * Works out, without touching any window, how a list row's text is cut, how tall the list is, and
 * where the list and its search box stand. PlaceAtShow builds on SnapToWorkArea, and
 * ShortenedRowText on ShortenedLength. Nothing is kept between calls: sizes and screen rectangles
 * come in as arguments.
 */
#include "quicksearch/quick_search_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text_cut.h"

namespace vantrel {

int ShortenedLength(int listWidth, int widthOfA) {
  if (widthOfA <= 0)
    return 0;
  // Whole division comes first: a 359-pixel list and a 7-pixel "A" give 51 - 5 = 46 characters.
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

QuickListPlace PlaceNearSearchBox(const Rect& box, Size wanted, const Rect& workArea,
                                  const Rect& virtualScreen, int rowHeight, int margin) {
  // The side is first chosen against the virtual screen, but the room on it is measured in the
  // work area, so the choice can still flip below.
  bool above = box.top - wanted.height >= virtualScreen.top;
  const int roomAbove = box.top - workArea.top;
  const int roomBelow = workArea.bottom - box.bottom;
  int room = above ? roomAbove : roomBelow;
  const int otherRoom = above ? roomBelow : roomAbove;
  if (wanted.height > room && otherRoom > room) {
    above = !above;
    room = otherRoom;
  }
  int height = wanted.height;
  if (height > room) {
    const int oneRow = 2 * margin + rowHeight;
    // With room for 150, margins of 10 and rows of 20, this gives (150 - 20) / 20 = 6 rows and a
    // height of 140.
    const int rows = rowHeight > 0 ? (room - 2 * margin) / rowHeight : 0;
    height = rows >= 1 ? 2 * margin + rows * rowHeight : std::min(oneRow, wanted.height);
  }
  QuickListPlace place;
  place.height = height;
  // Uses the reduced height, so a shortened list still touches the box.
  place.corner.y = above ? box.top - height : box.bottom;
  const int right = virtualScreen.right;
  place.corner.x = box.left + wanted.width > right ? right - wanted.width : box.left;
  return place;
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
  // A trial snap decides the centring. With a work area starting at 0, a saved y of 8 snaps to 0
  // and is therefore centred: (1080 - 65) / 2 = 507.
  const Point first = SnapToWorkArea(saved, box, workArea, snapDistance);
  if (first.y <= workArea.top || first.y >= workArea.Height())
    saved.y = (screen.height - box.height) / 2;
  if (first.x <= workArea.left || first.x >= workArea.Width())
    saved.x = (screen.width - box.width) / 2;
  return ShowPlace{saved, SnapToWorkArea(saved, box, workArea, snapDistance)};
}

}  // namespace vantrel
