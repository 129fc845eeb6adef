#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dlgMain.h"
#include "platform/ui/appearance.h"
#include "platform/ui/controls.h"
#include "platform/ui/dark_controls.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/wnd.h"
#include "platform/win32_handles.h"
#include "platform/win32_system_theme.h"
#include "platform/win32_window_manager.h"
#include "quicksearch/dlgQSearch.h"
#include "settings/dlgOptions.h"

namespace vantrel {
namespace {

using ui::Appearance;

// Puts the theme in force for one test and light again after it, for the tests that follow.
class ThemeScope {
 public:
  explicit ThemeScope(Theme theme) { Appearance::Instance().Apply(theme); }
  ~ThemeScope() { Appearance::Instance().Apply(Theme::Light); }
  ThemeScope(const ThemeScope&) = delete;
  ThemeScope& operator=(const ThemeScope&) = delete;
};

// A form with a control of every class the forms are made of, each with a text to draw.
class SamplerForm final : public ui::Form {
 public:
  bool Create() {
    CreateArgs args;
    args.className = L"VantrelTestThemeSampler";
    args.caption = L"Vantrel theme sampler";
    args.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    args.x = 40;
    args.y = 40;
    args.width = 600;
    args.height = 420;
    args.clientSize = true;
    if (!CreateForm(args))
      return false;
    const HWND self = Hwnd();
    push.Create(self, 101, L"Push me", {10, 10, 90, 25});
    check.Create(self, 102, L"Tick box", {10, 45, 120, 17});
    check.SetChecked(true);
    radio.Create(self, 103, L"Choice", {10, 70, 120, 17}, true);
    radio.SetChecked(true);
    group.Create(self, 104, L" Group ", {140, 10, 200, 100});
    label.Create(self, 105, L"A label of text", 10, 100);
    edit.Create(self, 106);
    edit.PlaceScaled({10, 125, 150, 21});
    edit.SetText(L"Typed text");
    list.Create(self, 107, WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY);
    list.PlaceScaled({10, 155, 150, 60});
    for (const wchar_t* line : {L"First line", L"Second line", L"Third line"})
      list.AddItem(line);
    combo.Create(self, 108, 150, 120);
    combo.PlaceScaled({180, 125, 150, 120});
    combo.AddItem(L"Chosen item");
    combo.SetSelectedIndex(0);
    tree.Create(self, 109, WS_VISIBLE | TVS_FULLROWSELECT);
    tree.PlaceScaled({350, 10, 230, 100});
    for (const wchar_t* row : {L"Tree row one", L"Tree row two"})
      tree.Add(nullptr, row);
    listView_ = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 350, 120, 230, 100,
        self, reinterpret_cast<HMENU>(110), ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(listView_, WM_SETFONT, reinterpret_cast<WPARAM>(ui::FormFont(96)), TRUE);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 200;
    column.pszText = const_cast<wchar_t*>(L"Column head");
    ListView_InsertColumn(listView_, 0, &column);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"List view item");
    ListView_InsertItem(listView_, &item);
    status.Create(self, 111);
    status.SetPanelText(L"Status text");
    tabs.Create(self, 112, {180, 230, 250, 60});
    tabPage_.Create(self, 116);
    tabs.AddPage(L"First", tabPage_);
    spinField.Create(self, 113);
    spinField.PlaceScaled({10, 230, 40, 21});
    spin.Create(self, 114, spinField, {50, 230, 16, 21}, 1, 10);
    hotKey.Create(self, 115, {10, 270, 150, 19});
    hotKey.SetValue(static_cast<std::uint16_t>(MAKEWORD('W', HOTKEYF_CONTROL | HOTKEYF_SHIFT)));
    return true;
  }

  ui::PushButton push;
  ui::CheckBox check;
  ui::RadioButton radio;
  ui::GroupBox group;
  ui::Label label;
  ui::Edit edit;
  ui::ListBox list;
  ui::ComboBox combo;
  ui::TreeView tree;
  ui::StatusBar status;
  ui::TabControl tabs;
  ui::Edit spinField;
  ui::UpDown spin;
  ui::HotKeyEdit hotKey;
  HWND ListView() const { return listView_; }

