/*
 * Checks how the desktop's windows become the sorted, filtered list with its detail lines and
 * status text. The small rules are tested first, from tables: title filter, list mode, placement
 * text and the handle line that must read back as written. The later tests put windows on a fake
 * desktop, then collect them through a shared fixture with made-up owner names and a fixed title
 * comparison, so the results do not depend on the machine. Windows have to be added before the
 * collecting call, because the returned list is what titles, lines and counts are read from.
 */
#include "inventory/window_list.h"

#include <gtest/gtest.h>

#include <cwctype>

#include "fakes/fake_window_manager.h"
#include "inventory/tree_rules.h"

namespace vantrel {
namespace {

using testing::FakeWindow;
using testing::FakeWindowManager;

// Case-insensitive first, case only to break ties: the shape of the user locale's word sort.
int WordSort(std::wstring_view a, std::wstring_view b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const wint_t x = std::towlower(a[i]), y = std::towlower(b[i]);
    if (x != y)
      return x < y ? -1 : 1;
  }
  // One title is the start of the other here, and the shorter goes first: "a" before "ab".
  if (a.size() != b.size())
    return a.size() < b.size() ? -1 : 1;
  // The sign is turned round on purpose: by code unit "B" is less than "b", but a word sort puts
  // the small letter first, so "b" against "B" gives -1.
  return a.compare(b) < 0 ? 1 : (a.compare(b) > 0 ? -1 : 0);
}

// The path is made from the handle, so two windows never share an owner name and a mix-up between
// branches would show.
class NamesFromTable : public OwnerProcessNames {
 public:
  std::wstring OwnerName(WindowHandle window) override {
    return L"C:\\apps\\owner" + std::to_wstring(window) + L".exe";
  }
};

std::vector<std::wstring> Titles(const WindowList& list) {
  std::vector<std::wstring> titles;
  for (const auto& b : list.branches)
    titles.push_back(b.title);
  return titles;
}

TEST(MatchesFilter, LowerCasesOnlyAsciiLetters) {
  struct Case {
    std::wstring_view title, filter;
    bool matches;
  };
  // An empty filter matches. "pad -" does not, although its parts are all in the title, because
  // the filter must be found as one run of characters. In "rÉsumÉ" the plain letters fold and each
  // É already equals its counterpart.
  const Case cases[] = {
      {L"Untitled - Notepad", L"", true},
      {L"Untitled - Notepad", L"NOTEPAD", true},
      {L"Untitled - NOTEPAD", L"notepad", true},
      {L"Untitled - Notepad", L"pad -", false},
      {L"Résumé", L"RÉSUMÉ", false},  // an accented capital is not folded
      {L"RÉSUMÉ", L"rÉsumÉ", true},
      {L"Ωmega Привет", L"Привет", true},
      {L"Ωmega Привет", L"привет", false},  // only A to Z are folded
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesFilter(c.title, c.filter), c.matches) << c.filter.size();
  }
}

TEST(FitsListMode, ModesAndOutOfRangeIndexes) {
  struct Case {
    int mode;
    bool visible, fits;
  };
  // Mode 0 takes both kinds, 1 the visible and 2 the hidden. The numbers tried on either side, 3
  // and -1, take neither.
  const Case cases[] = {{0, true, true},  {0, false, true}, {1, true, true},  {1, false, false},
                        {2, true, false}, {2, false, true}, {3, true, false}, {-1, false, false}};
  for (const Case& c : cases)
    EXPECT_EQ(FitsListMode(c.mode, c.visible), c.fits) << c.mode;
}

TEST(PlacementText, SuffixesAgainstTheWorkArea) {
  const Rect work{0, 0, 1920, 1040};
  struct Case {
    Rect rect;
    bool minimized, primary;
    std::wstring_view text;
  };
  // The left and top corner decides. The window at 1920, 1040 reaches past the work area and is
  // still inside, so the one at -8, -8 is outside for its negative corner, not for its size.
  // Minimized comes before any position, and the monitor is named just for windows inside.
  const Case cases[] = {
      {{100, 50, 500, 350}, false, true, L"100x50 - Primary Monitor"},
      {{100, 50, 500, 350}, false, false, L"100x50 - Additional Monitor"},
      {{100, 50, 500, 350}, true, true, L"Minimized to task bar"},
      {{1920, 1040, 2000, 1100}, false, true, L"1920x1040 - Primary Monitor"},  // equal: inside
      {{1921, 0, 2200, 100}, false, false, L"1921x0 Outside of desktop"},
      {{0, 1041, 100, 1200}, false, false, L"0x1041 Outside of desktop"},
      {{-8, -8, 1928, 1048}, false, true, L"-8x-8 Outside of desktop"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlacementText(c.rect, c.minimized, c.primary, work), c.text);
  }
}

