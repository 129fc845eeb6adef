// Where the quick search box and its list go, how high the list is and how its rows are cut.
#pragma once

#include <string>
#include <string_view>

#include "actions/window_geometry.h"
#include "platform/window_manager.h"

namespace vantrel {

inline constexpr int kSnapDistance = 10;  // pixel numbers here are at 96 DPI
inline constexpr int kQuickListTreeWidth = 339;
inline constexpr int kQuickListWidth = 359;
inline constexpr int kQuickListMargin = 10;
inline constexpr int kQuickListRowHeight = 20;
inline constexpr int kQuickListEmptyHeight = 20;
inline constexpr int kRowTextSlack = 40;

// How many characters of a row's text are kept before "...": the list width measured in
// widths of "A", less five. Zero or less keeps none. A zero width of "A" keeps none.
int ShortenedLength(int listWidth, int widthOfA);

// The text a row of the quick list shows: unchanged while it is no wider than the list less
// `slack` pixels (40 at 96 DPI), else cut to ShortenedLength characters and "...".
std::wstring ShortenedRowText(std::wstring_view text, int textWidth, int listWidth, int widthOfA,
                              int slack = kRowTextSlack);

// The quick list's height for a main tree of `nodeCount` nodes, detail lines included: 20 per
// window plus 26, and 20 when the tree is empty or holds a single node.
int QuickListHeight(int nodeCount);

struct QuickListPlace {
  Point corner;
  int height = 0;
  bool operator==(const QuickListPlace&) const = default;
};

// The list's top-left corner and height against the box. The side: above the box, or below it
// when the list as wanted would rise past the virtual screen's top; the other side instead
// when the list does not fit the work area on that side and the other side has more room.
// The height: as wanted while it fits, else the room on that side in whole rows of `rowHeight`
// between the two `margin`s (one row at least); the list scrolls through the rest. The left
// edge: the box's, shifted left when the list would pass the virtual screen's right edge.
QuickListPlace PlaceNearSearchBox(const Rect& box, Size wanted, const Rect& workArea,
                                  const Rect& virtualScreen, int rowHeight, int margin);

// A box at `at` of size `box`, pulled onto each work-area edge within kSnapDistance pixels;
// the right and bottom edges win over the left and top.
Point SnapToWorkArea(Point at, Size box, const Rect& workArea, int distance = kSnapDistance);

struct ShowPlace {
  Point saved;  // SavedLeft, SavedTop after the show
  Point place;  // where the box stands
};

// The box's place at a show: the saved corner as snapping leaves it; each coordinate that lands
// on or before the work area's top or left edge, or at or beyond its height or width taken as a
// number, is centred on the primary screen instead (and remembered).
ShowPlace PlaceAtShow(Point saved, Size box, const Rect& workArea, Size screen,
                      int snapDistance = kSnapDistance);

}  // namespace vantrel
