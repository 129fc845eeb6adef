/*
 * Exercises the options dialog as real windows: the tests show it, send or post it the messages
 * that input would cause, then compare controls, places and bound settings. One fixture puts it
 * over a plain owner window with its own SettingsValues; a derived one shows and hides it once so
 * that the controls exist; the last uses the real main window, where OK also writes a file and
 * resets a timer. Modal tests go through RunModal, which hands a list of steps to a timer callback
 * while ShowModal blocks. The callback finds the steps through one global pointer, so only one
 * script can be active at a time.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/control_ids.h"
#include "app/dlgMain.h"
#include "app/forms.h"
#include "platform/ui/colour_button.h"
#include "platform/win32_text.h"
#include "platform/win32_window_manager.h"
#include "settings/dlgOptions.h"
#include "settings/ini_file.h"
#include "win/test_windows.h"

namespace vantrel {
namespace {

using testing::FindControl;
using testing::TestWindow;

// Within one process GetWindowTextW asks the window itself, so this also reads what an edit field
// holds. Text beyond 255 characters is cut, and a failed call leaves the zeroed buffer, giving an
// empty string.
std::wstring TextOf(HWND hwnd) {
  wchar_t text[256] = {};
  ::GetWindowTextW(hwnd, text, 256);
  return text;
}

// A window's rectangle in the client coordinates of another.
RECT RectIn(HWND hwnd, HWND reference) {
  // GetWindowRect gives screen coordinates. Mapping from the null window to the reference turns
  // both corners into its client coordinates, the units in which the expected places are written.
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Steps run one by one from inside the dialog's modal loop, a timer tick apart. A last step closes
// a dialog still open, so a failing test cannot hang.
struct Script {
  std::vector<std::function<void()>> steps;
  // Index of the step the next tick will run.
  size_t next = 0;
};
// A timer callback gets no user data, so the running script is reached through this pointer. It is
// null between runs and never owns the script.
Script* currentScript = nullptr;

// The index moves on before the step is called. A step may block in a message loop of its own, as
// a click that opens the palette does, and a tick arriving there must run the following step, not
// the same one again. Ticks after the last step, or with no script, do nothing.
void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  if (currentScript && currentScript->next < currentScript->steps.size())
    currentScript->steps[currentScript->next++]();
}

// Returns once the dialog has closed. The steps may capture the test's locals by reference,
// because they run only while this call is on the stack.
void RunModal(TfrmOptions& dialog, std::vector<std::function<void()>> steps) {
  Script script{std::move(steps)};
  // Added after the caller's steps, so it comes into play only if none of them closed the dialog.
  // ADD_FAILURE does not leave the function, so Hide still runs and ends the modal loop.
  script.steps.push_back([&dialog] {
    if (dialog.IsVisible()) {
      ADD_FAILURE() << "the dialog was still open after the last step";
      dialog.Hide();
    }
  });
  currentScript = &script;
  // With no window the system ignores the given id and returns a new one, which KillTimer needs.
  // Such a timer is served by any message loop of this thread, so ticks arrive in the dialog's
  // loop and in loops nested within it.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, ScriptTick);
  dialog.ShowModal();
  ::KillTimer(nullptr, timer);
  // The script is a local, so the pointer must not outlive this call. A tick still in the queue
  // after KillTimer then finds null and does nothing.
  currentScript = nullptr;
}

class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT leaves SetUp when the window cannot be made; gtest then skips the test body, which
    // needs the handle.
    ASSERT_TRUE(dialog_.Create(owner_.Hwnd()));
    dialog_.Bind(values_);
  }

  HWND Item(int id) const { return FindControl(dialog_.Hwnd(), id); }
  // Asks the control itself, not the bound settings, so a test can tell whether the two agree.
  bool Checked(int id) const { return ::SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // BM_CLICK makes the button act as if pressed and released, including the notice to its parent.
  // It is sent, so the effects have happened when this returns, unless the click opens something
  // that blocks.
  void Click(int id) const { ::SendMessageW(Item(id), BM_CLICK, 0, 0); }
  ui::ColourButton& ColourButton(int id) const {
    // The cast to a reference throws std::bad_cast if the control with this id is of another
    // class, so a wrong id cannot be used as a colour button.
    return dynamic_cast<ui::ColourButton&>(*ui::Control::FromHwnd(Item(id)));
  }

  // Members are destroyed in reverse order: the dialog goes first, while the settings it is bound
  // to and its owner window still exist.
  TestWindow owner_{{.title = L"Vantrel options owner", .rect = {200, 200, 500, 400}}};
  SettingsValues values_;
  TfrmOptions dialog_;
};

// The dialog makes its controls at its first showing: these tests look at them after one.
class OptionsDialogShownTest : public OptionsDialogTest {
 protected:
  void SetUp() override {
    // The base creates and binds the dialog, which must come before the first showing.
    OptionsDialogTest::SetUp();
    dialog_.Show();
    dialog_.Hide();
  }
};

TEST_F(OptionsDialogTest, ControlsAreMadeAtTheFirstShowing) {
  // Create makes just the bare form: it has no child window until it is shown.
  EXPECT_EQ(::GetWindow(dialog_.Hwnd(), GW_CHILD), nullptr);
  dialog_.Show();
  const HWND tabs = Item(ids::kPcOptions);
  const HWND ok = Item(ids::kBtnOK);
  dialog_.Hide();
  EXPECT_NE(tabs, nullptr);
  EXPECT_NE(ok, nullptr);
  dialog_.Show();  // the second showing keeps the same controls
  EXPECT_EQ(Item(ids::kPcOptions), tabs);
  EXPECT_EQ(Item(ids::kBtnOK), ok);
  dialog_.Hide();
}

TEST_F(OptionsDialogShownTest, FormHasItsCaptionBorderSizeAndFont) {
  EXPECT_EQ(TextOf(dialog_.Hwnd()), L"Vantrel Options");
  const RECT client = dialog_.ClientRect();
  EXPECT_EQ(client.right, 331);
  EXPECT_EQ(client.bottom, 423);
  const LONG_PTR style = ::GetWindowLongPtrW(dialog_.Hwnd(), GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  // Together these three bits are a sizing border and the minimise and maximise boxes; the test
  // fails if even one is set.
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_EQ(::GetWindow(dialog_.Hwnd(), GW_OWNER), owner_.Hwnd());
  EXPECT_FALSE(dialog_.IsVisible());

  LOGFONTW font{};
  const auto handle = reinterpret_cast<HFONT>(::SendMessageW(Item(ids::kBtnOK), WM_GETFONT, 0, 0));
  ASSERT_TRUE(::GetObjectW(handle, sizeof(font), &font));
  EXPECT_EQ(std::wstring(font.lfFaceName), L"Tahoma");
  // A negative height asks for characters 11 units high, without the internal leading that a
  // positive cell height would include.
  EXPECT_EQ(font.lfHeight, -11);
}

TEST_F(OptionsDialogShownTest, PagesGeneralColorsSearchThenLayoutsGeneralShownFirst) {
  const HWND tabs = Item(ids::kPcOptions);
  const RECT place = RectIn(tabs, dialog_.Hwnd());
  // The numbers fit the client width of 331: a margin of 3, the 325 wide tabs and another 3. The
  // tabs end at 3 + 378 = 381, above the button panel, which starts at 420 - 33 = 387.
  EXPECT_EQ(place.left, 3);
  EXPECT_EQ(place.top, 3);
  EXPECT_EQ(place.right - place.left, 325);
  EXPECT_EQ(place.bottom - place.top, 378);

  ASSERT_EQ(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 4);
  const wchar_t* captions[] = {L"General", L"Colors", L"Search", L"Layouts"};
  for (int i = 0; i < 4; ++i) {
    wchar_t text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    ::SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, captions[i]);
  }
  EXPECT_EQ(::SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
  // The style bit is read because the fixture has hidden the dialog again: IsWindowVisible would
  // report false for any page of a hidden parent, while WS_VISIBLE still tells which page is in
  // front.
  EXPECT_TRUE(::GetWindowLongPtrW(Item(ids::kPgGeneral), GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(::GetWindowLongPtrW(Item(ids::kPgColors), GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(::GetWindowLongPtrW(Item(ids::kPgSearch), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(OptionsDialogShownTest, SearchPageHoldsItsOptionsUnticked) {
  const HWND page = Item(ids::kPgSearch);
  const HWND group = Item(ids::kGbSearchOptions);
  ASSERT_TRUE(page && group);
  EXPECT_EQ(::GetParent(group), page);
  EXPECT_EQ(TextOf(group), L" Search Options ");
  const RECT groupPlace = RectIn(group, page);
  EXPECT_EQ(groupPlace.left, 3);
  EXPECT_EQ(groupPlace.top, 3);
  EXPECT_EQ(groupPlace.right - groupPlace.left, 311);
  struct Case {
    int id;
    const wchar_t* text;
    int top;
  };
  // Each box stands 23 below the one before: 24, 47, 70, 93, 116.
  const Case cases[] = {
      {ids::kCbWordsAnyOrder, L"Match words in any order", 24},
      {ids::kCbMatchProgramName, L"Also match the program's name", 47},
      {ids::kCbIgnoreCaseAll, L"Ignore case in every alphabet", 70},
      {ids::kCbBestFirst, L"Best matches first", 93},
      {ids::kCbLettersInOrder, L"Letters in order", 116},
  };
  dialog_.Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const HWND box = Item(c.id);
    ASSERT_TRUE(box);
    // The boxes are children of the page and thus siblings of the group box, though their places
    // are measured from the group's corner.
    EXPECT_EQ(::GetParent(box), page);
    EXPECT_EQ(TextOf(box), c.text);
    const RECT place = RectIn(box, group);
    EXPECT_EQ(place.left, 24);
    EXPECT_EQ(place.top, c.top);
    EXPECT_FALSE(Checked(c.id));
  }
  dialog_.Hide();
}

TEST_F(OptionsDialogShownTest, OkAloneInTheButtonPanel) {
  const HWND panel = Item(ids::kPnButtons);
  const RECT place = RectIn(panel, dialog_.Hwnd());
  EXPECT_EQ(place.left, 3);
  EXPECT_EQ(place.right - place.left, 325);
  EXPECT_EQ(place.bottom - place.top, 33);
  // The panel ends 3 above the bottom of the 423 high client area, the same margin as at the
  // sides.
  EXPECT_EQ(place.bottom, 420);

  const HWND ok = Item(ids::kBtnOK);
  EXPECT_EQ(::GetParent(ok), panel);
  EXPECT_EQ(TextOf(ok), L"&OK");
  const RECT button = RectIn(ok, panel);
  EXPECT_EQ(button.left, 243);
  EXPECT_EQ(button.top, 0);
  EXPECT_EQ(button.right - button.left, 75);
  EXPECT_EQ(button.bottom - button.top, 25);
  EXPECT_EQ(::GetWindow(ok, GW_HWNDNEXT), nullptr);  // no Cancel beside it
  EXPECT_EQ(::GetWindow(ok, GW_HWNDPREV), nullptr);
  // IDOK is the command the Windows dialog manager sends for Enter when there is no default
  // button. An id of its own keeps OK apart from that command, in line with the test that Enter in
  // a field leaves the dialog open.
  EXPECT_NE(::GetDlgCtrlID(ok), IDOK);
}

TEST_F(OptionsDialogShownTest, GroupsStackedWithTheirCaptionsAndHeights) {
  struct Case {
    int id;
    int page;
    const wchar_t* caption;
    int top;
    int height;
  };
  // On the General page each group starts where the previous one ends: 3 + 126 = 129, 129 + 82 =
  // 211, and the last ends at 211 + 124 = 335. List Colors is on another page and starts again at
  // 3.
  const Case cases[] = {
      {ids::kGbStartUp, ids::kPgGeneral, L" Startup ", 3, 126},
      {ids::kGbGlobalHotkeys, ids::kPgGeneral, L" Global Hotkeys ", 129, 82},
      {ids::kGpGeneralListOptions, ids::kPgGeneral, L" General List Options ", 211, 124},
      {ids::kGbListColors, ids::kPgColors, L" List Colors ", 3, 118},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const HWND group = Item(c.id);
    EXPECT_EQ(::GetParent(group), Item(c.page));
    EXPECT_EQ(TextOf(group), c.caption);
    const RECT r = RectIn(group, Item(c.page));
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.right - r.left, 311);
    EXPECT_EQ(r.bottom - r.top, c.height);
  }
  // The page holds the three groups of "General".
  const RECT page = RectIn(Item(ids::kPgGeneral), dialog_.Hwnd());
  EXPECT_GE(page.bottom - page.top, 3 + 126 + 82 + 124);
}

TEST_F(OptionsDialogShownTest, ControlsSitInTheirGroupsWithTheirTexts) {
  struct Case {
    int id;
    int group;
    int x, y, width, height;  // width 0: sized to its text
    const wchar_t* text;
    bool tabStop;
  };
  // A null text skips the text check. In the refresh row the parts join up: the field covers 114
  // to 145, the arrows 145 to 161, and the word after them begins at 167. Labels sit 3 or 4 lower
  // than the control they belong to.
  const Case cases[] = {
      {ids::kCbStartup, ids::kGbStartUp, 24, 24, 153, 17, L"Start with Windows", true},
      {ids::kCbHideMainWin, ids::kGbStartUp, 24, 47, 153, 17, L"Do not show main window", true},
      {ids::kCbShowQSearch, ids::kGbStartUp, 24, 70, 169, 17, L"Show quick search window", true},
      {ids::kCbCheckForUpdates, ids::kGbStartUp, 24, 93, 137, 17, L"Check for updates", true},
      {ids::kHkMain, ids::kGbGlobalHotkeys, 24, 24, 121, 19, nullptr, true},
      {ids::kLbShowHideMain, ids::kGbGlobalHotkeys, 151, 27, 0, 0, L"Show/Hide Vantrel", false},
      {ids::kHkSearch, ids::kGbGlobalHotkeys, 24, 49, 121, 19, nullptr, true},
      {ids::kLbShowHideQSearch, ids::kGbGlobalHotkeys, 151, 52, 0, 0, L"Show/Hide quick search",
       false},
      {ids::kCbHideSystem, ids::kGpGeneralListOptions, 24, 24, 201, 17,
       L"Do not show system windows", true},
      {ids::kCbForceShow, ids::kGpGeneralListOptions, 24, 47, 260, 17,
       L"Force show command for windows", true},
      {ids::kCbAutoRefresh, ids::kGpGeneralListOptions, 24, 70, 217, 17,
       L"Refresh windows list automatically", true},
      {ids::kLbRefreshTime, ids::kGpGeneralListOptions, 40, 93, 0, 0, L"Refresh time: ", false},
      {ids::kERefreshTime, ids::kGpGeneralListOptions, 114, 89, 31, 21, nullptr, true},
      {ids::kUpDownRefreshTime, ids::kGpGeneralListOptions, 145, 89, 16, 21, nullptr, false},
      {ids::kLbSeconds, ids::kGpGeneralListOptions, 167, 93, 0, 0, L"seconds", false},
      {ids::kJvclVisibleWin, ids::kGbListColors, 24, 24, 0, 0, L"Visible Windows", false},
      {ids::kLbVisibleWin, ids::kGbListColors, 80, 28, 0, 0, L"Visible Windows", false},
      {ids::kJvclInVisibleWin, ids::kGbListColors, 24, 51, 0, 0, L"Invisible Windows", false},
      {ids::kLbInvisibleWin, ids::kGbListColors, 80, 55, 0, 0, L"Invisible Windows", false},
      {ids::kJvclSystemWin, ids::kGbListColors, 24, 78, 0, 0, L"System Windows", false},
      {ids::kLbSystemWin, ids::kGbListColors, 80, 82, 0, 0, L"System Windows", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const HWND control = Item(c.id);
    // Ends the test at the first absent control, since the checks below would otherwise work on a
    // null handle.
    ASSERT_NE(control, nullptr);
    const RECT r = RectIn(control, Item(c.group));
    EXPECT_EQ(r.left, c.x);
    EXPECT_EQ(r.top, c.y);
    if (c.width) {
      EXPECT_EQ(r.right - r.left, c.width);
      EXPECT_EQ(r.bottom - r.top, c.height);
    }
    if (c.text) {
      EXPECT_EQ(TextOf(control), c.text);
    }
    // The comparison with 0 turns the masked bit into a bool, so that it can be compared with
    // tabStop.
    EXPECT_EQ((::GetWindowLongPtrW(control, GWL_STYLE) & WS_TABSTOP) != 0, c.tabStop);
  }
  // This box keeps its tab stop style but is disabled, which is why the tab order test goes from
  // the search hotkey straight to kCbForceShow.
  EXPECT_FALSE(::IsWindowEnabled(Item(ids::kCbHideSystem)));
  EXPECT_TRUE(::IsWindowEnabled(Item(ids::kCbForceShow)));
}

TEST_F(OptionsDialogTest, TabGoesFromTheTabsThroughThePageToOk) {
  // GetNextDlgTabItem passes over hidden and disabled controls, so the dialog has to be on screen.
  // The boxes of the other pages are left out for the same reason.
  dialog_.Show();
  const int order[] = {
      ids::kPcOptions,         ids::kCbStartup,    ids::kCbHideMainWin, ids::kCbShowQSearch,
      ids::kCbCheckForUpdates, ids::kHkMain,       ids::kHkSearch,      ids::kCbForceShow,
      ids::kCbAutoRefresh,     ids::kERefreshTime, ids::kBtnOK,         ids::kPcOptions};
  // Checks the 11 neighbouring pairs of the 12 entries. The first id is repeated at the end, so
  // the last pair proves that Tab goes from OK back to the tabs.
  for (size_t i = 0; i + 1 < std::size(order); ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(::GetNextDlgTabItem(dialog_.Hwnd(), Item(order[i]), FALSE), Item(order[i + 1]));
  }
  dialog_.Hide();
}

TEST_F(OptionsDialogTest, EveryOpeningShowsTheLiveValues) {
  // The settings change after Bind, so the dialog can show them only if it reads the bound object
  // at each opening, not a copy taken when bound.
  values_.hideMainWindow = true;
  values_.checkForUpdates = false;
  values_.autoRefresh = false;
  values_.refreshTime = 45;
  values_.showMainHotKey = 24663;                              // Ctrl+Shift+W
  values_.showSearchHotKey = 0x8000 | 0x4000 | 0x2000 | 0x74;  // Alt+Ctrl+Shift+F5
  values_.visColor = 0x00FF00;
  dialog_.Show();
  EXPECT_TRUE(Checked(ids::kCbHideMainWin));
  EXPECT_FALSE(Checked(ids::kCbCheckForUpdates));
  EXPECT_FALSE(Checked(ids::kCbAutoRefresh));
  EXPECT_EQ(TextOf(Item(ids::kERefreshTime)), L"45");
  // The setting and the hotkey control pack modifiers differently. 24663 is 0x6057: 0x4000 for
  // Ctrl, 0x2000 for Shift and key 0x57. The control holds Ctrl as 2 and Shift as 1 in its high
  // byte, hence 0x0357. Alt, 0x8000 in the setting, is 4 there, so the second one reads 0x0774.
  EXPECT_EQ(::SendMessageW(Item(ids::kHkMain), HKM_GETHOTKEY, 0, 0), 0x0357);
  EXPECT_EQ(::SendMessageW(Item(ids::kHkSearch), HKM_GETHOTKEY, 0, 0), 0x0774);
  EXPECT_EQ(ColourButton(ids::kJvclVisibleWin).Colour(), 0x00FF00);
  dialog_.Hide();

  // The second round matters because the controls are not made again: the values must be loaded
  // into existing ones. A hotkey of 0 must empty the control instead of leaving the old
  // combination.
  values_.hideMainWindow = false;
  values_.refreshTime = 7;
  values_.showMainHotKey = 0;
  dialog_.Show();
  EXPECT_FALSE(Checked(ids::kCbHideMainWin));
  EXPECT_EQ(TextOf(Item(ids::kERefreshTime)), L"7");
  EXPECT_EQ(::SendMessageW(Item(ids::kHkMain), HKM_GETHOTKEY, 0, 0), 0);
  dialog_.Hide();
  // Opening and closing changes nothing by itself.
  EXPECT_EQ(values_.refreshTime, 7);
  EXPECT_EQ(values_.showMainHotKey, 0);
}

TEST_F(OptionsDialogTest, ChangesReachTheValuesAtOnce) {
  dialog_.Show();
  struct Case {
    int id;
    // A pointer to member lets one loop pair each box with its setting.
    bool SettingsValues::*value;
  };
  const Case cases[] = {
      {ids::kCbHideMainWin, &SettingsValues::hideMainWindow},
      {ids::kCbShowQSearch, &SettingsValues::showSearch},
      {ids::kCbCheckForUpdates, &SettingsValues::checkForUpdates},
      {ids::kCbForceShow, &SettingsValues::forceShow},
      {ids::kCbAutoRefresh, &SettingsValues::autoRefresh},
      {ids::kCbWordsAnyOrder, &SettingsValues::wordsAnyOrder},
      {ids::kCbMatchProgramName, &SettingsValues::matchProgramName},
      {ids::kCbIgnoreCaseAll, &SettingsValues::ignoreCaseAll},
      {ids::kCbBestFirst, &SettingsValues::bestFirst},
      {ids::kCbLettersInOrder, &SettingsValues::lettersInOrder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The starting state is read, not assumed, so the test holds whatever the defaults are. The
    // expected result is simply its opposite, seen both in the settings and in the box, with OK
    // never pressed.
    const bool before = values_.*c.value;
    Click(c.id);
    EXPECT_EQ(values_.*c.value, !before);
    EXPECT_EQ(Checked(c.id), !before);
  }
  Click(ids::kCbHideSystem);  // disabled: the user cannot change it
  EXPECT_FALSE(values_.hideSystemWindows);

  // A combination taken by the hotkey control, as its change notice tells the dialog.
  const HWND hotkey = Item(ids::kHkSearch);
  ::SendMessageW(hotkey, HKM_SETHOTKEY, 0x0641, 0);  // Ctrl+Alt+A
  ::SendMessageW(::GetParent(hotkey), WM_COMMAND, MAKEWPARAM(ids::kHkSearch, EN_CHANGE),
                 reinterpret_cast<LPARAM>(hotkey));
  // The translation the other way: high byte 6 is Ctrl 2 plus Alt 4, so 0x0641 is stored as
  // 0xC041.
  EXPECT_EQ(values_.showSearchHotKey, 0x4000 | 0x8000 | 0x41);

  ColourButton(ids::kJvclSystemWin).Choose(0x123456);
  EXPECT_EQ(values_.systemColor, 0x123456);
  ColourButton(ids::kJvclInVisibleWin).Choose(0x0000FF);
  EXPECT_EQ(values_.invisColor, 0x0000FF);
  dialog_.Hide();
}

TEST_F(OptionsDialogTest, PaletteChoiceBecomesTheButtonsColour) {
  values_.visColor = kWindowTextColour;
  // Filled by the second step and used by later ones, so the steps capture it by reference. The
  // handle from the first opening is also used for the second, so the test relies on the palette
  // window being kept between openings.
  HWND palette = nullptr;
  // The clicks are posted, not sent: the step returns first, and the message loop running at that
  // moment delivers them.
  const auto click = [](HWND window, int x, int y) {
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  };
  RunModal(dialog_, {[&] {
                       // Returns once the palette has closed; the next steps run meanwhile.
                       ::SendMessageW(Item(ids::kJvclVisibleWin), BM_CLICK, 0, 0);
                     },
                     [&] {
                       palette = ::FindWindowW(L"VantrelColourPalette", nullptr);
                       // Inside a lambda ASSERT leaves only this step; the remaining steps still
                       // run.
                       ASSERT_NE(palette, nullptr);
                       EXPECT_TRUE(::IsWindowVisible(palette));
                       EXPECT_EQ(::GetWindow(palette, GW_OWNER), dialog_.Hwnd());
                       ::PostMessageW(palette, WM_KEYDOWN, VK_ESCAPE, 0);
                     },
                     [&] {
                       EXPECT_FALSE(::IsWindowVisible(palette));  // Escape: no choice
                       EXPECT_EQ(values_.visColor, kWindowTextColour);
                       ::SendMessageW(Item(ids::kJvclVisibleWin), BM_CLICK, 0, 0);
                     },
                     [&] { click(palette, 34, 55); },  // third row, second column: red
                     [&] {
                       EXPECT_FALSE(::IsWindowVisible(palette));
                       // Ends ShowModal, so RunModal returns and the final colour is checked with
                       // both windows closed.
                       dialog_.Hide();
                     }});
  // A COLORREF keeps red in its lowest byte, so 0x0000FF is red, not blue.
  EXPECT_EQ(values_.visColor, 0x0000FF);
  EXPECT_EQ(ColourButton(ids::kJvclVisibleWin).Colour(), 0x0000FF);
}

TEST_F(OptionsDialogTest, RefreshTimeTakesOnlyWholeNumbersInRange) {
  values_.refreshTime = 30;
  dialog_.Show();
  const HWND field = Item(ids::kERefreshTime);
  struct Case {
    const wchar_t* typed;
    int kept;
  };
  // The cases build on each other: a refused entry leaves the value of the case before. 45 is
  // taken, and 200, "abc", 2 and the empty text leave it at 45. 120 and 3 are both taken, so these
  // two ends belong to the range.
  const Case cases[] = {{L"45", 45}, {L"200", 45},  {L"abc", 45}, {L"2", 45},
                        {L"", 45},   {L"120", 120}, {L"3", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ::SetWindowTextW(field, c.typed);
    dialog_.btnOKClick();  // closes; the field's text counts at that moment
    EXPECT_EQ(values_.refreshTime, c.kept);
    // A refused number does not keep the dialog open; it closes like any other.
    EXPECT_FALSE(dialog_.IsVisible());
    // Opening again loads the kept value into the field, so refused text does not carry over into
    // the next case.
    dialog_.Show();
  }
  dialog_.Hide();
}

TEST_F(OptionsDialogTest, ArrowsStepTheRefreshTimeWithinItsRange) {
  // Starting one below the upper end shows the stop: 119 goes to 120, stays there on the next Up,
  // and Down returns to 119. The keys go to the field, not to the arrows beside it.
  values_.refreshTime = 119;
  dialog_.Show();
  const HWND field = Item(ids::kERefreshTime);
  const struct {
    WPARAM key;
    int expected;
  } steps[] = {{VK_UP, 120}, {VK_UP, 120}, {VK_DOWN, 119}};
  for (const auto& step : steps) {
    ::SendMessageW(field, WM_KEYDOWN, step.key, 0);
    ::SendMessageW(field, WM_KEYUP, step.key, 0);
    EXPECT_EQ(values_.refreshTime, step.expected);
    EXPECT_EQ(TextOf(field), std::to_wstring(step.expected));
  }
  // A valid number typed and then stepped steps from the typed number.
  ::SetWindowTextW(field, L"10");
  ::SendMessageW(field, WM_KEYDOWN, VK_UP, 0);
  ::SendMessageW(field, WM_KEYUP, VK_UP, 0);
  // The stored value was 119 before the typing, so a step from it would have given 120. 11 shows
  // that the typed 10 was the starting point.
  EXPECT_EQ(values_.refreshTime, 11);
  dialog_.Hide();
}

TEST_F(OptionsDialogTest, ModalOverItsOwnerUntilClosedAndEscapeDoesNotClose) {
  // The steps record what they see and the checks follow after the loop. Keys are posted, not
  // sent, so that they pass through the modal loop, where a dialog's keyboard handling takes
  // place.
  bool ownerDisabled = false;
  bool openAfterEscapeAndEnter = false;
  bool secondOpenReturned = false;
  values_.forceShow = false;
  RunModal(dialog_, {[&] {
                       ownerDisabled = !::IsWindowEnabled(owner_.Hwnd());
                       ::SetFocus(Item(ids::kCbForceShow));
                       ::PostMessageW(Item(ids::kCbForceShow), WM_KEYDOWN, VK_ESCAPE, 0);
                       ::PostMessageW(Item(ids::kCbForceShow), WM_KEYDOWN, VK_RETURN, 0);
                     },
                     [&] {
                       // Timer messages are delivered only when no posted message is waiting, so
                       // Escape and Enter have been handled by now.
                       openAfterEscapeAndEnter = dialog_.IsVisible();
                       dialog_.ShowModal();  // already open: only brought to the front
                       secondOpenReturned = true;
                     },
                     [&] { ::PostMessageW(dialog_.Hwnd(), WM_CLOSE, 0, 0); }});
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(openAfterEscapeAndEnter);
  EXPECT_TRUE(secondOpenReturned);
  // Enter on a focused check box must not tick it either.
  EXPECT_FALSE(values_.forceShow);
  EXPECT_FALSE(dialog_.IsVisible());
  EXPECT_TRUE(::IsWindow(dialog_.Hwnd()));  // closing only hides
  EXPECT_TRUE(::IsWindowEnabled(owner_.Hwnd()));
}

TEST_F(OptionsDialogTest, EnterPressesOkOnlyWhileOkHasTheFocus) {
  bool openAfterEnterOnField = false;
  RunModal(dialog_, {[&] {
                       ::SetFocus(Item(ids::kERefreshTime));
                       ::PostMessageW(Item(ids::kERefreshTime), WM_KEYDOWN, VK_RETURN, 0);
                     },
                     [&] {
                       // Taken before the focus moves to OK; once the second Enter is handled the
                       // dialog is closed and this could no longer be seen.
                       openAfterEnterOnField = dialog_.IsVisible();
                       ::SetFocus(Item(ids::kBtnOK));
                       ::PostMessageW(Item(ids::kBtnOK), WM_KEYDOWN, VK_RETURN, 0);
                     }});
  EXPECT_TRUE(openAfterEnterOnField);
  EXPECT_FALSE(dialog_.IsVisible());
}

TEST_F(OptionsDialogTest, CentredFirstThenOpensWhereItWasLast) {
  RunModal(dialog_, {[&] { dialog_.Hide(); }});
  // The window still exists after closing, so its last place can be read while it is hidden.
  const RECT first = dialog_.WindowRect();
  MONITORINFO primary{};
  primary.cbSize = sizeof(primary);
  ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
  // rcMonitor is the whole screen, taskbar included, unlike rcWork.
  const int screenWidth = primary.rcMonitor.right - primary.rcMonitor.left;
  const int screenHeight = primary.rcMonitor.bottom - primary.rcMonitor.top;
  // The halves are taken separately, as integers. For a width of 337 on a 1920 screen this gives
  // 960 - 168 = 792, while halving the difference, 1583, would give 791.
  EXPECT_EQ(first.left, screenWidth / 2 - (first.right - first.left) / 2);
  EXPECT_EQ(first.top, screenHeight / 2 - (first.bottom - first.top) / 2);

  ::SetWindowPos(dialog_.Hwnd(), nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RunModal(dialog_, {[&] { dialog_.Hide(); }});
  const RECT second = dialog_.WindowRect();
  // The dialog was moved while hidden; centring again at the second opening would undo that.
  EXPECT_EQ(second.left, 40);
  EXPECT_EQ(second.top, 50);
}

// Ticked at start, before the dialog has ever been shown, the box shows it at the first opening.
TEST_F(OptionsDialogTest, StartupTickFromCodeActsAsAClick) {
  EXPECT_FALSE(dialog_.StartupTicked());
  // No check box exists yet, so the dialog has to remember the tick itself and pass it on when the
  // controls are made.
  dialog_.SetStartupTicked(true);
  EXPECT_TRUE(dialog_.StartupTicked());
  dialog_.Show();
  EXPECT_TRUE(Checked(ids::kCbStartup));
  dialog_.SetStartupTicked(false);
  EXPECT_FALSE(Checked(ids::kCbStartup));
  EXPECT_FALSE(dialog_.StartupTicked());
  Click(ids::kCbStartup);
  EXPECT_TRUE(dialog_.StartupTicked());
  dialog_.Hide();
}

// The dialog over the real main window: OK saves, which writes "options.conf" and sets the
// refresh timer anew; closing without OK leaves both as they were.
class OptionsOverMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::DeleteFileW(path_.c_str());
    // The old settings file is removed first, so the main window starts from its defaults, which
    // the tests below count on.
    ASSERT_TRUE(main_.Create());
    main_.ShowMainWindow();
    ASSERT_TRUE(dialog_.Create(main_.Hwnd()));
    // The dialog edits the main window's own settings object. The actions passed along connect it
    // to the main window, whereas the other fixture binds values alone.
    dialog_.Bind(main_.Settings(), main_.OptionsDialogActions());
    frmMain = &main_;
    frmOptions = &dialog_;
  }
  void TearDown() override {
    // The globals point at members of this fixture, so they are cleared before those members are
    // destroyed.
    frmMain = nullptr;
    frmOptions = nullptr;
    ::DeleteFileW(path_.c_str());
  }
  // KillTimer succeeds only if the timer exists, which makes it a test for one. It also removes
  // the timer, so a second call reports false.
  bool TimerRunning() const { return ::KillTimer(main_.Hwnd(), ids::kTimer1); }
  // Reads the file afresh at each call. If it is missing the text is empty; callers pass -1 as the
  // default, which differs from the values they expect.
  IniFile Saved() const {
    std::ifstream in(path_.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return IniFile::Parse(text.str());
  }

  const std::wstring path_ = ExecutableFolder() + L"options.conf";
  Win32WindowManager windows_;
  // Takes the window manager declared above it, which must be built earlier and destroyed later.
  TfrmMain main_{windows_};
  TfrmOptions dialog_;
};

TEST_F(OptionsOverMainWindowTest, AutoRefreshUntickedStopsTheTimerOnlyThroughOk) {
  ASSERT_TRUE(main_.Settings().autoRefresh);
  HWND box = nullptr;
  RunModal(dialog_, {[&] {
             // The handle is used again in the second run, which works because the dialog keeps
             // its controls between showings.
             box = FindControl(dialog_.Hwnd(), ids::kCbAutoRefresh);
             ::SendMessageW(box, BM_CLICK, 0, 0);
             ::PostMessageW(dialog_.Hwnd(), WM_CLOSE, 0, 0);
           }});
  // The tick reached the settings at once even though OK was not pressed; only the file and the
  // timer wait for OK.
  EXPECT_FALSE(main_.Settings().autoRefresh);
  EXPECT_TRUE(::IsWindowEnabled(main_.Hwnd()));
  EXPECT_EQ(::GetFileAttributesW(path_.c_str()), INVALID_FILE_ATTRIBUTES);  // nothing saved
  EXPECT_TRUE(TimerRunning());  // (and stopped by this look)

  // Puts back the starting point: the setting is on again and the save starts the timer that
  // TimerRunning removed. Without this the later check for a stopped timer would pass whatever OK
  // did.
  main_.Settings().autoRefresh = true;
  main_.SaveSettings(SaveMoment::OptionsOk);
  RunModal(dialog_, {[&] {
             ::SendMessageW(box, BM_CLICK, 0, 0);
             dialog_.btnOKClick();
           }});
  EXPECT_FALSE(main_.Settings().autoRefresh);
  EXPECT_FALSE(TimerRunning());
  EXPECT_EQ(Saved().ReadInteger("General", "AutoRefresh", -1), 0);
}

TEST_F(OptionsOverMainWindowTest, ForceShowTickedThenOkIsWritten) {
  RunModal(dialog_, {[&] {
             ::SendMessageW(FindControl(dialog_.Hwnd(), ids::kCbForceShow), BM_CLICK, 0, 0);
             ::SetWindowTextW(FindControl(dialog_.Hwnd(), ids::kERefreshTime), L"200");
             dialog_.btnOKClick();
           }});
  const IniFile saved = Saved();
  EXPECT_EQ(saved.ReadInteger("General", "ForceShow", -1), 1);
  // 30 is the value the settings started with: OK saved the ticked box but kept the old time.
  EXPECT_EQ(saved.ReadInteger("General", "RefreshTime", -1), 30);  // 200 is not taken
}

TEST_F(OptionsOverMainWindowTest, ViewOptionsOpensTheDialog) {
  bool opened = false;
  // RunModal cannot be used, since here the main window's command opens the dialog. The script is
  // set up by hand, and its single step both notes that the dialog is open and closes it, which
  // lets the sent command return.
  Script script{{[&] {
    opened = dialog_.IsVisible();
    dialog_.Hide();
  }}};
  currentScript = &script;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, ScriptTick);
  ::SendMessageW(main_.Hwnd(), WM_COMMAND, ids::kOptions1, 0);
  ::KillTimer(nullptr, timer);
  currentScript = nullptr;
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace vantrel