TEST(PlacementText, ComparesWithWidthNotRightEdge) {
  // A work area that starts at 100: its width is 1000, so a window at 1050 is outside
  // although it lies left of the right edge 1100.
  const Rect work{100, 0, 1100, 800};
  EXPECT_EQ(PlacementText({1050, 10, 1090, 50}, false, true, work), L"1050x10 Outside of desktop");
  EXPECT_EQ(PlacementText({1000, 10, 1090, 50}, false, true, work), L"1000x10 - Primary Monitor");
}

TEST(ParseHandleLine, ReadsTheUnsignedNumberThatWasWritten) {
  struct Case {
    std::wstring_view line;
    std::optional<WindowHandle> handle;
  };
  // Values above the signed range, such as 2147483648, must survive, while 4294967296 is one more
  // than 32 bits hold and gives no handle. Extra blanks before the number are skipped; a letter
  // after it spoils the whole line.
  const Case cases[] = {
      {L"Handle: 65700", 65700u},
      {L"Handle: 2147483648", 2147483648u},
      {L"Handle: 4294967294", 4294967294u},
      {L"Handle:   12", 12u},
      {L"Handle: 4294967296", std::nullopt},
      {L"Handle: ", std::nullopt},
      {L"Handle: 12a", std::nullopt},
      {L"Owner", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseHandleLine(c.line), c.handle) << c.line.size();
  // Zero is a number like the others here: it comes back as a handle of 0, not as no handle.
  for (WindowHandle h : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu}) {
    EXPECT_EQ(ParseHandleLine(HandleLine(h)), h);
  }
}

// GoogleTest makes a new fixture object for each test, so every test starts with an empty desktop.
class CollectWindowListTest : public ::testing::Test {
 protected:
  WindowList Collect(std::wstring_view filter, int mode) {
    return CollectWindowList(desktop_, names_, filter, mode, WordSort);
  }
  FakeWindowManager desktop_;
  NamesFromTable names_;
};

TEST_F(CollectWindowListTest, FilterModeAndCounts) {
  // Five windows are enumerated, which gives the summary 4 in every case below, whatever the
  // filter or mode.
  desktop_.Add({.title = L"Beta editor", .visible = true});
  desktop_.Add({.title = L"alpha EDITOR", .visible = false});
  desktop_.Add({.title = L"", .visible = true});  // counted, never listed
  desktop_.Add({.title = L"Gamma", .visible = true});
  desktop_.Add({.title = L"", .visible = false});

  struct Case {
    std::wstring_view filter;
    int mode;
    std::vector<std::wstring> titles;
    std::wstring status;
  };
  // Visible counts the visible windows that were listed, and Invisible is the summary less that
  // number. "Editor" lists one visible window, so 4 - 1 = 3; the hidden mode lists none, so 4 - 0
  // = 4. An unknown mode, 7, lists nothing.
  const Case cases[] = {
      {L"",
       kListAll,
       {L"alpha EDITOR", L"Beta editor", L"Gamma"},
       L"Summary / Visible / Invisible: 4 / 2 / 2"},
      {L"",
       kListOnlyVisible,
       {L"Beta editor", L"Gamma"},
       L"Summary / Visible / Invisible: 4 / 2 / 2"},
      {L"", kListOnlyHidden, {L"alpha EDITOR"}, L"Summary / Visible / Invisible: 4 / 0 / 4"},
      {L"Editor",
       kListAll,
       {L"alpha EDITOR", L"Beta editor"},
       L"Summary / Visible / Invisible: 4 / 1 / 3"},
      {L"editor", kListOnlyHidden, {L"alpha EDITOR"}, L"Summary / Visible / Invisible: 4 / 0 / 4"},
      {L"", 7, {}, L"Summary / Visible / Invisible: 4 / 0 / 4"},
  };
  for (const Case& c : cases) {
    const WindowList list = Collect(c.filter, c.mode);
    EXPECT_EQ(Titles(list), c.titles) << "mode " << c.mode;
    EXPECT_EQ(StatusText(list), c.status) << "mode " << c.mode;
  }
}

