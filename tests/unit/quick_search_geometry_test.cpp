#include <gtest/gtest.h>

#include <string>

#include "quicksearch/quick_search_geometry.h"

namespace vantrel {
namespace {

TEST(ShortenedRowText, CutsRowsWiderThanTheListLessForty) {
  const std::wstring longTitle(80, L'x');
  struct Case {
    std::wstring text;
    int textWidth;
    int widthOfA;
    std::wstring expected;
  };
  const Case cases[] = {
      // 339 / 6 = 56 characters fit; five fewer are kept.
      {longTitle, 300, 6, std::wstring(51, L'x') + L"..."},
      {L"Short", 299, 6, L"Short"},
      {L"Short", 30, 6, L"Short"},
      // A text shorter than the kept count is not padded.
      {L"Wide but short", 400, 6, L"Wide but short..."},
      // "A" wider than a fifth of the list keeps nothing.
      {longTitle, 300, 68, L"..."},
      {longTitle, 300, 57, L"..."},
      {longTitle, 300, 0, L"..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortenedRowText(c.text, c.textWidth, kQuickListTreeWidth, c.widthOfA), c.expected)
        << c.textWidth << " px, A " << c.widthOfA;
  }
}

TEST(ShortenedRowText, NeverSplitsASurrogatePair) {
  // 50 letters, then a character outside the basic plane straddling the 51st unit.
  const std::wstring title = std::wstring(50, L'a') + L"\xD83D\xDE00" + std::wstring(20, L'b');
  EXPECT_EQ(ShortenedRowText(title, 400, kQuickListTreeWidth, 6), std::wstring(50, L'a') + L"...");
}

TEST(QuickListHeight, TwentyPixelsPerWindowPlusTwentySix) {
  struct Case {
    int nodes;
    int expected;
  };
  const Case cases[] = {
      {0, 20},
      {1, 20},
      {5, 46},
      {10, 66},
      {15, 86},
      {1000, 4026},
      // A node count that is not a whole number of branches still gives 4 per node.
      {2, 34},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QuickListHeight(c.nodes), c.expected) << c.nodes << " nodes";
}

TEST(PlaceNearSearchBox, AboveTheBoxBelowWithoutRoomShiftedLeftAtTheScreenEdge) {
  const Rect screen{0, 0, 1280, 1024};
  const Rect work{0, 0, 1280, 1004};
  struct Case {
    const char* name;
    Rect box;
    Size list;
    Rect workArea;
    Rect virtualScreen;
    QuickListPlace expected;
  };
  const Case cases[] = {
      {"above", {500, 600, 740, 665}, {359, 126}, work, screen, {{500, 474}, 126}},
      {"exactly fits above", {500, 126, 740, 191}, {359, 126}, work, screen, {{500, 0}, 126}},
      {"one pixel short: below", {500, 125, 740, 190}, {359, 126}, work, screen, {{500, 190}, 126}},
      {"virtual screen starting above zero",
       {500, 10, 740, 75},
       {359, 46},
       {0, -100, 1280, 1004},
       {0, -100, 1280, 1024},
       {{500, -36}, 46}},
      {"right edge exactly at the screen's",
       {921, 600, 1161, 665},
       {359, 46},
       work,
       screen,
       {{921, 554}, 46}},
      {"past the screen's right edge: shifted left",
       {1000, 600, 1240, 665},
       {359, 46},
       work,
       screen,
       {{921, 554}, 46}},
      {"nothing matches", {500, 600, 740, 665}, {359, 20}, work, screen, {{500, 580}, 20}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceNearSearchBox(c.box, c.list, c.workArea, c.virtualScreen, 20, 10), c.expected)
        << c.name;
  }
}

// 200 matching windows want 4026 pixels: the list keeps to the work area, on the side with
// more room when its own side is too small, in whole rows, and scrolls through the rest.
TEST(PlaceNearSearchBox, AListTallerThanTheRoomKeepsToTheWorkArea) {
  const Rect screen{0, 0, 1280, 1024};
  const Rect work{0, 0, 1280, 1004};
  const Size list{359, QuickListHeight(200 * 5)};
  struct Case {
    const char* name;
    Rect box;
    Rect workArea;
    QuickListPlace expected;
  };
  const Case cases[] = {
      // Below by the rule (it cannot rise 4026 pixels), but more room above: 512 - 20 holds
      // 24 rows.
      {"more room above", {500, 512, 740, 577}, work, {{500, 12}, 500}},
      {"near the bottom", {500, 900, 740, 965}, work, {{500, 0}, 900}},
      {"near the top: below", {500, 20, 740, 85}, work, {{500, 85}, 900}},
      {"the same room either side: the rule's side",
       {500, 470, 740, 535},
       {0, 0, 1280, 1005},
       {{500, 535}, 460}},
      // Less room than one row anywhere: one row all the same.
      {"no room", {500, 5, 740, 70}, {0, 0, 1280, 80}, {{500, 70}, 40}},
  };
  for (const Case& c : cases) {
    const QuickListPlace place = PlaceNearSearchBox(c.box, list, c.workArea, screen, 20, 10);
    EXPECT_EQ(place, c.expected) << c.name;
  }

  // A list that fits is never cut, whichever side it goes to: above by the rule, but a task bar
  // on top leaves more room below.
  const Rect barOnTop{0, 100, 1280, 1024};
  EXPECT_EQ(PlaceNearSearchBox({500, 150, 740, 215}, {359, 126}, barOnTop, screen, 20, 10),
            (QuickListPlace{{500, 215}, 126}));
}

// A monitor left of the primary one gives the virtual screen a negative left edge: the right-hand
// limit is the virtual screen's right edge (left + width), not its width.
TEST(PlaceNearSearchBox, AMonitorAtNegativeCoordinates) {
  const Rect virtualScreen{-1920, 0, 1280, 1080};
  const Rect primaryWork{0, 0, 1280, 1004};
  const Rect leftWork{-1920, 0, 0, 1040};
  struct Case {
    const char* name;
    Rect box;
    Rect workArea;
    QuickListPlace expected;
  };
  const Case cases[] = {
      {"at the primary's right edge: shifted left",
       {1000, 600, 1240, 665},
       primaryWork,
       {{921, 554}, 46}},
      {"inside the primary", {200, 600, 440, 665}, primaryWork, {{200, 554}, 46}},
      {"on the left monitor", {-500, 600, -260, 665}, leftWork, {{-500, 554}, 46}},
      {"across the two", {-100, 600, 140, 665}, leftWork, {{-100, 554}, 46}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceNearSearchBox(c.box, {359, 46}, c.workArea, virtualScreen, 20, 10), c.expected)
        << c.name;
  }
  // A monitor above the primary one: the list goes below when the box's own work area has no
  // room above it.
  EXPECT_EQ(PlaceNearSearchBox({500, 10, 740, 75}, {359, 46}, primaryWork, {0, -1080, 1920, 1080},
                               20, 10),
            (QuickListPlace{{500, 75}, 46}));
}

TEST(SnapToWorkArea, TenPixelsSnapElevenDoNotRightAndBottomWin) {
  const Rect work{0, 0, 1280, 1004};
  const Size box{240, 65};
  struct Case {
    Point at;
    Point expected;
  };
  const Case cases[] = {
      {{10, 500}, {0, 500}},      {{11, 500}, {11, 500}},     {{-10, 500}, {0, 500}},
      {{-11, 500}, {-11, 500}},   {{1030, 500}, {1040, 500}}, {{1029, 500}, {1029, 500}},
      {{1050, 500}, {1040, 500}}, {{500, 10}, {500, 0}},      {{500, 11}, {500, 11}},
      {{500, 929}, {500, 939}},   {{500, 928}, {500, 928}},   {{1045, 945}, {1040, 939}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SnapToWorkArea(c.at, box, work), c.expected) << c.at.x << "," << c.at.y;

  // A work area hardly wider than the box: both edges are in reach and the right one wins.
  const Rect narrow{0, 0, 250, 70};
  EXPECT_EQ(SnapToWorkArea({5, 3}, box, narrow), (Point{10, 5}));
}

TEST(PlaceAtShow, EdgesOnOrBeyondTheWorkAreaAreCentred) {
  const Rect work{0, 0, 1280, 1004};
  const Size screen{1280, 1024};
  const Size box{240, 65};
  const Point centre{(1280 - 240) / 2, (1024 - 65) / 2};  // 520, 479
  struct Case {
    const char* name;
    Point saved;
    ShowPlace expected;
  };
  const Case cases[] = {
      {"inside", {300, 400}, {{300, 400}, {300, 400}}},
      {"never placed", {0, 0}, {centre, centre}},
      {"top on the work area's top", {300, 0}, {{300, centre.y}, {300, centre.y}}},
      {"snapped onto the top", {300, 8}, {{300, centre.y}, {300, centre.y}}},
      {"left snapped onto the edge", {9, 400}, {{centre.x, 400}, {centre.x, 400}}},
      {"eleven from the left stays", {11, 400}, {{11, 400}, {11, 400}}},
      {"beyond the right", {1300, 400}, {{centre.x, 400}, {centre.x, 400}}},
      {"below the work area", {300, 1010}, {{300, centre.y}, {300, centre.y}}},
      // Snapped to the bottom edge and still above the height: stays there.
      {"near the bottom", {300, 935}, {{300, 935}, {300, 939}}},
  };
  for (const Case& c : cases) {
    const ShowPlace got = PlaceAtShow(c.saved, box, work, screen);
    EXPECT_EQ(got.saved, c.expected.saved) << c.name;
    EXPECT_EQ(got.place, c.expected.place) << c.name;
  }
}

}  // namespace
}  // namespace vantrel
