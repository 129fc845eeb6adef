/*
 * Drives the real main window and reads the results back from its tree, status bar, menu and combo
 * box with Win32 calls. The fixture creates and shows the form, then looks up the control handles
 * that the tests share. Most tests open probe windows with distinctive titles and filter the list
 * by those words, so other windows on the desktop do not disturb the result. The probes have to
 * exist before the list is refreshed, and the list mode decides whether hidden ones can appear.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/control_ids.h"
#include "app/dlgMain.h"
#include "platform/win32_handles.h"
#include "platform/win32_window_manager.h"
#include "win/test_windows.h"

namespace vantrel {
namespace {

using testing::PumpUntil;
using testing::TestWindow;

// One line of the tree: level 0 is a window's branch, level 1 a detail line below it. A negative
// image means no icon.
struct Node {
  int level = 0;
  std::wstring text;
  int image = -1;
};

// Flattens the tree in display order. The inner loop visits the branch itself, then its first
// child, then that child's siblings, so two branches with four lines each give indexes 0 to 4 and
// 5 to 9. Anything deeper is not read.
std::vector<Node> ReadTree(HWND tree) {
  std::vector<Node> nodes;
  for (HTREEITEM branch = TreeView_GetRoot(tree); branch;
       branch = TreeView_GetNextSibling(tree, branch)) {
    for (HTREEITEM item = branch; item; item = item == branch
                                                   ? TreeView_GetChild(tree, branch)
                                                   : TreeView_GetNextSibling(tree, item)) {
      int image = -1;
      std::wstring text = testing::TreeItemText(tree, item, &image);
      nodes.push_back({item == branch ? 0 : 1, std::move(text), image});
    }
  }
  return nodes;
}

// Keeps the tree's order, so comparing the result checks the sorting as well as the filtering.
std::vector<std::wstring> BranchTitles(const std::vector<Node>& nodes) {
  std::vector<std::wstring> titles;
  for (const Node& n : nodes) {
    if (n.level == 0)
      titles.push_back(n.text);
  }
  return titles;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main_.Create());
    main_.ShowMainWindow();
    tree_ = ::GetDlgItem(main_.Hwnd(), ids::kTvWindows);
    status_ = ::GetDlgItem(main_.Hwnd(), ids::kSbMain);
    // GetDlgItem finds direct children only, and the combo box sits on the tool bar, hence the two
    // steps.
    combo_ = ::GetDlgItem(::GetDlgItem(main_.Hwnd(), ids::kTbMain), ids::kCbListMode);
  }

  // Reads part 0 of the status bar. SB_GETTEXTW is not told the buffer's size, so the text has to
  // fit in 256 characters with its terminator.
  std::wstring StatusText() const {
    wchar_t text[256] = {};
    ::SendMessageW(status_, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    return text;
  }

  // Declared before main_, which is constructed from it; members are destroyed in reverse order,
  // so it also outlives the form.
  Win32WindowManager windows_;
  TfrmMain main_{windows_};
  HWND tree_ = nullptr;
  HWND status_ = nullptr;
  HWND combo_ = nullptr;
};

TEST_F(MainWindowTest, ListsMatchingWindowsWithDetailLinesInOrder) {
  // The filter used below differs in case from both titles, and the window created second sorts
  // first, so neither matching nor sorting may depend on case or creation order.
  TestWindow alpha({.title = L"Zeta Vantrel-list-probe", .rect = {100, 50, 500, 350}});
  TestWindow beta({.title = L"alpha vantrel-LIST-probe Ωmega",
                   .visible = false,
                   .withIcon = false,
                   .rect = {-20, 30, 200, 200}});
  // The second probe is invisible, so it is listed only in a mode that includes hidden windows.
  main_.AllVisible1Click(kListAll);
  main_.RefreshWindowList(L"VANTREL-list");

  const auto nodes = ReadTree(tree_);
  // Two branches of one title and four detail lines each make 10. The check is fatal because the
  // lines below index up to 9.
  ASSERT_EQ(nodes.size(), 10u);
  EXPECT_EQ(BranchTitles(nodes), (std::vector<std::wstring>{L"alpha vantrel-LIST-probe Ωmega",
                                                            L"Zeta Vantrel-list-probe"}));
  EXPECT_LT(nodes[0].image, 0);  // a class without an icon
  EXPECT_EQ(nodes[1].text, L"Handle: " + std::to_wstring(FromHwnd(beta.Hwnd())));
  // rfind with position 0 tests for a prefix; the rest of the line depends on the running process.
  EXPECT_EQ(nodes[2].text.rfind(L"Owner Process: ", 0), 0u);
  EXPECT_EQ(nodes[3].text, L"Position: -20x30 Outside of desktop");
  EXPECT_EQ(nodes[4].text, L"State: Invisible");
  EXPECT_GE(nodes[5].image, 0);
  EXPECT_EQ(nodes[8].text, L"Position: 100x50 - Primary Monitor");
  EXPECT_EQ(nodes[9].text, L"State: Visible on desktop");

  // The first branch in sort order is selected and is the target of the commands.
  EXPECT_EQ(TreeView_GetSelection(tree_), TreeView_GetRoot(tree_));
  EXPECT_EQ(main_.SelectedWindowHandle(), FromHwnd(beta.Hwnd()));
}

TEST_F(MainWindowTest, DetailLineSelectedTargetsItsBranch) {
  TestWindow window({.title = L"Vantrel detail-line probe"});
  main_.AllVisible1Click(kListAll);
  main_.RefreshWindowList(L"detail-line probe");
  // The detail lines are Handle, Owner Process, Position and State, so three steps from the first
  // child reach State. Only one window matches the filter, so the root is its branch.
  HTREEITEM stateLine = TreeView_GetChild(tree_, TreeView_GetRoot(tree_));
  for (int i = 0; i < 3; ++i)
    stateLine = TreeView_GetNextSibling(tree_, stateLine);
  TreeView_SelectItem(tree_, stateLine);
  EXPECT_EQ(main_.SelectedWindowHandle(), FromHwnd(window.Hwnd()));
}

TEST_F(MainWindowTest, ListModesFollowMenuAndCombo) {
  TestWindow shown({.title = L"Vantrel mode probe shown"});
  TestWindow hidden({.title = L"Vantrel mode probe hidden", .visible = false});
  struct Case {
    int mode;
    std::vector<std::wstring> titles;
  };
  const Case cases[] = {
      {kListAll, {L"Vantrel mode probe hidden", L"Vantrel mode probe shown"}},
      {kListOnlyVisible, {L"Vantrel mode probe shown"}},
      {kListOnlyHidden, {L"Vantrel mode probe hidden"}},
  };
  ::SetWindowTextW(::GetDlgItem(main_.Hwnd(), ids::kEFilter), L"vantrel mode probe");
  HMENU menu = ::GetMenu(main_.Hwnd());
  for (const Case& c : cases) {
    // No refresh is called here: choosing the mode has to rebuild the list with the text already
    // in the filter box.
    main_.AllVisible1Click(c.mode);
    EXPECT_EQ(BranchTitles(ReadTree(tree_)), c.titles) << "mode " << c.mode;
    // The mode's value is also the index of its entry in the combo box.
    EXPECT_EQ(::SendMessageW(combo_, CB_GETCURSEL, 0, 0), c.mode);
    // The three menu ids follow kAllVisible1 in the order of the modes, so adding the mode gives
    // the item. Exactly one may be checked.
    for (int m = kListAll; m <= kListOnlyHidden; ++m) {
      const bool checked =
          (::GetMenuState(menu, ids::kAllVisible1 + m, MF_BYCOMMAND) & MF_CHECKED) != 0;
      EXPECT_EQ(checked, m == c.mode) << "mode " << c.mode << " item " << m;
    }
  }
}

// The tool bar's commands are in the View menu too, for the keyboard and screen readers, and
// their checks follow the buttons whichever way they are used.
TEST_F(MainWindowTest, ViewMenuCarriesTheToolBarCommandsInStepWithTheButtons) {
  HMENU menu = ::GetMenu(main_.Hwnd());
  auto checked = [menu](int id) {
    return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
  };
  auto text = [menu](int id) {
    wchar_t buffer[64] = {};
    ::GetMenuStringW(menu, id, buffer, 64, MF_BYCOMMAND);
    return std::wstring(buffer);
  };
  // Compared before the checks are read: GetMenuState returns -1 for an id the menu lacks, and
  // that would pass for checked.
  EXPECT_EQ(text(ids::kBtnOnTop), L"&Lock on Top");
  EXPECT_EQ(text(ids::kTbExpandInfo), L"Window &Details");
  EXPECT_EQ(text(ids::kBtnRefreshList), L"&Refresh\tF5");

  // The starting state is read, not assumed. One toggle through the menu and one through the
  // button bring it back, so both routes are shown to move the state and the check mark.
  const bool lock = main_.LockState();
  EXPECT_EQ(checked(ids::kBtnOnTop), lock);
  ::SendMessageW(main_.Hwnd(), WM_COMMAND, MAKEWPARAM(ids::kBtnOnTop, 0), 0);  // the menu
  EXPECT_EQ(main_.LockState(), !lock);
  EXPECT_EQ(checked(ids::kBtnOnTop), !lock);
  main_.btnOnTopClick();  // the button
  EXPECT_EQ(checked(ids::kBtnOnTop), lock);

  const bool open = main_.WinInfoOpen();
  EXPECT_EQ(checked(ids::kTbExpandInfo), open);
  ::SendMessageW(main_.Hwnd(), WM_COMMAND, MAKEWPARAM(ids::kTbExpandInfo, 0), 0);
  EXPECT_EQ(main_.WinInfoOpen(), !open);
  EXPECT_EQ(checked(ids::kTbExpandInfo), !open);
  main_.tbExpandInfoClick();
  EXPECT_EQ(checked(ids::kTbExpandInfo), open);

  // F5, as the message loop's accelerator sends it, refreshes: a new window is listed.
  ::SetWindowTextW(::GetDlgItem(main_.Hwnd(), ids::kEFilter), L"vantrel f5 probe");
  // Opened after the filter text is set, so the F5 command is what has to bring it into the list.
  // The 1 in the high word of that command marks an accelerator; a menu sends 0.
  TestWindow late({.title = L"Vantrel F5 probe"});
  ::SendMessageW(main_.Hwnd(), WM_COMMAND, MAKEWPARAM(ids::kBtnRefreshList, 1), 0);
  EXPECT_EQ(BranchTitles(ReadTree(tree_)), std::vector<std::wstring>{L"Vantrel F5 probe"});
}

TEST_F(MainWindowTest, StatusCountsEveryEnumeratedWindow) {
  TestWindow shown({.title = L"Vantrel count probe"});
  TestWindow untitled({.title = L""});
  main_.AllVisible1Click(kListOnlyHidden);
  main_.RefreshWindowList(L"Vantrel count probe");
  // Counted right after the refresh, since a window opened or closed in between would make the two
  // counts differ. With 12 enumerated, the expected line ends in 11 / 0 / 11.
  const int enumerated = static_cast<int>(windows_.EnumerateWindows().size());
  // Only Hidden with a filter that matches one visible window: nothing listed, V is 0.
  EXPECT_TRUE(ReadTree(tree_).empty());
  EXPECT_EQ(StatusText(), L"Summary / Visible / Invisible: " + std::to_wstring(enumerated - 1) +
                              L" / 0 / " + std::to_wstring(enumerated - 1));
}

TEST_F(MainWindowTest, CloseOnlyHidesAndMinimumSizeHolds) {
  // Without this, the check after WM_CLOSE could pass on a window that had not been shown yet.
  ASSERT_TRUE(PumpUntil([&] { return main_.IsVisible(); }));
  ::SendMessageW(main_.Hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(main_.IsVisible());
  EXPECT_TRUE(::IsWindow(main_.Hwnd()));

  main_.ShowMainWindow();
  ::SetWindowPos(main_.Hwnd(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  RECT r;
  ::GetWindowRect(main_.Hwnd(), &r);
  // A size of 100 by 100 was asked for, so these outer measures are the smallest the window
  // accepts, frame included.
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 224);
}

}  // namespace
}  // namespace vantrel