 private:
  HWND listView_ = nullptr;
  ui::Panel tabPage_;
};

// How a control draws itself: the shares of dark and of light pixels of its client area, over
// what its parent would show through it.
struct Drawn {
  double dark = 0;
  double light = 0;
  int lightPixels = 0;
};

Drawn Draw(HWND control) {
  RECT client{};
  ::GetClientRect(control, &client);
  HDC screen = ::GetDC(control);
  HDC memory = ::CreateCompatibleDC(screen);
  UniqueGdi<HBITMAP> bitmap(::CreateCompatibleBitmap(screen, client.right, client.bottom));
  ::ReleaseDC(control, screen);
  Drawn drawn;
  {
    SelectedObject selected(memory, bitmap.Get());
    const auto through = reinterpret_cast<HBRUSH>(
        ::SendMessageW(::GetParent(control), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(memory),
                       reinterpret_cast<LPARAM>(control)));
    ::FillRect(memory, &client, through ? through : ::GetSysColorBrush(COLOR_BTNFACE));
    ::SendMessageW(control, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
    ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    int dark = 0, light = 0, all = 0;
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) {
        const COLORREF c = ::GetPixel(memory, x, y);
        const int mean = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
        ++all;
        dark += mean < 70;
        light += mean > 180;
      }
    }
    drawn = {static_cast<double>(dark) / all, static_cast<double>(light) / all, light};
  }
  ::DeleteDC(memory);
  return drawn;
}

class ThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form_.Create());
    form_.Show();
    ::UpdateWindow(form_.Hwnd());
  }
  void TearDown() override { form_.Destroy(); }

  struct Part {
    const char* name;
    HWND hwnd;
    bool text;  // draws a text of its own
  };
  std::vector<Part> Parts() {
    return {{"push button", form_.push.Hwnd(), true},   {"check box", form_.check.Hwnd(), true},
            {"radio button", form_.radio.Hwnd(), true}, {"group box", form_.group.Hwnd(), true},
            {"label", form_.label.Hwnd(), true},        {"edit", form_.edit.Hwnd(), true},
            {"list box", form_.list.Hwnd(), true},      {"combo box", form_.combo.Hwnd(), true},
            {"tree", form_.tree.Hwnd(), true},          {"list view", form_.ListView(), true},
            {"status bar", form_.status.Hwnd(), true},  {"tab control", form_.tabs.Hwnd(), true},
            {"spin", form_.spin.Hwnd(), false},         {"hotkey", form_.hotKey.Hwnd(), true}};
  }

  SamplerForm form_;
};

// Every class a form is made of, drawn dark with light text in dark, and back to the system's
// light look when the theme turns light again, the dialog open all the while.
TEST_F(ThemeTest, EveryControlClassIsDrawnDarkAndLightAgain) {
  for (const Part& part : Parts())
    ASSERT_TRUE(part.hwnd) << part.name;
  {
    ThemeScope dark(Theme::Dark);
    for (const Part& part : Parts()) {
      SCOPED_TRACE(part.name);
      const Drawn drawn = Draw(part.hwnd);
      EXPECT_GT(drawn.dark, 0.5) << "light share " << drawn.light;
      if (part.text) {
        EXPECT_GE(drawn.lightPixels, 8);
      }
    }
  }
  for (const Part& part : Parts()) {
    SCOPED_TRACE(std::string(part.name) + " in light again");
    const Drawn drawn = Draw(part.hwnd);
    EXPECT_GT(drawn.light, 0.5) << "dark share " << drawn.dark;
  }
}

// Wine answers no GetGuiResources: the holders count what they hold. Each switch frees what the
// one before made, and the controls' dark state goes with the light.
TEST_F(ThemeTest, FiftySwitchesHoldOneSetOfObjects) {
  const int before = ui::ThemeObject::Live();
  const std::size_t controlsBefore = ui::DarkControlsHeld();
  int darkObjects = -1;
  std::size_t darkControls = 0;
  for (int i = 0; i < 50; ++i) {
    Appearance::Instance().Apply(i % 2 == 0 ? Theme::Dark : Theme::Light);
    if (i % 2 == 0) {
      if (darkObjects < 0) {
        darkObjects = ui::ThemeObject::Live();
        darkControls = ui::DarkControlsHeld();
      }
      ASSERT_EQ(ui::ThemeObject::Live(), darkObjects) << "switch " << i;
      ASSERT_EQ(ui::DarkControlsHeld(), darkControls) << "switch " << i;
      ASSERT_EQ(TreeView_GetBkColor(form_.tree.Hwnd()),
                Appearance::Instance().Colour(ColourRole::Window));
    } else {
      ASSERT_EQ(ui::ThemeObject::Live(), before) << "switch " << i;
      ASSERT_EQ(ui::DarkControlsHeld(), controlsBefore) << "switch " << i;
      ASSERT_EQ(TreeView_GetBkColor(form_.tree.Hwnd()), static_cast<COLORREF>(-1));
    }
  }
  Appearance::Instance().Apply(Theme::Light);
  EXPECT_EQ(darkObjects - before, kColourRoleCount);
  EXPECT_GE(darkControls - controlsBefore, Parts().size() - 1);  // the label needs none
  EXPECT_EQ(ui::ThemeObject::Live(), before);
}

