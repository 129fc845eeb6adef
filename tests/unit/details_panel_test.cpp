/*
 * Checks how the details panel builds its lines, sizes itself and copies its text. BranchPanel
 * gives five unselected lines; tests mark some as selected and pass them either to
 * CopiedLinesText, which returns the joined text, or to CopySelectedLines, which also hands it to
 * a FakeClipboard and reports success. Copying goes line by line: a chosen line is cut to the
 * limit and ended by a carriage return, until the running count reaches the buffer size.
 */
#include "inventory/details_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes/fake_clipboard.h"

namespace vantrel {
namespace {

using testing::FakeClipboard;

std::vector<PanelLine> BranchPanel() {
  return {{L"Window: Notes"},
          {L"Handle: 65552"},
          {L"Owner Process: C:\\Apps\\notes.exe"},
          {L"Position: 10x20 - Primary Monitor"},
          {L"State: Visible on desktop"}};
}

TEST(DetailsPanel, LinesAreTitleThenDetailLines) {
  const std::vector<std::wstring> detail = {L"Handle: 1", L"Owner Process: a.exe",
                                            L"Position: 0x0 - Primary Monitor",
                                            L"State: Invisible"};
  const auto lines = DetailsPanelLines(L"Notes", detail);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], L"Window: Notes");
  EXPECT_EQ(lines[4], L"State: Invisible");
  // An empty title still yields the first line with its prefix, so even empty input gives one
  // line.
  EXPECT_EQ(DetailsPanelLines(L"", {}), std::vector<std::wstring>{L"Window: "});
}

TEST(DetailsPanel, HeightHasOneSpareLine) {
  // (5 + 1) * 13 = 78: one item height is added to the lines shown, which is also why zero lines
  // still give 13.
  EXPECT_EQ(DetailsPanelHeight(5, kDetailsItemHeight), 78);
  EXPECT_EQ(DetailsPanelHeight(static_cast<int>(kDesignDetailsLines.size()), kDetailsItemHeight),
            91);
  EXPECT_EQ(DetailsPanelHeight(0, kDetailsItemHeight), 13);
}

TEST(DetailsPanel, MinimumHeightCountsOpenPanelOnce) {
  EXPECT_EQ(MainMinimumHeight(false, 78), 224);
  // 224 + 78 = 302. With the panel closed, the height passed in has no effect.
  EXPECT_EQ(MainMinimumHeight(true, 78), 302);
}

TEST(DetailsPanel, CopiesSelectedLinesEachEndedByCarriageReturnOnly) {
  auto lines = BranchPanel();
  lines[1].selected = true;
  lines[4].selected = true;
  FakeClipboard clipboard;
  // The first flag says that the list allows several selected lines; the second asks for every
  // line whatever the selection.
  EXPECT_TRUE(CopySelectedLines(lines, true, kCopyBufferSize, false, clipboard));
  EXPECT_EQ(clipboard.Text(), L"Handle: 65552\rState: Visible on desktop\r");
}

TEST(DetailsPanel, NoSelectedLineGivesEmptyText) {
  FakeClipboard clipboard;
  EXPECT_TRUE(CopySelectedLines(BranchPanel(), true, kCopyBufferSize, false, clipboard));
  // An empty string was put on the clipboard, which differs from the missing value a busy
  // clipboard leaves in Text().
  EXPECT_EQ(clipboard.Text(), L"");
}

TEST(DetailsPanel, AllLinesModeAndSingleSelectionListCopyEverything) {
  const std::wstring all =
      L"Window: Notes\rHandle: 65552\rOwner Process: C:\\Apps\\notes.exe\r"
      L"Position: 10x20 - Primary Monitor\rState: Visible on desktop\r";
  // Nothing is selected here, so the full text can come only from the flags: the all-lines flag in
  // this call, the single-selection list in the next.
  EXPECT_EQ(CopiedLinesText(BranchPanel(), true, kCopyBufferSize, true), all);
  EXPECT_EQ(CopiedLinesText(BranchPanel(), false, kCopyBufferSize, false), all);
}

TEST(DetailsPanel, LongLineIsCutTo255Characters) {
  // 8 + 292 = 300 characters. The cut keeps the prefix and 247 x's, and the carriage return is
  // added after it.
  const std::wstring longTitle = L"Window: " + std::wstring(292, L'x');
  const std::vector<PanelLine> lines = {{longTitle, true}};
  const std::wstring text = CopiedLinesText(lines, true, kCopyBufferSize, false);
  EXPECT_EQ(text, longTitle.substr(0, 255) + L"\r");
}

TEST(DetailsPanel, LongLineIsCutBeforeAPairThatWouldBeSplit) {
  // "Window: " and 246 units put an emoji's two halves at units 255 and 256.
  const std::wstring head = L"Window: " + std::wstring(246, L'x');
  const std::vector<PanelLine> lines = {{head + L"\xD83D\xDE00 tail", true}};
  // A cut at 255 would keep half of the emoji, so the line ends at 254 units instead.
  EXPECT_EQ(CopiedLinesText(lines, true, kCopyBufferSize, false), head + L"\r");
}

TEST(DetailsPanel, BudgetStopsAtBufferSize) {
  struct Case {
    std::size_t lineLength;
    std::size_t linesTaken;
  };
  // Each line costs its length + 3; the line that brings the count to 1024 or more ends it.
  const Case cases[] = {
      {253, 3},  // 256 * 4 = 1024 reaches the budget exactly
      {252, 4},  // 255 * 4 = 1020 stays below
      {300, 3},  // cut to 255: 258 * 4 = 1032
  };
  for (const Case& c : cases) {
    std::vector<PanelLine> lines;
    for (wchar_t letter : {L'a', L'b', L'c', L'd', L'e'})
      lines.push_back({std::wstring(c.lineLength, letter), true});
    const std::wstring text = CopiedLinesText(lines, true, kCopyBufferSize, false);
    const std::size_t cut = std::min(c.lineLength, kCopyLineLimit);
    EXPECT_EQ(text.size(), c.linesTaken * (cut + 1)) << c.lineLength;
    EXPECT_EQ(text.back(), L'\r');
  }
}

// Ten lines of 250 would cost 10 * 253 = 2530, far above 1024, so the last line is reached only if
// skipped lines are not charged.
TEST(DetailsPanel, UnselectedLinesCostNothing) {
  std::vector<PanelLine> lines;
  for (int i = 0; i < 10; ++i)
    lines.push_back({std::wstring(250, L'u'), false});
  lines.push_back({L"State: Invisible", true});
  EXPECT_EQ(CopiedLinesText(lines, true, kCopyBufferSize, false), L"State: Invisible\r");
}

TEST(DetailsPanel, BusyClipboardReportsFailure) {
  FakeClipboard clipboard;
  clipboard.busy = true;
  EXPECT_FALSE(CopySelectedLines(BranchPanel(), true, kCopyBufferSize, true, clipboard));
  EXPECT_FALSE(clipboard.Text().has_value());
}

}  // namespace
}  // namespace vantrel
