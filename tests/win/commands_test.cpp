/*
 * Sends the main window the messages its tool bars and tree would send, then checks what happens
 * to real probe windows, the highlight overlay and the lock button. The fixture creates both forms
 * and publishes the overlay through a global pointer. A typical test creates a probe with a title
 * of its own, lists windows by that title so that its branch is selected, clicks, and compares
 * rectangles, styles or tree text. Fades and activation need messages to run, so those checks wait
 * in PumpUntil.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "actions/dlgShowPlaceAndSize.h"
#include "actions/window_geometry.h"
#include "platform/ui/control_ids.h"
#include "app/dlgMain.h"
#include "app/forms.h"
#include "platform/win32_handles.h"
#include "platform/win32_window_manager.h"
#include "win/test_windows.h"

namespace vantrel {
namespace {

using testing::PumpUntil;
using testing::TestWindow;

Rect RectOf(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return Rect{r.left, r.top, r.right, r.bottom};
}

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(main_.Create());
    ASSERT_TRUE(overlay_.Create());
    // The global points at a fixture member, so TearDown clears it before the member is destroyed.
    frmShowPlaceAndSize = &overlay_;
    main_.ShowMainWindow();
    ASSERT_TRUE(PumpUntil([&] { return main_.IsVisible(); }));
    tree_ = ::GetDlgItem(main_.Hwnd(), ids::kTvWindows);
    tbMain_ = ::GetDlgItem(main_.Hwnd(), ids::kTbMain);
    tbActions_ = ::GetDlgItem(main_.Hwnd(), ids::kTbActions);
    // Hidden windows must be listed too, because several tests act on hidden probes.
    main_.AllVisible1Click(kListAll);
  }
  void TearDown() override { frmShowPlaceAndSize = nullptr; }

  // Lists the windows whose titles contain the text; the first branch is selected.
  void ListWindows(const std::wstring& filter) { main_.RefreshWindowList(filter); }

  // A click as the tool bar sends it.
  void Click(HWND toolbar, int id) {
    ::SendMessageW(main_.Hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(toolbar));
  }
  void DoubleClickTree() {
    NMHDR header{tree_, static_cast<UINT_PTR>(ids::kTvWindows), static_cast<UINT>(NM_DBLCLK)};
    ::SendMessageW(main_.Hwnd(), WM_NOTIFY, ids::kTvWindows, reinterpret_cast<LPARAM>(&header));
  }

  // Counts from zero among the lines under the first branch, so the list must hold a branch; index
  // 3 is the line with the window's state.
  HTREEITEM DetailLine(int index) const {
    HTREEITEM line = TreeView_GetChild(tree_, TreeView_GetRoot(tree_));
    for (int i = 0; i < index; ++i)
      line = TreeView_GetNextSibling(tree_, line);
    return line;
  }
  std::wstring ItemText(HTREEITEM item) const { return testing::TreeItemText(tree_, item); }
  int LockImage() const {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_IMAGE;
    ::SendMessageW(tbMain_, TB_GETBUTTONINFOW, ids::kBtnOnTop, reinterpret_cast<LPARAM>(&info));
    return info.iImage;
  }
  // Reads the style from the window itself, so a test can set it against the form's own LockState.
  bool MainIsTopmost() const {
    return (::GetWindowLongW(main_.Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  }

  Win32WindowManager windows_;
  // Declared after windows_, since members are built in that order and this one is built from it.
  TfrmMain main_{windows_};
  TfrmShowPlaceAndSize overlay_;
  HWND tree_ = nullptr;
  HWND tbMain_ = nullptr;
  HWND tbActions_ = nullptr;
};

TEST_F(CommandsTest, ShowMakesVisibleAndRestores) {
  struct Case {
    const wchar_t* title;
    bool visible;
    bool minimized;
    bool fromDetailLine;
    bool byDoubleClick;
  };
  const Case cases[] = {
      {L"Vantrel show probe hidden", false, false, false, false},
      {L"Vantrel show probe minimized", true, true, false, false},
      {L"Vantrel show probe detail line", false, false, true, true},
  };
  for (const Case& c : cases) {
    TestWindow window({.title = c.title, .visible = c.visible, .minimized = c.minimized});
    ListWindows(c.title);
    if (c.fromDetailLine)
      TreeView_SelectItem(tree_, DetailLine(3));
    // Taken before the action, because the overlay must receive the old place. For the minimised
    // probe that is where the minimised window sits, not the restored 100, 50, 500, 350 expected
    // below.
    const Rect before = RectOf(window.Hwnd());
    if (c.byDoubleClick) {
      DoubleClickTree();
    } else {
      Click(tbActions_, ids::kBtnToFront);
    }
    EXPECT_TRUE(::IsWindowVisible(window.Hwnd())) << c.title;
    EXPECT_FALSE(::IsIconic(window.Hwnd())) << c.title;
    EXPECT_EQ(RectOf(window.Hwnd()), (Rect{100, 50, 500, 350})) << c.title;
    EXPECT_EQ(overlay_.TargetRect, before) << c.title;
  }
}

TEST_F(CommandsTest, HideLeavesTheOldStateLineUntilTheNextRefresh) {
  TestWindow window({.title = L"Vantrel hide probe"});
  ListWindows(L"Vantrel hide probe");
  const std::wstring stateLine = ItemText(DetailLine(3));
  ASSERT_EQ(stateLine, L"State: Visible on desktop");
  Click(tbActions_, ids::kBtnHide);
  EXPECT_FALSE(::IsWindowVisible(window.Hwnd()));
  EXPECT_EQ(ItemText(DetailLine(3)), stateLine);
  ListWindows(L"Vantrel hide probe");
  EXPECT_EQ(ItemText(DetailLine(3)), L"State: Invisible");
}

TEST_F(CommandsTest, ToCenterMovesAHiddenWindowToTheScreenCentreAndShowsIt) {
  TestWindow window(
      {.title = L"Vantrel center probe", .visible = false, .rect = {30, 40, 431, 341}});
  ListWindows(L"Vantrel center probe");
  Click(tbActions_, ids::kBtnMove);
  const Size screen{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  // The probe is 431 - 30 = 401 wide and 341 - 40 = 301 high, odd sizes that bring in rounding on
  // a screen of even size; the expected corner comes from CenteredOrigin, and the size must stay
  // as it was.
  const Point origin = CenteredOrigin(screen, Rect{30, 40, 431, 341});
  EXPECT_EQ(RectOf(window.Hwnd()), (Rect{origin.x, origin.y, origin.x + 401, origin.y + 301}));
  EXPECT_TRUE(::IsWindowVisible(window.Hwnd()));
  EXPECT_EQ(overlay_.TargetRect, (Rect{30, 40, 431, 341}));
}

TEST_F(CommandsTest, WithoutSelectionOnlyLockActs) {
  TestWindow hidden({.title = L"Vantrel unselected probe", .visible = false});
  ListWindows(L"Vantrel unselected probe");
  // Listing selects the first branch, so the selection has to be cleared by hand.
  TreeView_SelectItem(tree_, nullptr);
  ASSERT_EQ(TreeView_GetSelection(tree_), nullptr);
  for (int id : {ids::kBtnToFront, ids::kBtnMove, ids::kBtnHightlight})
    Click(tbActions_, id);
  EXPECT_FALSE(::IsWindowVisible(hidden.Hwnd()));
  EXPECT_EQ(RectOf(hidden.Hwnd()), (Rect{100, 50, 500, 350}));
  // Still the default: without a selection these commands do not even store a rectangle for the
  // overlay.
  EXPECT_EQ(overlay_.TargetRect, Rect{});
  EXPECT_FALSE(overlay_.IsVisible());

  // Hide needs a visible probe, as a window that is hidden already could not show that the click
  // did nothing.
  TestWindow shown({.title = L"Vantrel unselected shown probe"});
  ListWindows(L"Vantrel unselected shown probe");
  TreeView_SelectItem(tree_, nullptr);
  Click(tbActions_, ids::kBtnHide);
  EXPECT_TRUE(::IsWindowVisible(shown.Hwnd()));

  const bool lock = main_.LockState();
  Click(tbMain_, ids::kBtnOnTop);
  EXPECT_NE(main_.LockState(), lock);
}

TEST_F(CommandsTest, LockTogglesTheTopmostGroupAndItsImage) {
  // The form may come up locked; one click brings it to the unlocked state from which both toggles
  // are checked.
  if (main_.LockState())
    Click(tbMain_, ids::kBtnOnTop);
  ASSERT_FALSE(main_.LockState());

  Click(tbMain_, ids::kBtnOnTop);
  EXPECT_TRUE(main_.LockState());
  EXPECT_TRUE(MainIsTopmost());
  EXPECT_EQ(LockImage(), 4);

  Click(tbMain_, ids::kBtnOnTop);
  EXPECT_FALSE(main_.LockState());
  EXPECT_FALSE(MainIsTopmost());
  EXPECT_EQ(LockImage(), 3);
}

TEST_F(CommandsTest, LockIsReappliedAtEveryShow) {
  if (!main_.LockState())
    Click(tbMain_, ids::kBtnOnTop);
  main_.HideMainWindow();
  // Taken out of the topmost group behind the program's back.
  ::SetWindowPos(main_.Hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_FALSE(MainIsTopmost());
  main_.ShowMainWindow();
  EXPECT_TRUE(main_.LockState());
  EXPECT_TRUE(MainIsTopmost());
  EXPECT_EQ(LockImage(), 4);
}

TEST_F(CommandsTest, HighlightCoversTheWindowThenFadesOut) {
  TestWindow window({.title = L"Vantrel highlight probe", .rect = {100, 50, 500, 350}});
  ListWindows(L"Vantrel highlight probe");
  Click(tbActions_, ids::kBtnHightlight);

  ASSERT_TRUE(overlay_.IsVisible());
  EXPECT_EQ(RectOf(overlay_.Hwnd()), (Rect{100, 50, 500, 350}));
  const LONG exStyle = ::GetWindowLongW(overlay_.Hwnd(), GWL_EXSTYLE);
  EXPECT_EQ(exStyle & (WS_EX_TOPMOST | WS_EX_LAYERED), WS_EX_TOPMOST | WS_EX_LAYERED);
  EXPECT_EQ(::GetWindowLongW(overlay_.Hwnd(), GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
  wchar_t title[64] = {};
  ::GetWindowTextW(overlay_.Hwnd(), title, 64);
  EXPECT_STREQ(title, L"Oskaro Support Window");
  // Starts at 1 so that the black key checked below, which is 0, must have been written by the
  // call.
  COLORREF key = 1;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(::GetLayeredWindowAttributes(overlay_.Hwnd(), &key, &alpha, &flags));
  EXPECT_EQ(key, RGB(0, 0, 0));
  EXPECT_EQ(alpha, 220);
  // Both flags together: black pixels vanish, and the others are drawn at 220 of 255, about 86
  // percent.
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));

  ASSERT_TRUE(PumpUntil([&] { return !overlay_.IsVisible(); }));
  // The fade ends at 10, not at 0, and the window is hidden, not destroyed, which lets the next
  // highlight reuse it.
  EXPECT_EQ(overlay_.Opacity(), 10);
  EXPECT_TRUE(::IsWindow(overlay_.Hwnd()));

  // The same window serves the next highlight, from full opacity again.
  Click(tbActions_, ids::kBtnHightlight);
  EXPECT_TRUE(overlay_.IsVisible());
  EXPECT_EQ(overlay_.Opacity(), 220);
  EXPECT_TRUE(PumpUntil([&] { return !overlay_.IsVisible(); }));
}

TEST_F(CommandsTest, HighlightDuringTheFadeStoresButNeitherMovesNorRestarts) {
  TestWindow first({.title = L"Vantrel fade probe one", .rect = {100, 50, 500, 350}});
  TestWindow second({.title = L"Vantrel fade probe two", .rect = {-30, 200, 300, 400}});
  ListWindows(L"Vantrel fade probe one");
  Click(tbActions_, ids::kBtnHightlight);
  // Waits until the fade is well under way, from 220 down to 180 or less, so a restart would show
  // as a jump in opacity.
  ASSERT_TRUE(PumpUntil([&] { return overlay_.Opacity() <= 180; }));

  ListWindows(L"Vantrel fade probe two");
  // The test pumps no messages between this read and the checks, so the fade's own steps do not
  // change the value.
  const int opacity = overlay_.Opacity();
  Click(tbActions_, ids::kBtnHightlight);
  EXPECT_TRUE(overlay_.IsVisible());
  EXPECT_EQ(overlay_.Opacity(), opacity);
  EXPECT_EQ(RectOf(overlay_.Hwnd()), (Rect{100, 50, 500, 350}));
  // The negative left edge is kept: the target is not cut to the screen.
  EXPECT_EQ(overlay_.TargetRect, (Rect{-30, 200, 300, 400}));
  ASSERT_TRUE(PumpUntil([&] { return !overlay_.IsVisible(); }));

  // The stored rectangle is used at the next showing.
  Click(tbActions_, ids::kBtnHightlight);
  EXPECT_EQ(RectOf(overlay_.Hwnd()), (Rect{-30, 200, 300, 400}));
  EXPECT_TRUE(PumpUntil([&] { return !overlay_.IsVisible(); }));
}

TEST_F(CommandsTest, MainWindowKeepsWorkingAfterTheOverlayCloses) {
  TestWindow window({.title = L"Vantrel focus probe"});
  ListWindows(L"Vantrel focus probe");
  ::SetForegroundWindow(main_.Hwnd());
  ::SetFocus(tree_);
  Click(tbActions_, ids::kBtnHightlight);
  ASSERT_TRUE(PumpUntil([&] { return !overlay_.IsVisible(); }));
  // Hiding the overlay must hand activation back to the main window, and the focus to the tree
  // that had it.
  EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == main_.Hwnd(); }));
  EXPECT_EQ(::GetFocus(), tree_);
}

TEST_F(CommandsTest, ActionCaptionsFitTheDefaultWidth) {
  // The main window's default width.
  ::SetWindowPos(main_.Hwnd(), nullptr, 0, 0, 304, 520, SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  ::GetClientRect(tbActions_, &client);
  const int count = static_cast<int>(::SendMessageW(tbActions_, TB_BUTTONCOUNT, 0, 0));
  RECT last{};
  ::SendMessageW(tbActions_, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last));
  // With the buttons in one row, the last one's right edge bounds them all.
  EXPECT_LE(last.right, client.right);
}

}  // namespace
}  // namespace vantrel
