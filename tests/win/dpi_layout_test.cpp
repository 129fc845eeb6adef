// Every window of the program laid out at the screen's DPI: controls inside their parents,
// no overlapping siblings, every text fitting its control, pictures at the scaled size. One
// table of windows; scripts/test.sh runs it at 96, 144 and 192 DPI (the DpiLayout tests).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <cwchar>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "settings/about_picture.h"
#include "app/button_images.h"
#include "platform/ui/control_ids.h"
#include "app/dlgAbout.h"
#include "app/dlgMain.h"
#include "app/forms.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/dpi.h"
#include "platform/win32_text.h"
#include "platform/win32_window_manager.h"
#include "quicksearch/dlgQSearch.h"
#include "quicksearch/dlgQuickList.h"
#include "quicksearch/quick_search_geometry.h"
#include "settings/dlgOptions.h"
#include "settings/updater.h"
#include "win/test_windows.h"

namespace vantrel {
namespace {

using testing::PumpUntil;
using testing::TestWindow;

// Cuts each character down to a char, which is exact for ASCII. The result goes into failure
// messages, not into comparisons.
std::string Narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, 64);
  return name;
}

std::wstring TextOf(HWND hwnd) {
  wchar_t text[256] = {};
  ::GetWindowTextW(hwnd, text, 256);
  return text;
}

// Gives class, id and text, for example Button 7 "Cancel", so that a finding can be traced to one
// control.
std::string NameOf(HWND hwnd) {
  std::ostringstream name;
  name << Narrow(ClassOf(hwnd)) << " " << ::GetDlgCtrlID(hwnd) << " \"" << Narrow(TextOf(hwnd))
       << "\"";
  return name.str();
}

// Maps the window's outer corners from the screen into the client area of the reference, so
// siblings can be compared with each other and with their parent's client rectangle.
RECT RectIn(HWND hwnd, HWND reference) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int Width(const RECT& r) {
  return r.right - r.left;
}
int Height(const RECT& r) {
  return r.bottom - r.top;
}

std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Shared edges count as inside, so a child may fill its parent completely.
bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A text measured in a font, as the control that shows it measures it.
struct Measure {
  SIZE extent{};
  int height = 0;  // the font's cell height
};

// Width and height come from different calls, so that an empty text still has its font's full
// height. A null font stands for the system font, which is what a control without a font of its
// own draws with.
Measure MeasureText(HFONT font, const std::wstring& text) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(SYSTEM_FONT));
  Measure m;
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &m.extent);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  m.height = metrics.tmHeight;
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return m;
}

// The font still belongs to the control, so callers must not delete it.
HFONT FontOf(HWND hwnd) {
  return reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
}

// The text a hotkey control shows for its value: the key names joined by " + ".
std::wstring HotkeyText(HWND hotkey) {
  // The low byte is the virtual key and the high byte holds the modifier flags.
  const auto value = static_cast<WORD>(::SendMessageW(hotkey, HKM_GETHOTKEY, 0, 0));
  auto name = [](UINT vk, bool extended = false) {
    wchar_t text[64] = {};
    // GetKeyNameText expects the scan code in bits 16 to 23, as in the lParam of a key message.
    // The names follow the keyboard layout in use, so the text measured can differ between
    // machines.
    LONG code = static_cast<LONG>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    if (extended)
      code |= 1 << 24;
    ::GetKeyNameTextW(code, text, 64);
    return std::wstring(text);
  };
  std::wstring text;
  // The order is Control, Shift, Alt and then the key, so Control and Alt with W give "Ctrl + Alt
  // + W" on an English layout.
  const BYTE modifiers = HIBYTE(value);
  if (modifiers & HOTKEYF_CONTROL)
    text += name(VK_CONTROL) + L" + ";
  if (modifiers & HOTKEYF_SHIFT)
    text += name(VK_SHIFT) + L" + ";
  if (modifiers & HOTKEYF_ALT)
    text += name(VK_MENU) + L" + ";
  if (LOBYTE(value))
    text += name(LOBYTE(value));
  return text;
}

// The checks of one window at one DPI; each finding names the control.
class LayoutCheck {
 public:
  // One object serves one DPI, so a form moved to another scale needs a new one.
  explicit LayoutCheck(int dpi) : dpi_(dpi) {}

  // Scales a design size, given for 96 DPI, to this check's DPI: 6 becomes 9 at 144 and 12 at 192.
  int S(int design) const { return ui::ScaleForDpi(design, dpi_); }