// Windows 10 and 11 ask the window to draw its menu bar (WM_UAHDRAWMENU, WM_UAHDRAWMENUITEM):
// a dark form draws it dark; a light one leaves it to the system.
TEST_F(ThemeTest, MenuBarIsDrawnDarkWhenWindowsAsks) {
  UniqueMenu bar(::CreateMenu());
  ::AppendMenuW(bar.Get(), MF_STRING, 1, L"&File");
  ::SetMenu(form_.Hwnd(), bar.Get());
  const RECT window = form_.WindowRect();
  MENUBARINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(::GetMenuBarInfo(form_.Hwnd(), OBJID_MENU, 0, &info));
  const POINT inBar{(info.rcBar.left + info.rcBar.right) / 2 - window.left,
                    (info.rcBar.top + info.rcBar.bottom) / 2 - window.top};
  constexpr COLORREF kUntouched = RGB(255, 0, 255);
  const auto paint = [&](COLORREF& barPixel, COLORREF& itemPixel) {
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    UniqueGdi<HBITMAP> bitmap(
        ::CreateCompatibleBitmap(screen, window.right - window.left, window.bottom - window.top));
    ::ReleaseDC(nullptr, screen);
    {
      SelectedObject selected(memory, bitmap.Get());
      UniqueGdi<HBRUSH> magenta(::CreateSolidBrush(kUntouched));
      RECT all{0, 0, window.right - window.left, window.bottom - window.top};
      ::FillRect(memory, &all, magenta.Get());
      ui::UahMenu menu{bar.Get(), memory, 0};
      ::SendMessageW(form_.Hwnd(), ui::kWmUahDrawMenu, 0, reinterpret_cast<LPARAM>(&menu));
      barPixel = ::GetPixel(memory, inBar.x, inBar.y);
      ui::UahDrawMenuItem item{};
      item.draw.hDC = memory;
      item.draw.rcItem = RECT{0, 0, 40, 20};
      item.draw.itemState = ODS_HOTLIGHT;
      item.menu = menu;
      item.item.position = 0;
      ::SendMessageW(form_.Hwnd(), ui::kWmUahDrawMenuItem, 0, reinterpret_cast<LPARAM>(&item));
      itemPixel = ::GetPixel(memory, 1, 1);
    }
    ::DeleteDC(memory);
  };
  COLORREF barPixel = 0, itemPixel = 0;
  {
    ThemeScope dark(Theme::Dark);
    paint(barPixel, itemPixel);
    EXPECT_EQ(barPixel, Appearance::Instance().Colour(ColourRole::Face));
    EXPECT_EQ(itemPixel, Appearance::Instance().Colour(ColourRole::ButtonHot));
  }
  paint(barPixel, itemPixel);
  EXPECT_EQ(barPixel, kUntouched);
  EXPECT_EQ(itemPixel, kUntouched);
  ::SetMenu(form_.Hwnd(), nullptr);
}

// Records what the program asks of the dark-mode entries, as a build of Windows 10 2004 that has
// them all.
class RecordingEntries final : public DarkModeEntries {
 public:
  std::uint32_t WindowsBuild() const override { return 19041; }
  bool SetPreferredAppMode(AppMode mode) override {
    return Note(L"app mode " + std::to_wstring(static_cast<int>(mode)));
  }
  bool AllowDarkModeForApp(bool allow) override { return Note(L"app " + std::to_wstring(allow)); }
  bool AllowDarkModeForWindow(WindowHandle window, bool allow) override {
    windows.push_back(window);
    return Note(L"window " + std::to_wstring(allow));
  }
  bool RefreshImmersiveColorPolicyState() override { return Note(L"refresh"); }
  bool FlushMenuThemes() override { return Note(L"flush"); }
  bool SetWindowAttribute(WindowHandle window, int attribute, bool on) override {
    titleBars.push_back(window);
    return Note(L"title bar " + std::to_wstring(attribute) + L" " + std::to_wstring(on));
  }
  std::vector<std::wstring> calls;
  std::vector<WindowHandle> windows;
  std::vector<WindowHandle> titleBars;

 private:
  bool Note(std::wstring call) {
    calls.push_back(std::move(call));
    return true;
  }
};

