/*
 * Drives the main window with window messages and direct calls, then checks what the details panel
 * shows, how much height it adds, and how the tree beside it paints and reacts to keys. The
 * fixture creates and shows the window and looks its child controls up by id. Tests that need
 * known contents open a probe window, narrow the tree to it with the filter text and then open the
 * panel, in that order, so that the selected branch is the probe. Expected heights are design
 * pixels: 224 for the smallest window, plus the panel's own height while it is open.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/control_ids.h"
#include "app/dlgMain.h"
#include "platform/win32_handles.h"
#include "platform/win32_window_manager.h"
#include "win/clipboard_reader.h"
#include "win/test_windows.h"

namespace vantrel {
namespace {

using testing::PumpUntil;
using testing::TestWindow;

// Holds modifier keys down in this thread's key state for one scope.
class HeldModifiers {
 public:
  // Changes this thread's key table, which GetKeyState reads, so a handler sees the modifiers
  // although no key is pressed. It has to live until the handler has run: a message posted now and
  // handled after the scope would find the old state.
  explicit HeldModifiers(ShiftState shift) {
    ::GetKeyboardState(saved_);
    // A copy is edited, so the other keys keep their state and saved_ stays as it was for the
    // destructor.
    BYTE state[256];
    std::copy(std::begin(saved_), std::end(saved_), std::begin(state));
    // The high bit of an entry means that the key is down. Modifiers not asked for are cleared, so
    // one held on the real keyboard does not leak into a test.
    state[VK_SHIFT] = shift.shift ? 0x80 : 0;
    state[VK_CONTROL] = shift.ctrl ? 0x80 : 0;
    state[VK_MENU] = shift.alt ? 0x80 : 0;
    ::SetKeyboardState(state);
  }
  ~HeldModifiers() { ::SetKeyboardState(saved_); }
  // A copy would restore the table a second time, perhaps over the state of a later scope.
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;

 private:
  BYTE saved_[256] = {};
};

// The outer height with the frame, which is what SetWindowPos and the minimum size also deal in.
int Height(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r.bottom - r.top;
}

class DetailsPanelTest : public ::testing::Test {
 protected:
  // The handles exist once Create has succeeded. The list is a child of the panel and not of the
  // main window, so panel_ has to be found before list_.
  void SetUp() override {
    ASSERT_TRUE(main_.Create());
    ShowMain();
    tree_ = ::GetDlgItem(main_.Hwnd(), ids::kTvWindows);
    filter_ = ::GetDlgItem(main_.Hwnd(), ids::kEFilter);
    panel_ = ::GetDlgItem(main_.Hwnd(), ids::kPnWinInfo);
    list_ = ::GetDlgItem(panel_, ids::kLWinInfo);
    toolbar_ = ::GetDlgItem(main_.Hwnd(), ids::kTbMain);
  }

  // Shows the main window and lets its after-show step run.
  void ShowMain() {
    main_.ShowMainWindow();
    // Being visible is not enough: the after-show message may still be queued. PM_NOREMOVE looks
    // without taking it, so the pump can still deliver it.
    ASSERT_TRUE(PumpUntil([&] {
      MSG msg;
      return main_.IsVisible() &&
             !::PeekMessageW(&msg, main_.Hwnd(), WM_AFTER_SHOW, WM_AFTER_SHOW, PM_NOREMOVE);
    }));
  }

  // Setting the text makes the edit control notify its parent within the call. Tests read the tree
  // right afterwards without pumping messages, so they rely on the refill being finished by then.
  void Filter(const std::wstring& text) { ::SetWindowTextW(filter_, text.c_str()); }

  std::vector<std::wstring> PanelLines() const {
    std::vector<std::wstring> lines;
    const int count = static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // LB_GETTEXT is told no buffer size, so a line has to stay below 512 characters.
      wchar_t text[512] = {};
      ::SendMessageW(list_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      lines.push_back(text);
    }
    return lines;
  }

  std::wstring SelectedTitle() const {
    HTREEITEM selected = TreeView_GetSelection(tree_);
    // No selection gives an empty title, so a comparison with a probe's title fails cleanly.
    return selected ? testing::TreeItemText(tree_, selected) : L"";
  }

  int InfoButtonImage() const {
    return static_cast<int>(::SendMessageW(toolbar_, TB_GETBITMAP, ids::kTbExpandInfo, 0));
  }

  // Asks for a height below every minimum and reads what the window got.
  int HeightWhenShrunk() const {
    // The width is kept and 50 is asked for, below both 224 and 302, so the height read back is
    // the limit the window enforced.
    RECT r{};
    ::GetWindowRect(main_.Hwnd(), &r);
    ::SetWindowPos(main_.Hwnd(), nullptr, 0, 0, r.right - r.left, 50,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return Height(main_.Hwnd());
  }

  // Sent, not posted, so the handler finishes while the modifiers are still held. With Alt down
  // Windows delivers keys as WM_SYSKEYDOWN, hence the choice of message. The 1 is the repeat
  // count.
  void PressKey(HWND target, unsigned key, ShiftState shift = {}) {
    HeldModifiers held(shift);
    ::SendMessageW(target, shift.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1);
  }

  // Declared before main_, which is constructed with it, so it is built first and destroyed last.
  Win32WindowManager windows_;
  TfrmMain main_{windows_};
  HWND tree_ = nullptr;
  HWND filter_ = nullptr;
  HWND panel_ = nullptr;
  HWND list_ = nullptr;
  HWND toolbar_ = nullptr;
};

// Five lines give a panel of 78 and the six design lines of the next test give 91. Both fit 13 for
// a line plus 13: 5 x 13 + 13 = 78 and 6 x 13 + 13 = 91.
TEST_F(DetailsPanelTest, OpeningShowsFiveLinesOfSelectedBranch) {
  TestWindow window({.title = L"Vantrel panel probe"});
  Filter(L"Vantrel panel probe");
  ASSERT_FALSE(main_.WinInfoOpen());
  EXPECT_EQ(InfoButtonImage(), 6);

  main_.tbExpandInfoClick();
  EXPECT_TRUE(main_.WinInfoOpen());
  const auto lines = PanelLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], L"Window: Vantrel panel probe");
  EXPECT_EQ(lines[1], L"Handle: " + std::to_wstring(FromHwnd(window.Hwnd())));
  // Searching backwards from position 0 can match just at the start, so this tests the prefix. The
  // rest of the line depends on the process running the test.
  EXPECT_EQ(lines[2].rfind(L"Owner Process: ", 0), 0u);
  EXPECT_EQ(lines[3], L"Position: 100x50 - Primary Monitor");
  EXPECT_EQ(lines[4], L"State: Visible on desktop");
  EXPECT_EQ(Height(panel_), 78);
  EXPECT_EQ(::SendMessageW(list_, LB_GETITEMHEIGHT, 0, 0), 13);
  EXPECT_EQ(InfoButtonImage(), 7);
  EXPECT_EQ(main_.MinimumHeight(), 224 + 78);

  // The panel sits between the upper tool bar and the tree.
  RECT panel{};
  RECT tree{};
  ::GetWindowRect(panel_, &panel);
  ::GetWindowRect(tree_, &tree);
  // Both rectangles are in screen coordinates and bottom is exclusive, so equality means that they
  // touch with no gap and no overlap.
  EXPECT_EQ(tree.top, panel.bottom);
}

TEST_F(DetailsPanelTest, OpeningWithEmptyTreeKeepsDesignLines) {
  Filter(L"no window has this title 7f3a");
  // A branch left in the tree would fill the panel with its own lines, and the design lines could
  // not be seen.
  ASSERT_EQ(TreeView_GetCount(tree_), 0u);
  main_.tbExpandInfoClick();
  EXPECT_EQ(PanelLines(), (std::vector<std::wstring>{L"Window:", L"Owner Process:", L"Handle:",
                                                     L"Position:", L"State:", L"Visibility:"}));
  EXPECT_EQ(Height(panel_), 91);
  EXPECT_EQ(main_.MinimumHeight(), 224 + 91);
}

// Guards against a minimum that is added to at each show. If the panel were counted again on three
// further shows, the result would be 224 + 4 x 78 = 536 and not 302.
TEST_F(DetailsPanelTest, MinimumHeightCountsPanelOnceAcrossTogglesAndShows) {
  TestWindow window({.title = L"Vantrel min-height probe"});
  Filter(L"Vantrel min-height probe");
  for (int round = 0; round < 4; ++round) {
    main_.tbExpandInfoClick();
    ASSERT_TRUE(main_.WinInfoOpen());
    EXPECT_EQ(main_.MinimumHeight(), 224 + 78) << "round " << round;
    for (int show = 0; show < 3; ++show) {
      main_.HideMainWindow();
      ShowMain();
    }
    ASSERT_TRUE(main_.WinInfoOpen());
    EXPECT_EQ(main_.MinimumHeight(), 224 + 78) << "round " << round;
    // MinimumHeight is the value the form reports, and this is the one Windows applies when the
    // window is resized. The two have to agree.
    EXPECT_EQ(HeightWhenShrunk(), 224 + 78) << "round " << round;
    EXPECT_EQ(InfoButtonImage(), 7);

    // The same command closes the panel again. The hide and show that follow check that the
    // after-show step does not bring the 78 back.
    main_.tbExpandInfoClick();
    ASSERT_FALSE(main_.WinInfoOpen());
    main_.HideMainWindow();
    ShowMain();
    EXPECT_EQ(main_.MinimumHeight(), 224) << "round " << round;
    EXPECT_EQ(HeightWhenShrunk(), 224) << "round " << round;
    EXPECT_EQ(InfoButtonImage(), 6);
  }
}

// Raising a minimum does not resize a window that is already smaller, so opening the panel has to
// grow it, here from 224 to 302.
TEST_F(DetailsPanelTest, OpeningGrowsWindowLowerThanNewMinimum) {
  TestWindow window({.title = L"Vantrel grow probe"});
  Filter(L"Vantrel grow probe");
  ASSERT_EQ(HeightWhenShrunk(), 224);
  main_.tbExpandInfoClick();
  EXPECT_EQ(Height(main_.Hwnd()), 224 + 78);
}

// How many pixels of each colour the tree paints in the text of each branch, in tree order.
std::vector<std::map<COLORREF, int>> BranchTextColours(HWND tree,
                                                       const std::vector<COLORREF>& colours) {
  // The tree is painted into a bitmap of its client size, so windows covering it on the screen
  // cannot change the counts.
  RECT client{};
  ::GetClientRect(tree, &client);
  HDC screen = ::GetDC(tree);
  HDC memory = ::CreateCompatibleDC(screen);
  // Made from the tree's DC: a new memory DC holds a monochrome bitmap, and one compatible with
  // that would lose the colours.
  UniqueGdi<HBITMAP> bitmap(::CreateCompatibleBitmap(screen, client.right, client.bottom));
  ::ReleaseDC(tree, screen);
  std::vector<std::map<COLORREF, int>> rows;
  {
    // The inner scope ends this selection before the DC is deleted and the bitmap is freed.
    SelectedObject selected(memory, bitmap.Get());
    ::SendMessageW(tree, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory),
                   PRF_CLIENT | PRF_ERASEBKGND);
    for (HTREEITEM branch = TreeView_GetRoot(tree); branch;
         branch = TreeView_GetNextSibling(tree, branch)) {
      RECT text{};
      // TRUE asks for the text's rectangle alone, so pixels of the icon and the lines are not
      // counted.
      TreeView_GetItemRect(tree, branch, &text, TRUE);
      std::map<COLORREF, int> counts;
      for (COLORREF colour : colours)
        counts[colour] = 0;
      for (int y = text.top; y < text.bottom && y < client.bottom; ++y) {
        for (int x = text.left; x < text.right; ++x) {
          // Exact matches count, so shades blended by font smoothing are passed over. Outside the
          // bitmap GetPixel gives CLR_INVALID, which is none of the colours looked for.
          const auto found = counts.find(::GetPixel(memory, x, y));
          if (found != counts.end())
            ++found->second;
        }
      }
      rows.push_back(counts);
    }
  }
  ::DeleteDC(memory);
  return rows;
}

TEST_F(DetailsPanelTest, BranchesArePaintedInTheirCategoryColours) {
  TestWindow shown({.title = L"Vantrel colour probe shown"});
  TestWindow hidden({.title = L"Vantrel colour probe hidden", .visible = false});
  const COLORREF visible = ::GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF invisible = ::GetSysColor(COLOR_GRAYTEXT);
  const COLORREF system = RGB(255, 0, 0);
  // With equal system colours a hidden window could not be told from a visible one.
  ASSERT_NE(visible, invisible);
  struct Case {
    const wchar_t* filter;
    COLORREF colour;  // of every branch listed
    size_t atLeast;
  };
  main_.AllVisible1Click(kListAll);
  // Every GUI thread has a hidden "Default IME" window; they count as system windows.
  const Case cases[] = {
      {L"Vantrel colour probe hidden", invisible, 1},
      {L"Vantrel colour probe shown", visible, 1},
      {L"Default IME", system, 1},
  };
  for (const Case& c : cases) {
    Filter(c.filter);
    const auto rows = BranchTextColours(tree_, {visible, invisible, system});
    // Without this bound an empty tree would pass, since the loops below would have nothing to
    // check.
    ASSERT_GE(rows.size(), c.atLeast) << c.filter;
    for (const auto& counts : rows) {
      for (const auto& [colour, count] : counts) {
        if (colour == c.colour) {
          EXPECT_GT(count, 0) << c.filter;
        } else {
          EXPECT_EQ(count, 0) << c.filter << " colour " << std::hex << colour;
        }
      }
    }
  }
}

// The three probes are members, so they exist before SetUp filters the tree for them. The tests
// rely on the order A, B, C with A selected.
class KeysTest : public DetailsPanelTest {
 protected:
  void SetUp() override {
    DetailsPanelTest::SetUp();
    Filter(L"Vantrel keys probe");
    main_.tbExpandInfoClick();
    ASSERT_EQ(SelectedTitle(), L"Vantrel keys probe A");
  }

  TestWindow a_{{.title = L"Vantrel keys probe A"}};
  TestWindow b_{{.title = L"Vantrel keys probe B"}};
  TestWindow c_{{.title = L"Vantrel keys probe C"}};
};

// The steps form one walk, each starting where the last one ended: A, A, B, C, C, B, A. Modifiers
// make no difference to the move, and the ends do not wrap.
TEST_F(KeysTest, UpAndDownInFilterBoxMoveOneBranchAndRefillPanel) {
  struct Step {
    unsigned key;
    ShiftState shift;
    const wchar_t* selected;
  };
  const Step steps[] = {
      {VK_UP, {}, L"Vantrel keys probe A"},  // nothing before the first
      {VK_DOWN, {}, L"Vantrel keys probe B"},
      {VK_DOWN, {.shift = true}, L"Vantrel keys probe C"},
      {VK_DOWN, {}, L"Vantrel keys probe C"},  // nothing after the last
      {VK_UP, {.ctrl = true}, L"Vantrel keys probe B"},
      {VK_UP, {.alt = true}, L"Vantrel keys probe A"},
  };
  for (const Step& step : steps) {
    PressKey(filter_, step.key, step.shift);
    EXPECT_EQ(SelectedTitle(), step.selected);
    const auto lines = PanelLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::wstring(L"Window: ") + step.selected);
  }
}

// The tree control moves on arrow keys by itself. If a handler moved the selection as well, the
// first Down would land on C and not on B.
TEST_F(KeysTest, ArrowsInTreeItselfMoveExactlyOneBranch) {
  PressKey(tree_, VK_DOWN);
  EXPECT_EQ(SelectedTitle(), L"Vantrel keys probe B");
  EXPECT_EQ(PanelLines()[0], L"Window: Vantrel keys probe B");
  PressKey(tree_, VK_DOWN);
  EXPECT_EQ(SelectedTitle(), L"Vantrel keys probe C");
  PressKey(tree_, VK_UP);
  EXPECT_EQ(SelectedTitle(), L"Vantrel keys probe B");
  EXPECT_EQ(PanelLines()[0], L"Window: Vantrel keys probe B");
}

TEST_F(KeysTest, NoBranchEverExpands) {
  HTREEITEM root = TreeView_GetRoot(tree_);
  RECT row{};
  TreeView_GetItemRect(tree_, root, &row, TRUE);
  // Mouse messages take client coordinates, which is what the item rectangle holds. The point lies
  // two pixels into the text, halfway down the row.
  const LPARAM inside = MAKELPARAM(row.left + 2, (row.top + row.bottom) / 2);
  struct Attempt {
    const char* name;
    std::function<void()> run;
  };
  const Attempt attempts[] = {
      {"TVM_EXPAND", [&] { TreeView_Expand(tree_, root, TVE_EXPAND); }},
      {"TVM_EXPAND toggle", [&] { TreeView_Expand(tree_, root, TVE_TOGGLE); }},
      {"Right", [&] { PressKey(tree_, VK_RIGHT); }},
      {"Add", [&] { PressKey(tree_, VK_ADD); }},
      {"Multiply", [&] { PressKey(tree_, VK_MULTIPLY); }},
      {"double click",
       [&] {
         // Posted: the tree waits in the queue for the button's release after a press.
         ::PostMessageW(tree_, WM_LBUTTONDOWN, MK_LBUTTON, inside);
         ::PostMessageW(tree_, WM_LBUTTONUP, 0, inside);
         ::PostMessageW(tree_, WM_LBUTTONDBLCLK, MK_LBUTTON, inside);
         ::PostMessageW(tree_, WM_LBUTTONUP, 0, inside);
       }},
  };
  for (const Attempt& attempt : attempts) {
    // Collapsing first gives each attempt the same start, so a branch opened by one cannot be
    // blamed on the next.
    for (HTREEITEM branch = root; branch; branch = TreeView_GetNextSibling(tree_, branch))
      TreeView_Expand(tree_, branch, TVE_COLLAPSE);
    TreeView_SelectItem(tree_, root);
    attempt.run();
    ASSERT_TRUE(PumpUntil([&] {
      MSG msg;
      return !::PeekMessageW(&msg, tree_, 0, 0, PM_NOREMOVE);
    })) << attempt.name;
    for (HTREEITEM branch = TreeView_GetRoot(tree_); branch;
         branch = TreeView_GetNextSibling(tree_, branch)) {
      // The returned state may hold bits outside the mask asked for, hence the second masking.
      EXPECT_EQ(TreeView_GetItemState(tree_, branch, TVIS_EXPANDED) & TVIS_EXPANDED, 0u)
          << attempt.name;
    }
    // Checks the rows themselves as well as the state bit: with a child shown, the row after the
    // root would not be its sibling.
    EXPECT_EQ(TreeView_GetNextVisible(tree_, root), TreeView_GetNextSibling(tree_, root))
        << attempt.name;
  }
}

// Each case that shows the window comes after one that hides it, so being visible has to be the
// work of the key. Alt together with Shift counts as showing.
TEST_F(KeysTest, AltEnterHidesAndOtherEntersShow) {
  struct Case {
    ShiftState shift;
    bool visibleAfter;
  };
  const Case cases[] = {
      {{.alt = true}, false}, {{}, true},
      {{.alt = true}, false}, {{.ctrl = true}, true},
      {{.alt = true}, false}, {{.shift = true}, true},
      {{.alt = true}, false}, {{.shift = true, .alt = true}, true},
  };
  // Lists hidden windows too, so the probe can still be found and selected after Alt+Enter has
  // hidden it.
  main_.AllVisible1Click(kListAll);
  ASSERT_EQ(SelectedTitle(), L"Vantrel keys probe A");
  for (const Case& c : cases) {
    // The handler acts on the selected branch, whatever the list shows after the command.
    Filter(L"Vantrel keys probe A");
    PressKey(filter_, VK_RETURN, c.shift);
    EXPECT_TRUE(PumpUntil([&] { return (::IsWindowVisible(a_.Hwnd()) != 0) == c.visibleAfter; }))
        << "shift " << c.shift.shift << " ctrl " << c.shift.ctrl << " alt " << c.shift.alt;
  }
}

// Each copied line ends in a lone carriage return, the last one too. With nothing selected the
// clipboard still holds text, but an empty one.
TEST_F(DetailsPanelTest, CopyPutsSelectedLinesOnClipboardForOtherPrograms) {
  TestWindow window({.title = L"Vantrel copy probe \u03A9mega \u0416"});
  Filter(L"Vantrel copy probe");
  main_.tbExpandInfoClick();
  ASSERT_EQ(PanelLines().size(), 5u);
  const std::wstring handleLine = L"Handle: " + std::to_wstring(FromHwnd(window.Hwnd()));

  struct Case {
    std::vector<int> selected;
    std::wstring text;
  };
  const Case cases[] = {
      {{1, 4}, handleLine + L"\rState: Visible on desktop\r"},
      {{0}, L"Window: Vantrel copy probe \u03A9mega \u0416\r"},
      {{}, L""},
  };
  for (const Case& c : cases) {
    ::SendMessageW(list_, LB_SETSEL, FALSE, -1);
    for (int index : c.selected)
      ::SendMessageW(list_, LB_SETSEL, TRUE, index);
    // Through the menu item's command, as a click on "&Copy" sends it.
    ::SendMessageW(main_.Hwnd(), WM_COMMAND, MAKEWPARAM(ids::kCopy1, 0), 0);

    const auto pasted = testing::ReadClipboardHere();
    ASSERT_TRUE(pasted.has_value());
    EXPECT_EQ(pasted->unicode, c.text);
  }

  // Another program sees the same text, and gets it as ANSI text when it asks for that.
  ::SendMessageW(list_, LB_SETSEL, FALSE, -1);
  ::SendMessageW(list_, LB_SETSEL, TRUE, 1);
  ::SendMessageW(list_, LB_SETSEL, TRUE, 4);
  ::SendMessageW(main_.Hwnd(), WM_COMMAND, MAKEWPARAM(ids::kCopy1, 0), 0);
  const auto pasted = testing::ReadClipboardFromOtherProcess();
  ASSERT_TRUE(pasted.has_value());
  EXPECT_EQ(pasted->unicode, cases[0].text);
  EXPECT_EQ(pasted->ansi,
            std::string(handleLine.begin(), handleLine.end()) + "\rState: Visible on desktop\r");
}

// Global because a timer procedure without a window has no argument for the caller's data. The
// test clears it before use.
std::vector<std::wstring> menuItemsSeen;

// Reads the items of the open pop-up menu and closes it.
void CALLBACK ReadAndCloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  // #32768 is the class Windows gives its pop-up menu windows.
  HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
  if (!menuWindow)
    return;
  constexpr UINT kGetMenuHandle = 0x01E1;  // MN_GETHMENU
  HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(menuWindow, kGetMenuHandle, 0, 0));
  for (int i = 0; menu && i < ::GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    menuItemsSeen.push_back(text);
  }
  ::EndMenu();
}

TEST_F(DetailsPanelTest, RightClickMenuOffersCopy) {
  main_.tbExpandInfoClick();
  menuItemsSeen.clear();
  // The menu is modal; the timer runs inside its loop.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ReadAndCloseMenu);
  // WM_CONTEXTMENU carries screen coordinates, as GetWindowRect returns them.
  RECT list{};
  ::GetWindowRect(list_, &list);
  ::SendMessageW(list_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_),
                 MAKELPARAM(list.left + 5, list.top + 5));
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(menuItemsSeen, std::vector<std::wstring>{L"&Copy"});
}

}  // namespace
}  // namespace vantrel