  // Findings are gathered and not asserted on the spot, so one run reports them together. The
  // caller has to turn Problems into test failures, or they are lost.
  void Fail(HWND hwnd, const std::string& what) { problems_.push_back(NameOf(hwnd) + ": " + what); }
  void Expect(bool ok, HWND hwnd, const std::string& what) {
    if (!ok)
      Fail(hwnd, what);
  }
  const std::vector<std::string>& Problems() const { return problems_; }

  // The window's children, and theirs, one level at a time.
  void Children(HWND parent) {
    // Looks at the child's own WS_VISIBLE style and not at IsWindowVisible, which also needs
    // visible parents. That way a form shown once and hidden again can still be checked, while
    // controls hidden themselves are left out.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)
        children.push_back(child);
    }
    const RECT client = ClientOf(parent);
    for (HWND child : children) {
      const RECT r = RectIn(child, parent);
      Expect(Contains(client, r), child, "lies outside its parent");
    }
    for (size_t i = 0; i < children.size(); ++i) {
      // Starting at i + 1 compares each pair once and no control with itself.
      for (size_t j = i + 1; j < children.size(); ++j) {
        const RECT a = RectIn(children[i], parent);
        const RECT b = RectIn(children[j], parent);
        RECT common{};
        // Rectangles that merely touch have no common area, so neighbours may share an edge.
        if (!::IntersectRect(&common, &a, &b))
          continue;
        // A frame may overlap a sibling that it holds completely, whichever of the two comes
        // first. A sibling crossing the frame's edge is still reported.
        if ((IsFrame(children[i]) && Contains(a, b)) || (IsFrame(children[j]) && Contains(b, a)))
          continue;
        Fail(children[i],
             "overlaps " + NameOf(children[j]) + " (" + Show(a) + " and " + Show(b) + ")");
      }
    }
    // The same checks run one level down, with each child as the parent and its own client area as
    // the bounds. The recursion ends at windows without visible children.
    for (HWND child : children) {
      Text(child);
      Children(child);
    }
  }

 private:
  // A window only the frame of which is drawn over the siblings it holds.
  static bool IsFrame(HWND hwnd) {
    const std::wstring cls = ClassOf(hwnd);
    if (cls == WC_TABCONTROLW)
      return true;
    // Button types are numbers in the low bits and not separate flags, so they are compared after
    // masking.
    return cls == WC_BUTTONW && (::GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
  }

  // The client area a toolbar's buttons and a status bar's text have.
  static RECT ClientOf(HWND hwnd) {
    RECT r{};
    ::GetClientRect(hwnd, &r);
    return r;
  }

  // Picks the rule by window class, since each kind of control uses its space differently. Classes
  // not named here are still covered by the place and overlap checks in Children.
  void Text(HWND hwnd) {
    const std::wstring cls = ClassOf(hwnd);
    const HFONT font = FontOf(hwnd);
    const std::wstring text = TextOf(hwnd);
    const RECT client = ClientOf(hwnd);
    const Measure m = MeasureText(font, text);
    if (cls == WC_BUTTONW) {
      const LONG_PTR type = ::GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK;
      // An owner-drawn button is painted by the program, so the margins assumed below do not apply
      // to it.
      if (type == BS_OWNERDRAW)
        return;
      // The margin is the part of the width that the caption cannot use. At 192 DPI a check box
      // needs 26 + 8 = 34 pixels beside its text.
      int margin = S(6);  // a push button's edges
      if (type == BS_GROUPBOX)
        margin = S(16);  // the frame's corner before the caption and after it
      else if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX)
        margin = S(13) + S(4);  // the box and the gap after it
      Expect(m.extent.cx + margin <= Width(client), hwnd,
             "text " + std::to_string(m.extent.cx) + " + " + std::to_string(margin) +
                 " wider than " + std::to_string(Width(client)));
      // A group box's caption sits on the upper edge of the frame, so the height of the box says
      // nothing about whether it fits.
      if (type != BS_GROUPBOX)
        Expect(m.height <= Height(client), hwnd, "text higher than the control");
    } else if (cls == WC_STATICW) {
      Expect(m.extent.cx <= Width(client), hwnd, "text wider than the label");
      Expect(m.height <= Height(client), hwnd, "text higher than the label");
    } else if (cls == WC_EDITW) {
      // A text wider than the field is accepted here, since an edit control can scroll sideways. A
      // cut in height cannot be scrolled away.
      Expect(m.height <= Height(client), hwnd,
             "text height " + std::to_string(m.height) + " over " + std::to_string(Height(client)));
      // Applies to fields that are neither multi-line nor scroll sideways. The refresh time field
      // is named by id, so it is checked whatever its style.
      if (!(::GetWindowLongPtrW(hwnd, GWL_STYLE) & (ES_MULTILINE | ES_AUTOHSCROLL)) ||
          ::GetDlgCtrlID(hwnd) == ids::kERefreshTime) {
        // A field for a number shows its widest value whole.
        Expect(MeasureText(font, L"120").extent.cx + S(4) <= Width(client), hwnd,
               "a number of three digits does not fit");
      }
    } else if (cls == HOTKEY_CLASSW) {
      // The keys are rebuilt from the control's value and measured in its own font, since the
      // combination shown is not read from the window text.
      const Measure keys = MeasureText(font, HotkeyText(hwnd));
      Expect(keys.extent.cx + S(4) <= Width(client), hwnd,
             "\"" + Narrow(HotkeyText(hwnd)) + "\" wider than the field");
      Expect(keys.height <= Height(client), hwnd, "keys higher than the field");
    } else if (cls == WC_TREEVIEWW) {
      // The height is the font's cell height and does not depend on the letters measured, so any
      // short sample would do.
      const int item = TreeView_GetItemHeight(hwnd);
      Expect(MeasureText(font, L"Ag").height <= item, hwnd, "row lower than its text");
    } else if (cls == WC_LISTBOXW) {
      const auto item = static_cast<int>(::SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0));
      Expect(MeasureText(font, L"Ag").height <= item, hwnd,
             "line height " + std::to_string(item) + " lower than its text");
    } else if (cls == WC_COMBOBOXW) {
      const auto count = static_cast<int>(::SendMessageW(hwnd, CB_GETCOUNT, 0, 0));
      // The drop-down arrow takes the width of a vertical scroll bar at this DPI, so the room for
      // text is smaller by that much.
      const int arrow = ui::SystemMetric(SM_CXVSCROLL, dpi_);
      for (int i = 0; i < count; ++i) {
        wchar_t item[128] = {};
        ::SendMessageW(hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        // Each choice is measured, not just the selected one, so a long entry is found without
        // selecting it.
        Expect(MeasureText(font, item).extent.cx + arrow + S(6) <= Width(client), hwnd,
               "choice \"" + Narrow(item) + "\" wider than the box");
      }
      // Index -1 asks for the height of the closed box's field. The rows of the drop-down list
      // have a height of their own.
      const auto field = static_cast<int>(::SendMessageW(hwnd, CB_GETITEMHEIGHT, -1, 0));
      Expect(MeasureText(font, L"Ag").height <= field, hwnd, "field lower than its text");
    } else if (cls == TOOLBARCLASSNAMEW) {
      const auto count = static_cast<int>(::SendMessageW(hwnd, TB_BUTTONCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        RECT item{};
        ::SendMessageW(hwnd, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
        // Buttons pushed past the edge by a bar that is too narrow are found here. They have no
        // windows of their own, so Children cannot see them.
        Expect(Contains(client, item), hwnd, "button " + std::to_string(i) + " cut off");
      }
    } else if (cls == STATUSCLASSNAMEW) {
      wchar_t status[256] = {};
      ::SendMessageW(hwnd, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(status));
      const Measure panel = MeasureText(font, status);
      RECT part{};
      ::SendMessageW(hwnd, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
      // A strip as wide as a scroll bar at this DPI is not counted as room for the text.
      Expect(panel.extent.cx <= Width(part) - ui::SystemMetric(SM_CXVSCROLL, dpi_), hwnd,
             "\"" + Narrow(status) + "\" wider than the bar");
      Expect(panel.height <= Height(part), hwnd, "text higher than the bar");
    }
  }

  int dpi_;
  std::vector<std::string> problems_;
};

SIZE BitmapSize(HBITMAP bitmap) {
  // Zeroed first, so if there is no bitmap to describe, the size is 0 x 0 and the comparison fails
  // with a readable message.
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof(info), &info);
  return SIZE{info.bmWidth, info.bmHeight};
}

SIZE ImageSize(HIMAGELIST list) {
  int width = 0, height = 0;
  ::ImageList_GetIconSize(list, &width, &height);
  return SIZE{width, height};
}

// The match is exact, with no tolerance for rounding: a design size of 292 x 479 has to be 584 x
// 958 at 192 DPI. Width and height are scaled separately, as single values.
void ExpectSize(LayoutCheck& check, HWND hwnd, const char* what, SIZE actual, int designWidth,
                int designHeight) {
  check.Expect(actual.cx == check.S(designWidth) && actual.cy == check.S(designHeight), hwnd,
               std::string(what) + " is " + std::to_string(actual.cx) + " x " +
                   std::to_string(actual.cy) + ", not " + std::to_string(designWidth) + " x " +
                   std::to_string(designHeight) + " scaled");
}

// Every form of the program, made as the program makes them.
// The DPI a run was started for (VANTREL_EXPECT_DPI), so that a prefix whose scale was never
// set cannot pass the 150 % and 200 % runs at 96 DPI; nothing when the variable is not set.
std::optional<int> ExpectedDpi() {
  wchar_t text[16] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"VANTREL_EXPECT_DPI", text, 16);
  // Zero means that the variable is unset or empty. A result of 16 or more is the size the value
  // would need, and the buffer then holds nothing usable.
  if (length == 0 || length >= 16)
    return std::nullopt;
  // Text that is not a number becomes 0, which matches no real DPI, so a mistyped variable fails
  // the run and is not ignored.
  return static_cast<int>(std::wcstol(text, nullptr, 10));
}