// Cloaked by the system (a suspended Store app, another virtual desktop), a window is visible by
// its style yet seen nowhere: it is listed, counted and described with the invisible ones. (The
// summary is one less than the windows enumerated, as it always is.)
TEST_F(CollectWindowListTest, CloakedWindowsGoWithTheInvisibleOnes) {
  desktop_.Add({.title = L"Shown"});
  desktop_.Add({.title = L"Suspended app", .cloaked = true});
  desktop_.Add({.title = L"Hidden", .visible = false});
  struct Case {
    int mode;
    std::vector<std::wstring> titles;
    std::wstring status;
  };
  const Case cases[] = {
      {kListAll,
       {L"Hidden", L"Shown", L"Suspended app"},
       L"Summary / Visible / Invisible: 2 / 1 / 1"},
      {kListOnlyVisible, {L"Shown"}, L"Summary / Visible / Invisible: 2 / 1 / 1"},
      {kListOnlyHidden, {L"Hidden", L"Suspended app"}, L"Summary / Visible / Invisible: 2 / 0 / 2"},
  };
  for (const Case& c : cases) {
    const WindowList list = Collect(L"", c.mode);
    EXPECT_EQ(Titles(list), c.titles) << "mode " << c.mode;
    EXPECT_EQ(StatusText(list), c.status) << "mode " << c.mode;
  }
  // Sorted by title the order is Hidden, Shown, Suspended app, so index 2 is the cloaked window
  // and index 1 the shown one.
  const WindowList all = Collect(L"", kListAll);
  const WindowBranch& cloaked = all.branches[2];
  EXPECT_FALSE(cloaked.visible);
  EXPECT_EQ(cloaked.lines.back(), L"State: Cloaked");
  // The category is worked out from the title and lines alone, so the "Cloaked" state text has to
  // be understood as invisible there too.
  EXPECT_EQ(CategorizeNode(cloaked.title, cloaked.lines), BranchCategory::Invisible);
  EXPECT_EQ(CategorizeNode(all.branches[1].title, all.branches[1].lines), BranchCategory::Visible);
}

TEST_F(CollectWindowListTest, EmptyDesktopCountsMinusOne) {
  // Nothing enumerated gives 0 - 1 = -1, and the invisible count follows as -1 - 0. The negative
  // numbers are expected and not raised to zero.
  EXPECT_EQ(StatusText(Collect(L"", kListAll)), L"Summary / Visible / Invisible: -1 / 0 / -1");
}

TEST_F(CollectWindowListTest, BranchCarriesFourDetailLinesInSortedOrder) {
  // Added first but sorted second, so the checks below also show that icon and lines move with
  // their title.
  const WindowHandle shown =
      desktop_.Add({.title = L"Report", .visible = true, .rect = {10, 20, 300, 200}, .icon = 0x55});
  const WindowHandle minimized =
      desktop_.Add({.title = L"Minimized one", .visible = true, .minimized = true});

  const WindowList list = Collect(L"", kListAll);
  ASSERT_EQ(list.branches.size(), 2u);
  const WindowBranch& first = list.branches[0];
  EXPECT_EQ(first.title, L"Minimized one");
  // Comparing the whole vector fixes the order of the lines as well as their text; other tests
  // read them by index.
  EXPECT_EQ(first.lines,
            (std::vector<std::wstring>{
                HandleLine(minimized),
                L"Owner Process: C:\\apps\\owner" + std::to_wstring(minimized) + L".exe",
                L"Position: Minimized to task bar",
                L"State: Visible on desktop",
            }));
  const WindowBranch& second = list.branches[1];
  EXPECT_EQ(second.icon, 0x55u);
  EXPECT_EQ(second.lines[0], HandleLine(shown));
  EXPECT_EQ(second.lines[2], L"Position: 10x20 - Primary Monitor");
}

TEST_F(CollectWindowListTest, EmptyOwnerNameLeavesBarePrefix) {
  // Stands in for a window whose owner cannot be named. It is passed directly, because Collect
  // always uses names_.
  class NoNames : public OwnerProcessNames {
   public:
    std::wstring OwnerName(WindowHandle) override { return {}; }
  } none;
  desktop_.Add({.title = L"Orphan", .visible = false});
  const WindowList list = CollectWindowList(desktop_, none, L"", kListAll, WordSort);
  ASSERT_EQ(list.branches.size(), 1u);
  // The owner line stays, with nothing after its prefix, so the state is still found at index 3.
  EXPECT_EQ(list.branches[0].lines[1], L"Owner Process: ");
  EXPECT_EQ(list.branches[0].lines[3], L"State: Invisible");
}

TEST_F(CollectWindowListTest, SortsTitlesWithTheGivenComparison) {
  for (const wchar_t* title : {L"b", L"B", L"a", L"C", L"ab"})
    desktop_.Add({.title = title});
  // Sorting by code unit would give B, C, a, ab, b; this order is reached just by using the
  // comparison passed in.
  EXPECT_EQ(Titles(Collect(L"", kListAll)),
            (std::vector<std::wstring>{L"a", L"ab", L"b", L"B", L"C"}));
}

}  // namespace
}  // namespace vantrel
