// The rows of the last rebuild and the selection every view shows.
#include "inventory/window_list_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_window_manager.h"

namespace vantrel {
namespace {

using testing::FakeWindow;
using testing::FakeWindowManager;

// Builds a branch with its four detail lines in the order the collector gives them: handle, owner
// process, position, state. The program is set nowhere else on the branch, so a row's program has
// to be read back from the owner line.
WindowBranch Branch(WindowHandle handle, std::wstring title, bool visible = true,
                    std::wstring program = L"C:\\app.exe") {
  WindowBranch branch;
  branch.handle = handle;
  branch.title = std::move(title);
  branch.visible = visible;
  // The state text and the visible flag come from the same argument, so the two cannot disagree.
  branch.lines = {
      HandleLine(handle), L"Owner Process: " + program, L"Position: 0x0",
      std::wstring(kStatePrefix) + std::wstring(visible ? kVisibleState : kInvisibleState)};
  return branch;
}

WindowList List(std::vector<WindowBranch> branches) {
  WindowList list;
  list.branches = std::move(branches);
  // The status text shows one less than the number enumerated, so the extra one makes the summary
  // equal the branches: 4 branches give 5 enumerated and a summary of 4.
  list.enumerated = static_cast<int>(list.branches.size()) + 1;
  return list;
}

TEST(WindowListModel, RowsCarryTheirCategoryProgramAndLinesFromTheRebuild) {
  WindowListModel model;
  // "Default IME" has the same program and state as "Editor", so its System category cannot come
  // from those lines. The explorer row is checked just through the row and node counts.
  model.Rebuild(List({Branch(4, L"Editor"), Branch(8, L"Tray", false), Branch(12, L"Default IME"),
                      Branch(16, L"Start", true, L"C:\\explorer.exe")}),
                false);
  struct Expected {
    std::wstring title;
    BranchCategory category;
    std::wstring program;
  };
  const Expected expected[] = {
      {L"Editor", BranchCategory::Visible, L"C:\\app.exe"},
      {L"Tray", BranchCategory::Invisible, L"C:\\app.exe"},
      {L"Default IME", BranchCategory::System, L"C:\\app.exe"},
  };
  ASSERT_EQ(model.Rows().size(), 4u);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(model.Rows()[i].title, expected[i].title);
    EXPECT_EQ(model.Rows()[i].category, expected[i].category) << expected[i].title;
    EXPECT_EQ(model.Rows()[i].program, expected[i].program) << expected[i].title;
    EXPECT_EQ(model.Rows()[i].lines.size(), 4u);
  }
  // A row is one node plus one for each of its four lines: 4 * (1 + 4) = 20.
  EXPECT_EQ(model.NodeCount(), 4 * 5);
  // List sets no count of visible windows, so the status shows 0 and leaves 4 - 0 as invisible,
  // whatever the flags of the branches say.
  EXPECT_EQ(model.Status(), L"Summary / Visible / Invisible: 4 / 0 / 4");
}

// A kept selection never moves to another window: a command given next would reach a window
// the user did not pick.
TEST(WindowListModel, TheSelectionKeptOrFirstAndItsDetails) {
  // An empty picked means the selection is cleared before the second rebuild; an empty selected
  // means that nothing may be selected after it.
  struct Case {
    const char* what;
    std::vector<WindowBranch> before;
    std::optional<WindowHandle> picked;
    std::vector<WindowBranch> after;
    bool keep;
    std::optional<WindowHandle> selected;
  };
  const std::vector<WindowBranch> ab = {Branch(4, L"a"), Branch(8, L"b")};
  const Case cases[] = {
      {"kept while listed", ab, 8, {Branch(4, L"a"), Branch(8, L"b")}, true, 8},
      {"kept at its new place",
       ab,
       8,
       {Branch(2, L"0"), Branch(4, L"a"), Branch(8, L"b")},
       true,
       8},
      {"none when it is gone", ab, 8, {Branch(4, L"a"), Branch(12, L"c")}, true, std::nullopt},
      {"none stays none", ab, std::nullopt, {Branch(4, L"a"), Branch(8, L"b")}, true, std::nullopt},
      {"first after an empty list, which had nothing to keep",
       {},
       std::nullopt,
       {Branch(4, L"a"), Branch(8, L"b")},
       true,
       4},
      {"first when not kept", ab, 8, {Branch(4, L"a"), Branch(8, L"b")}, false, 4},
      {"first when not kept, also from none", ab, std::nullopt, {Branch(4, L"a")}, false, 4},
      {"none in an empty list", ab, 8, {}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    WindowListModel model;
    model.Rebuild(List(c.before), false);
    // The first rebuild has already selected 4, and Select answers false for the row that is
    // selected. A case must therefore pick another listed window, such as 8; picking 4 would end
    // the test here.
    if (c.picked)
      ASSERT_TRUE(model.Select(*c.picked));
    else
      model.ClearSelection();
    // With keep set, the list before decides what an empty selection means: if it had rows, the
    // selection was cleared and stays so; if it had none, the first new row is selected.
    model.Rebuild(List(c.after), c.keep);
    EXPECT_EQ(model.Selected(), c.selected) << c.what;
    if (c.selected) {
      const std::vector<std::wstring> lines = model.DetailsLines();
      // The title line comes before the branch's four lines, which makes five. The size is
      // asserted first because the lines are then read by index.
      ASSERT_EQ(lines.size(), 5u) << c.what;
      EXPECT_EQ(lines[0], L"Window: " + model.SelectedRow()->title) << c.what;
      EXPECT_EQ(lines[1], HandleLine(*c.selected)) << c.what;
    } else {
      EXPECT_TRUE(model.DetailsLines().empty()) << c.what;
    }
  }
}

TEST(WindowListModel, StepsStopAtTheEndsAndSelectAnswersWhetherItMoved) {
  WindowListModel model;
  model.Rebuild(List({Branch(4, L"a"), Branch(8, L"b"), Branch(12, L"c")}), false);
  // The rebuild selected the first row, 4, so there is nothing above it; the two steps down reach
  // 8 and 12, and the third finds the end without wrapping round.
  EXPECT_FALSE(model.Step(-1));
  EXPECT_TRUE(model.Step(1));
  EXPECT_TRUE(model.Step(1));
  EXPECT_FALSE(model.Step(1));
  EXPECT_EQ(model.Selected(), 12u);
  EXPECT_FALSE(model.Select(12)) << "already selected";
  EXPECT_FALSE(model.Select(99)) << "not listed";
  EXPECT_EQ(model.Selected(), 12u);
  EXPECT_TRUE(model.ClearSelection());
  EXPECT_FALSE(model.Step(1)) << "no selection to step from";
  EXPECT_EQ(model.IndexOf(8), 1u);
  EXPECT_EQ(model.IndexOf(99), std::nullopt);
}

// A view that drew one rebuild's rows knows it has them; a change of the selection is no new
// rebuild.
TEST(WindowListModel, EveryRebuildHasAGenerationOfItsOwn) {
  WindowListModel model;
  model.Rebuild(List({Branch(4, L"a"), Branch(8, L"b")}), false);
  const std::size_t drawn = model.Generation();
  ASSERT_TRUE(model.Select(8));
  EXPECT_EQ(model.Generation(), drawn) << "selected";
  // Rows and selection come out as they were, yet the number must differ: it tells rebuilds apart,
  // not contents.
  model.Rebuild(List({Branch(4, L"a"), Branch(8, L"b")}), true);
  EXPECT_NE(model.Generation(), drawn) << "the same rows, rebuilt";
}

// The saved list is the rows, their places read at the save; a window gone since is left out.
TEST(WindowListModel, RecordsAreTheRowsStillThere) {
  FakeWindowManager windows;
  const WindowHandle a =
      windows.Add(FakeWindow{.title = L"a", .rect = {10, 20, 110, 220}, .process = 5});
  const WindowHandle b = windows.Add(FakeWindow{.title = L"b", .process = 6});
  WindowListModel model;
  model.Rebuild(List({Branch(a, L"a"), Branch(b, L"b")}), false);
  // The model is not rebuilt after these two changes and still holds both rows. Records has to ask
  // the window manager, which drops b and gives a its new place at 30, 40 instead of 10, 20.
  windows.Remove(b);
  windows.Window(a).rect = {30, 40, 130, 240};
  const std::vector<WindowRecord> records = model.Records(windows);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].handle, a);
  EXPECT_EQ(records[0].title, L"a");
  EXPECT_EQ(records[0].program, L"C:\\app.exe");
  // Branch sets no process id, so the 5 comes from the window manager, while the program comes
  // from the row.
  EXPECT_EQ(records[0].processId, 5u);
  EXPECT_EQ(records[0].rect, (Rect{30, 40, 130, 240}));
}

}  // namespace
}  // namespace vantrel