// Every top-level form that follows the theme gets its title bar and window menu dark, hidden
// or not; the forms with art of their own are left alone; light undoes it all.
TEST(ThemeForms, TitleBarsAndMenusOfTheFormsThatFollowTheTheme) {
  Win32WindowManager windows;
  TfrmMain main{windows};
  ASSERT_TRUE(main.Create());
  TfrmOptions options;
  ASSERT_TRUE(options.Create(main.Hwnd()));
  TfrmQSearch search;  // keeps its blue art
  ASSERT_TRUE(search.Create(nullptr));
  RecordingEntries entries;
  Appearance::Instance().SetEntries(&entries);
  Appearance::Instance().Apply(Theme::Dark);
  const std::vector<std::wstring> programCalls(entries.calls.begin(), entries.calls.begin() + 3);
  EXPECT_EQ(programCalls, (std::vector<std::wstring>{L"app mode 2", L"refresh", L"flush"}));
  const auto has = [](const std::vector<WindowHandle>& list, HWND hwnd) {
    return std::find(list.begin(), list.end(), FromHwnd(hwnd)) != list.end();
  };
  EXPECT_TRUE(has(entries.windows, main.Hwnd()));
  EXPECT_TRUE(has(entries.titleBars, main.Hwnd()));
  EXPECT_TRUE(has(entries.titleBars, options.Hwnd()));
  EXPECT_FALSE(has(entries.windows, search.Hwnd()));
  EXPECT_FALSE(has(entries.titleBars, search.Hwnd()));
  EXPECT_NE(std::find(entries.calls.begin(), entries.calls.end(), L"title bar 20 1"),
            entries.calls.end());
  entries.calls.clear();
  Appearance::Instance().Apply(Theme::Light);
  EXPECT_EQ(entries.calls.front(), L"app mode 0");
  EXPECT_NE(std::find(entries.calls.begin(), entries.calls.end(), L"title bar 20 0"),
            entries.calls.end());
  Appearance::Instance().SetEntries(nullptr);
  search.Destroy();
  options.Destroy();
  main.Destroy();
}

// Windows 7, 8, early 10 and Wine lack the undocumented entries, or have other functions under
// their ordinals: none of them is called there, and a switch to dark and back fails nothing.
TEST(ThemeEntries, MissingOrForeignEntriesAreNeverCalled) {
  const HMODULE uxtheme = ::LoadLibraryW(L"uxtheme.dll");
  ASSERT_TRUE(uxtheme);
  // A named function is never taken for an entry exported by its ordinal alone.
  const FARPROC named = ::GetProcAddress(uxtheme, "OpenThemeData");
  ASSERT_TRUE(named);
  for (WORD ordinal = 1; ordinal < 400; ++ordinal) {
    if (::GetProcAddress(uxtheme, MAKEINTRESOURCEA(ordinal)) == named) {
      EXPECT_FALSE(ExportedByOrdinalOnly(uxtheme, ordinal)) << ordinal;
    }
  }
  EXPECT_FALSE(ExportedByOrdinalOnly(uxtheme, 60000));
  EXPECT_FALSE(ExportedByOrdinalOnly(nullptr, 135));
  // uxtheme's ordinal 2 has no name, on Windows as under Wine.
  EXPECT_TRUE(ExportedByOrdinalOnly(uxtheme, 2));

  Win32DarkModeEntries system;
  for (WORD ordinal : {104, 133, 135, 136}) {
    if (const FARPROC entry = system.UxthemeOrdinal(ordinal)) {
      EXPECT_TRUE(ExportedByOrdinalOnly(uxtheme, ordinal)) << ordinal;
    }
  }
  SamplerForm form;
  ASSERT_TRUE(form.Create());
  Appearance::Instance().Apply(Theme::Dark);
  Appearance::Instance().Apply(Theme::Light);
  EXPECT_TRUE(::IsWindow(form.Hwnd()));
  form.Destroy();
}

// AppsUseLightTheme as it may be found: only a REG_DWORD is a number; a missing value and a
// value of another type are told apart, and the theme's choice reads both as light.
TEST(ThemeEntries, AppModeValueByItsType) {
  const wchar_t* path = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
            ERROR_SUCCESS);
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;  // empty: the value deleted
    AppModeValue::Kind kind;
    std::uint32_t number;
  };
  const Case cases[] = {
      {"dark", REG_DWORD, {0, 0, 0, 0}, AppModeValue::Kind::Number, 0},
      {"light", REG_DWORD, {1, 0, 0, 0}, AppModeValue::Kind::Number, 1},
      {"text", REG_SZ, {'0', 0, 0, 0}, AppModeValue::Kind::OtherType, 0},
      {"quad word", REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0}, AppModeValue::Kind::OtherType, 0},
      {"binary", REG_BINARY, {0, 0, 0, 0}, AppModeValue::Kind::OtherType, 0},
      {"missing", REG_NONE, {}, AppModeValue::Kind::Missing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.data.empty()) {
      ::RegDeleteValueW(key, L"AppsUseLightTheme");
    } else {
      ASSERT_EQ(::RegSetValueExW(key, L"AppsUseLightTheme", 0, c.type, c.data.data(),
                                 static_cast<DWORD>(c.data.size())),
                ERROR_SUCCESS);
    }
    const AppModeValue read = ReadAppModeValue();
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(read.number, c.number);
  }
  ::RegDeleteValueW(key, L"AppsUseLightTheme");
  ::RegCloseKey(key);
}

}  // namespace
}  // namespace vantrel
