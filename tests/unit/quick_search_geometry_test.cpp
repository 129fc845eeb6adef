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

TEST(PlaceNearSearchBox, AboveTheBoxBelowWithoutRoomShiftedLeftAtTheScreenWidth) {
  struct Case {
    const char* name;
    Rect box;
    Size list;
    int virtualTop;
    int virtualWidth;
    Point expected;
  };
  const Case cases[] = {
      {"above", {500, 600, 740, 665}, {359, 126}, 0, 1280, {500, 474}},
      {"exactly fits above", {500, 126, 740, 191}, {359, 126}, 0, 1280, {500, 0}},
      {"one pixel short: below", {500, 125, 740, 190}, {359, 126}, 0, 1280, {500, 190}},
      {"virtual screen starting above zero", {500, 10, 740, 75}, {359, 46}, -100, 1280, {500, -36}},
      {"right edge exactly at the width", {921, 600, 1161, 665}, {359, 46}, 0, 1280, {921, 554}},
      {"past the width: shifted left", {1000, 600, 1240, 665}, {359, 46}, 0, 1280, {921, 554}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceNearSearchBox(c.box, c.list, c.virtualTop, c.virtualWidth), c.expected)
        << c.name;
  }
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