// Holds one of each form and publishes five of them through the global pointers for as long as a
// test runs. The tests share no state through the fixture, as each gets a new one.
class DpiLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto expected = ExpectedDpi()) {
      HDC screen = ::GetDC(nullptr);
      const int logPixels = ::GetDeviceCaps(screen, LOGPIXELSX);
      ::ReleaseDC(nullptr, screen);
      // The program's own DPI and the one the screen reports are compared separately, so a failure
      // shows which of them did not follow the setting.
      ASSERT_EQ(ui::SystemDpi(), *expected) << "the system reports another DPI than this run's";
      ASSERT_EQ(logPixels, *expected) << "the screen reports another DPI than this run's";
    }
    frmMain = &main_;
    frmAbout = &about_;
    frmOptions = &options_;
    frmQSearch = &search_;
    frmQuickList = &list_;
    // The main window comes first, because its handle is the owner passed to the about box, the
    // options dialog and the updater.
    ASSERT_TRUE(main_.Create());
    // Kept before the first showing, which applies stored or default sizes. After that the size
    // made by Create can no longer be read.
    mainClient_ = main_.ClientRect();
    ASSERT_TRUE(about_.Create(main_.Hwnd()));
    ASSERT_TRUE(options_.Create(main_.Hwnd()));
    options_.Bind(main_.Settings(), main_.OptionsDialogActions());
    ASSERT_TRUE(search_.Create(nullptr));
    ASSERT_TRUE(list_.Create(nullptr));
    // The search box is given the list form here, after both have been created.
    search_.Bind(main_.Controller(), list_);
    ASSERT_TRUE(updater_.Create(main_.Hwnd()));
  }
  // Clears the globals before the members are destroyed, so none of them points to a form that is
  // gone.
  void TearDown() override {
    frmMain = nullptr;
    frmAbout = nullptr;
    frmOptions = nullptr;
    frmQSearch = nullptr;
    frmQuickList = nullptr;
  }

  HWND Item(HWND root, int id) const { return testing::FindControl(root, id); }

  // Showing a form once is enough to have it make its controls. They keep their own visible style
  // after the form is hidden, which is what LayoutCheck goes by.
  static void OpenOnce(const ui::Form& form) {
    form.Show();
    form.Hide();
  }

  void ShowMainWithDetails() {
    main_.ShowMainWindow();
    ASSERT_TRUE(PumpUntil([&] { return main_.IsVisible(); }));
    // The command toggles, so it is sent just when the panel is closed. Sent blindly, it would
    // close a panel that was already open.
    if (!main_.WinInfoOpen())
      main_.tbExpandInfoClick();
    ASSERT_TRUE(main_.WinInfoOpen());
  }

  // Pass false for sizesAtCreation after a DPI change: the saved client size belongs to the DPI
  // the window was created at and would not match the new scale.
  void CheckMain(LayoutCheck& check, bool sizesAtCreation) {
    const HWND hwnd = main_.Hwnd();
    if (sizesAtCreation) {
      ExpectSize(check, hwnd, "client", SIZE{mainClient_.right, mainClient_.bottom}, 292, 479);
    }
    // The structure starts zeroed and is sent straight to the window, so the minimum read is what
    // its own handler filled in.
    MINMAXINFO limits{};
    ::SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    check.Expect(limits.ptMinTrackSize.x == check.S(300), hwnd, "minimum width not 300 scaled");
    const HWND toolbar = Item(hwnd, ids::kTbMain);
    ExpectSize(
        check, toolbar, "button pictures",
        ImageSize(reinterpret_cast<HIMAGELIST>(::SendMessageW(toolbar, TB_GETIMAGELIST, 0, 0))),
        kButtonImageSize, kButtonImageSize);
    const HWND tree = Item(hwnd, ids::kTvWindows);
    check.Expect(TreeView_GetItemHeight(tree) == check.S(20), tree, "rows not 20 high scaled");
    // Window icons follow the system's small-icon size for the DPI, while the button pictures
    // above follow a design size of the program.
    const int icon = ui::SmallIconSize(main_.Dpi());
    const SIZE icons = ImageSize(TreeView_GetImageList(tree, TVSIL_NORMAL));
    check.Expect(icons.cx == icon && icons.cy == icon, tree, "window icons not small-icon size");
    const HWND lines = Item(hwnd, ids::kLWinInfo);
    check.Expect(::SendMessageW(lines, LB_GETITEMHEIGHT, 0, 0) == check.S(kDetailsItemHeight),
                 lines, "line height not 13 scaled");
    // Comes last, after the window's own sizes, and walks the controls with the panel open if the
    // caller opened it.
    check.Children(hwnd);
  }

  // Every page of the dialog in turn, as its tabs show them.
  void CheckOptions(LayoutCheck& check, bool sizesAtCreation) {
    const HWND hwnd = options_.Hwnd();
    if (sizesAtCreation) {
      const RECT client = options_.ClientRect();
      ExpectSize(check, hwnd, "client", SIZE{client.right, client.bottom}, 331, 423);
    }
    // The cast gives null when the id belongs to another kind of control, and the assertion then
    // leaves the function before tabs is used.
    auto* tabs = dynamic_cast<ui::TabControl*>(ui::Control::FromHwnd(Item(hwnd, ids::kPcOptions)));
    ASSERT_NE(tabs, nullptr);
    const auto pages = static_cast<int>(::SendMessageW(tabs->Hwnd(), TCM_GETITEMCOUNT, 0, 0));
    // A dialog with fewer pages would make the loop below pass while checking too little.
    ASSERT_GE(pages, 2);
    for (int page = 0; page < pages; ++page) {
      // Selecting comes before each walk, because Children skips controls that are hidden, such as
      // those of a page not on show.
      tabs->Select(page);
      check.Children(hwnd);
    }
    // Leaves the dialog on its first page, where the start-up check box is looked up later.
    tabs->Select(0);
  }

  // Members are destroyed in reverse order, so the forms owned by the main window go before main_,
  // and main_ goes before the window manager it was built with.
  Win32WindowManager windows_;
  TfrmMain main_{windows_};
  TfrmAbout about_;
  TfrmOptions options_;
  TfrmQSearch search_;
  TfrmQuickList list_;
  TfrmUpdater updater_;
  RECT mainClient_{};
  // The window that the quick search case looks for. Its long title also gives the list a row with
  // a lot of text.
  TestWindow listed_{{.title = L"vdpi-listed window with a title of some length"}};
};

TEST_F(DpiLayout, EveryWindowFitsItsTextsAndPicturesAtTheScreensScale) {
  // The scale comes from the system and not from the test, so the same table serves each DPI the
  // run is started at.
  const int dpi = ui::SystemDpi();
  SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
  // The cases run in table order on the same forms, so a later one finds the main window as an
  // earlier one left it. Each gets a LayoutCheck of its own.
  struct Case {
    const char* window;
    std::function<void(LayoutCheck&)> check;
  };
  const Case cases[] = {
      {"main window with details panel, tool bars and status bar",
       [&](LayoutCheck& check) {
         // The panel is opened first, so its lines are part of the layout that is checked.
         ShowMainWithDetails();
         CheckMain(check, true);
       }},
      {"options dialog, every page",
       [&](LayoutCheck& check) {
         OpenOnce(options_);  // its controls are made at its first showing
         CheckOptions(check, true);
       }},
      {"quick search box and list",
       [&](LayoutCheck& check) {
         ShowMainWithDetails();
         // The title searched for has to be in the main window's tree, so the widest listing is
         // chosen before the search starts.
         main_.AllVisible1Click(kListAll);
         search_.ShowOrFront();
         ASSERT_TRUE(PumpUntil([&] { return search_.IsVisible(); }));
         search_.SearchField().SetText(L"vdpi-listed");
         // The list appears in answer to the text just set, so messages are pumped until it does.
         // Measuring earlier could read a window that is not laid out yet.
         ASSERT_TRUE(PumpUntil([&] { return list_.IsVisible(); }));
         const HWND box = search_.Hwnd();
         const RECT frame = search_.WindowRect();
         ExpectSize(check, box, "box", SIZE{Width(frame), Height(frame)}, 240, 65);
         ExpectSize(check, box, "background", BitmapSize(search_.Art().background.Get()), 240, 65);
         ExpectSize(check, box, "go picture", BitmapSize(search_.Art().goNormal.Get()), 21, 21);
         ExpectSize(check, box, "close picture", BitmapSize(search_.Art().close.Get()), 19, 19);
         const RECT client = search_.ClientRect();
         const RECT caption = search_.CaptionBounds();
         const RECT close = search_.PictureBounds(false);
         const RECT go = search_.PictureBounds(true);
         // IntersectRect needs somewhere to put its result. The checks below use just the return
         // value.
         RECT common{};
         check.Expect(Contains(client, caption), box, "caption outside the box");
         check.Expect(!::IntersectRect(&common, &caption, &close), box, "caption under the cross");
         check.Expect(Contains(client, go) && Contains(client, close), box,
                      "pictures outside the box");
         // Mapped into the box's client area, where the picture and caption bounds are also given.
         const RECT field = RectIn(search_.SearchField().Hwnd(), box);
         check.Expect(!::IntersectRect(&common, &field, &go), box, "field under the go picture");
         check.Children(box);

         const HWND listHwnd = list_.Hwnd();
         const RECT listFrame = list_.WindowRect();
         check.Expect(Width(listFrame) == check.S(kQuickListWidth), listHwnd,
                      "list not 359 wide scaled");
         // The row count comes from the main window's tree, which the list height depends on. One
         // row gives 20 + 26 = 46, or 92 at 192 DPI, and ten rows give 226. The sum is scaled as a
         // whole, not row by row.
         check.Expect(Height(listFrame) == check.S(QuickListHeight(main_.WindowTree().Count())),
                      listHwnd, "list height not the 20 W + 26 rule scaled");
         check.Expect(TreeView_GetItemHeight(list_.Tree().Hwnd()) == check.S(20), listHwnd,
                      "rows not 20 high scaled");
         check.Children(listHwnd);
       }},
      {"about box",
       [&](LayoutCheck& check) {
         const RECT frame = about_.WindowRect();
         ExpectSize(check, about_.Hwnd(), "window", SIZE{Width(frame), Height(frame)}, kAboutWidth,
                    kAboutHeight);
         // The same two constants are used for window and picture, so the picture has to cover the
         // window exactly.
         ExpectSize(check, about_.Hwnd(), "picture", BitmapSize(about_.Picture()), kAboutWidth,
                    kAboutHeight);
       }},
      {"update window",
       [&](LayoutCheck& check) {
         OpenOnce(updater_);  // the news area is made at the first showing
         updater_.AbandonDownloads();
         const HWND hwnd = updater_.Hwnd();
         const RECT frame = updater_.WindowRect();
         ExpectSize(check, hwnd, "window", SIZE{Width(frame), Height(frame)}, kAboutWidth,
                    kAboutHeight);
         const RECT client = updater_.ClientRect();
         // The captions are written out again here, so changing one in the window means changing
         // it in this table as well.
         const struct {
           int id;
           const wchar_t* caption;
         } links[] = {{ids::kUpdaterLabel1, L"Download Updates"}, {ids::kUpdaterLabel2, L"Cancel"}};
         for (const auto& link : links) {
           const RECT bounds = updater_.LinkBounds(link.id);
           // Measured in the font the window reports for its links, since the bounds have to hold
           // the text as it is drawn with that font.
           const Measure m = MeasureText(updater_.LinkFont(), link.caption);
           check.Expect(Contains(client, bounds), hwnd, "link outside the window");
           check.Expect(m.extent.cx <= Width(bounds), hwnd,
                        Narrow(link.caption) + " wider than its place");
         }
         check.Children(hwnd);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    LayoutCheck check(dpi);
    // A failed assertion inside a case leaves just that case's function. The problems gathered up
    // to then are still reported below.
    c.check(check);
    for (const std::string& problem : check.Problems())
      ADD_FAILURE() << problem;
  }
}

// Places and sizes in the settings file are the screen's pixels: a file written at 96 DPI with
// the smallest window opens no smaller than the minimum scaled for this screen, and a file
// without them opens the design size scaled.
TEST_F(DpiLayout, StoredSizesNeverGoBelowTheScaledMinimum) {
  const std::wstring path = ExecutableFolder() + L"options.conf";
  // The stored size is the smallest window at 96 DPI with the details panel closed, 300 x 224.
  const std::string file =
      "[General]\nCheckForUpdates=0\n[User]\nAdditionalInfo=0\n"
      "[Position]\nMainX=100\nMainY=80\nMainWidth=300\nMainHeight=224\n";
  { std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc) << file; }
  // The file is written after SetUp has created the window, so it is the showing that has to read
  // it. The stream is closed by then, as its block has ended.
  main_.ShowMainWindow();
  ASSERT_TRUE(PumpUntil([&] { return main_.IsVisible(); }));
  ::DeleteFileW(path.c_str());
  const RECT frame = main_.WindowRect();
  const int dpi = main_.Dpi();
  // The stored place is taken as it is, while the size is raised to the scaled minimum: at 144 DPI
  // the window stays at 100, 80 but opens 450 x 336.
  EXPECT_EQ(frame.left, 100);
  EXPECT_EQ(frame.top, 80);
  EXPECT_EQ(Width(frame), ui::ScaleForDpi(300, dpi));
  EXPECT_EQ(Height(frame), ui::ScaleForDpi(224, dpi));
}

TEST_F(DpiLayout, NoStoredSizeOpensTheDefaultSizeScaled) {
  // The same settings file as in the test above, this time without a position section, so nothing
  // stored can stand in for the defaults.
  const std::wstring path = ExecutableFolder() + L"options.conf";
  {
    std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc)
        << "[General]\nCheckForUpdates=0\n[User]\nAdditionalInfo=0\n";
  }
  main_.ShowMainWindow();
  ASSERT_TRUE(PumpUntil([&] { return main_.IsVisible(); }));
  ::DeleteFileW(path.c_str());
  // The default outer size, 304 x 416.
  const RECT frame = main_.WindowRect();
  // At 144 DPI this is 456 x 624, and at 192 DPI 608 x 832.
  EXPECT_EQ(Width(frame), ui::ScaleForDpi(304, main_.Dpi()));
  EXPECT_EQ(Height(frame), ui::ScaleForDpi(416, main_.Dpi()));
  // Nor a stored place: the default corner's left edge, and, scaled, the window moved up just
  // enough to stand whole on the screen (the work area may shrink under Wine's task bar a
  // moment after the tray icon comes, so the screen's edge is the bound checked here).
  EXPECT_EQ(frame.left, ::GetSystemMetrics(SM_CXVIRTUALSCREEN) / 2);
  EXPECT_GE(frame.top, 0);
  EXPECT_LE(frame.bottom, ::GetSystemMetrics(SM_CYSCREEN));
  EXPECT_LE(frame.right, ::GetSystemMetrics(SM_CXSCREEN));
}

// Moving to a monitor of another scale: the DPI comes from the message, and fonts, pictures
// and layout follow it.
TEST_F(DpiLayout, FormsFollowWmDpiChanged) {
  const int from = ui::SystemDpi();
  // Picks a DPI that differs from the current one, so that the message is a real change: 144 goes
  // to 192 and anything else goes to 144.
  const int to = from == 144 ? 192 : 144;
  // Stands in for Windows, which sends the new DPI in both halves of wParam and a suggested window
  // rectangle in lParam.
  auto sendDpi = [](ui::Form& form, int dpi) {
    const RECT frame = form.WindowRect();
    const RECT client = form.ClientRect();
    // The frame as it is, around the client area scaled to the new DPI.
    RECT suggested = frame;
    // The frame's thickness is kept and just the client area grows. A window 308 wide around a
    // client of 292 going from 96 to 144 DPI becomes 308 - 292 + 438 = 454. The form's own DPI is
    // read before the message changes it.
    suggested.right =
        frame.left + Width(frame) - client.right + ui::RescaleForDpi(client.right, form.Dpi(), dpi);
    suggested.bottom = frame.top + Height(frame) - client.bottom +
                       ui::RescaleForDpi(client.bottom, form.Dpi(), dpi);
    ::SendMessageW(form.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
  };
  ShowMainWithDetails();
  sendDpi(main_, to);
  sendDpi(options_, to);
  EXPECT_EQ(main_.Dpi(), to);
  EXPECT_EQ(options_.Dpi(), to);
  {
    SCOPED_TRACE("main window at " + std::to_string(to));
    LayoutCheck check(to);
    // False, because the client size saved in SetUp was made at the earlier DPI.
    CheckMain(check, false);
    for (const std::string& problem : check.Problems())
      ADD_FAILURE() << problem;
  }
  {
    SCOPED_TRACE("options dialog at " + std::to_string(to));
    // Moved before its first showing, it makes its controls at the DPI it has then.
    OpenOnce(options_);
    LayoutCheck check(to);
    CheckOptions(check, false);
    const HWND startup = Item(options_.Hwnd(), ids::kCbStartup);
    // "Start with Windows": 24 into its group, which stands 3 into the page; 153 wide.
    EXPECT_EQ(Width(RectIn(startup, options_.Hwnd())), ui::Scaler(to)({27, 0, 153, 17}).width);
    // The font height is checked apart from the layout, as a control could be widened and still
    // keep its old font.
    LOGFONTW font{};
    ::GetObjectW(FontOf(startup), sizeof(font), &font);
    // Eight points in pixels, negative because it is a character height and not a cell height: -16
    // at 144 DPI and -21 at 192.
    EXPECT_EQ(font.lfHeight, -::MulDiv(8, to, 72));
    for (const std::string& problem : check.Problems())
      ADD_FAILURE() << problem;
  }
  // On the way back the options dialog already has its controls, so this covers rescaling existing
  // ones, where the first move covered making them at the new DPI.
  sendDpi(main_, from);
  sendDpi(options_, from);
  EXPECT_EQ(main_.Dpi(), from);
  const HWND startup = Item(options_.Hwnd(), ids::kCbStartup);
  // The width has to be what a form made at this DPI would have, so no rounding error may remain
  // from the round trip.
  EXPECT_EQ(Width(RectIn(startup, options_.Hwnd())), ui::Scaler(from)({27, 0, 153, 17}).width);
}

// Counts, at every message a control gets, whether the image list it holds was already
// destroyed: a control must never be left with a dead list, not even between two calls.
LRESULT CALLBACK CountDeadImageList(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR /*id*/, DWORD_PTR data) {
  const bool tree = ClassOf(hwnd) == WC_TREEVIEWW;
  // Asks through DefSubclassProc, which goes past this procedure. SendMessage would enter it again
  // for the query, and again for the query inside that, without end.
  const auto held =
      reinterpret_cast<HIMAGELIST>(tree ? ::DefSubclassProc(hwnd, TVM_GETIMAGELIST, TVSIL_NORMAL, 0)
                                        : ::DefSubclassProc(hwnd, TB_GETIMAGELIST, 0, 0));
  int width = 0;
  int height = 0;
  // A control with no list is fine. A handle whose size cannot be read counts as destroyed, and
  // data points to the test's counter.
  if (held && !::ImageList_GetIconSize(held, &width, &height))
    ++*reinterpret_cast<int*>(data);
  // The message is passed on after the check, so what is counted is the state left by whatever ran
  // before it.
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// Wine reuses a freed list's memory as it was, so a destroyed list still looks alive unless its
// heap checking fills freed blocks: scripts/test.sh runs this test with WINEDEBUG=warn+heap.
bool FreedMemoryIsFilled() {
  // Wine exports this function from its ntdll and Windows does not, so finding it tells the two
  // apart.
  if (!::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
    return true;  // Windows: the check is run as it is
  wchar_t debug[256] = {};
  ::GetEnvironmentVariableW(L"WINEDEBUG", debug, 256);
  // Looks for the word anywhere in the value, since WINEDEBUG can list several channels.
  return std::wstring(debug).find(L"heap") != std::wstring::npos;
}

TEST_F(DpiLayout, ImageListsOutliveTheirControlsUseThroughDpiChanges) {
  if (!FreedMemoryIsFilled())
    GTEST_SKIP() << "under Wine a destroyed image list shows only with WINEDEBUG=warn+heap";
  ShowMainWithDetails();
  // The subclass procedures write to this local through a pointer, so they have to be removed
  // before the test returns.
  int dead = 0;
  const HWND controls[] = {Item(main_.Hwnd(), ids::kTvWindows), Item(main_.Hwnd(), ids::kTbMain),
                           Item(main_.Hwnd(), ids::kTbActions)};
  for (HWND control : controls) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(
        ::SetWindowSubclass(control, CountDeadImageList, 1, reinterpret_cast<DWORD_PTR>(&dead)));
  }
  const int from = main_.Dpi();
  // Goes up twice, down to 96 and back to the start. When the run itself is at 96 DPI, the last
  // step repeats the current DPI, which has to be harmless too.
  for (const int dpi : {144, 192, 96, from}) {
    // The window's present rectangle is suggested unchanged, because this test is about the image
    // lists and not the size.
    RECT suggested = main_.WindowRect();
    ::SendMessageW(main_.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(main_.Dpi(), dpi);
    EXPECT_EQ(dead, 0) << "a control held a destroyed image list on the way to " << dpi << " DPI";
    // Checks the heap's own structures after each change, so damage done there shows at the step
    // that caused it.
    EXPECT_TRUE(::HeapValidate(::GetProcessHeap(), 0, nullptr));
  }
  // The controls outlive this function and still get messages while the fixture is destroyed, when
  // the counter no longer exists.
  for (HWND control : controls)
    ::RemoveWindowSubclass(control, CountDeadImageList, 1);
}

}  // namespace
}  // namespace vantrel
