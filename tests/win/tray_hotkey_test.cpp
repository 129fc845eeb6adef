#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/control_ids.h"
#include "app/dlgMain.h"
#include "app/forms.h"
#include "platform/ui/tray_icon.h"
#include "platform/win32_window_manager.h"
#include "quicksearch/dlgQSearch.h"
#include "win/test_windows.h"

namespace vantrel {
namespace {

using testing::PumpUntil;
using testing::TestWindow;

constexpr std::uint16_t kCtrlShiftW = 24663;
constexpr std::uint16_t kCtrlShiftQ = 24657;
constexpr std::uint16_t kCtrlShiftA = 0x6041;

std::wstring MenuCaption(HMENU menu, int id) {
  wchar_t text[128] = {};
  ::GetMenuStringW(menu, static_cast<UINT>(id), text, 128, MF_BYCOMMAND);
  return text;
}

// Whether the shell knows the icon: a modification that changes nothing succeeds only then.
bool ShellHasIcon(HWND owner, UINT id) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = owner;
  data.uID = id;
  return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// Whether a thread of this process other than the main window's could take the combination.
bool FreeForOthers(UINT modifiers, UINT key) {
  struct Attempt {
    UINT modifiers;
    UINT key;
    bool registered;
  } attempt{modifiers, key, false};
  HANDLE thread = ::CreateThread(
      nullptr, 0,
      [](void* param) -> DWORD {
        auto* a = static_cast<Attempt*>(param);
        a->registered = ::RegisterHotKey(nullptr, 1, a->modifiers, a->key) != FALSE;
        if (a->registered)
          ::UnregisterHotKey(nullptr, 1);
        return 0;
      },
      &attempt, 0, nullptr);
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  return attempt.registered;
}

void PumpPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

class TrayHotKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(search_.Create(nullptr));
    frmQSearch = &search_;
    ASSERT_TRUE(main_.Create());
    main_.ShowMainWindow();
    // The first show ends with the registration of both hotkeys.
    ASSERT_TRUE(PumpUntil([] { return !FreeForOthers(MOD_CONTROL | MOD_SHIFT, 'W'); }));
  }
  void TearDown() override { frmQSearch = nullptr; }

  void PressHotKey(std::uint16_t identifier) {
    ::SendMessageW(main_.Hwnd(), WM_HOTKEY, identifier, 0);
  }
  std::pair<bool, bool> Visible() const { return {main_.IsVisible(), search_.IsVisible()}; }

  Win32WindowManager windows_;
  TfrmQSearch search_;
  TfrmMain main_{windows_};
};

TEST_F(TrayHotKeyTest, TrayMenuHasItsItemsInOrder) {
  HMENU menu = main_.TrayMenu();
  ASSERT_EQ(::GetMenuItemCount(menu), 5);
  const std::vector<std::pair<int, std::wstring>> expected = {
      {ids::kShowVantrel1, L"Show &Vantrel"},
      {ids::kShowQuickSearch1, L"Show &Quick Search"},
      {ids::kShowOptions1, L"Show Options"},
      {0, L""},
      {ids::kExit1, L"&Exit"},
  };
  for (int i = 0; i < 5; ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE | MIIM_ID;
    ASSERT_TRUE(::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item));
    EXPECT_EQ(static_cast<int>(item.wID), expected[i].first) << "item " << i;
    EXPECT_EQ((item.fType & MFT_SEPARATOR) != 0, expected[i].first == 0) << "item " << i;
    if (expected[i].first) {
      EXPECT_EQ(MenuCaption(menu, expected[i].first), expected[i].second);
    }
  }
}

TEST_F(TrayHotKeyTest, ShowVantrelTogglesAndOnlyItLabelsItself) {
  HMENU menu = main_.TrayMenu();
  ASSERT_TRUE(main_.IsVisible());
  main_.ShowVantrel1Click();
  EXPECT_FALSE(main_.IsVisible());
  EXPECT_EQ(MenuCaption(menu, ids::kShowVantrel1), L"Show Vantrel");
  main_.ShowVantrel1Click();
  EXPECT_TRUE(main_.IsVisible());
  EXPECT_EQ(MenuCaption(menu, ids::kShowVantrel1), L"Hide Vantrel");

  // The hotkey and the close button toggle the window but leave the label.
  PressHotKey(kCtrlShiftW);
  EXPECT_FALSE(main_.IsVisible());
  PressHotKey(kCtrlShiftW);
  EXPECT_TRUE(main_.IsVisible());
  ::SendMessageW(main_.Hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(main_.IsVisible());
  EXPECT_EQ(MenuCaption(menu, ids::kShowVantrel1), L"Hide Vantrel");
}

// The combinations registered at the first show (Ctrl+Shift+W, Ctrl+Shift+Q) act until the next
// start, whatever the options dialog holds by then.
TEST_F(TrayHotKeyTest, HotKeyActsAsRegisteredAtStart) {
  struct Case {
    const char* name;
    std::uint16_t main;  // the values the dialog holds when the key is pressed
    std::uint16_t search;
    std::uint16_t pressed;
    std::pair<bool, bool> toggled;  // main window, quick search box
  };
  const Case cases[] = {
      {"main hotkey", kCtrlShiftW, kCtrlShiftQ, kCtrlShiftW, {true, false}},
      {"search hotkey", kCtrlShiftW, kCtrlShiftQ, kCtrlShiftQ, {false, true}},
      {"swapped in the dialog: old main", kCtrlShiftQ, kCtrlShiftW, kCtrlShiftW, {true, false}},
      {"swapped in the dialog: old search", kCtrlShiftQ, kCtrlShiftW, kCtrlShiftQ, {false, true}},
      {"changed in the dialog: old main", kCtrlShiftA, kCtrlShiftQ, kCtrlShiftW, {true, false}},
      {"changed in the dialog: new main", kCtrlShiftA, kCtrlShiftQ, kCtrlShiftA, {false, false}},
      {"unknown identifier", kCtrlShiftW, kCtrlShiftQ, 0x7B, {false, false}},
  };
  for (const Case& c : cases) {
    main_.Settings().showMainHotKey = c.main;
    main_.Settings().showSearchHotKey = c.search;
    for (int press = 0; press < 2; ++press) {  // the second press toggles back
      const auto before = Visible();
      PressHotKey(c.pressed);
      const auto after = Visible();
      EXPECT_EQ(before.first != after.first, c.toggled.first) << c.name << ", press " << press;
      EXPECT_EQ(before.second != after.second, c.toggled.second) << c.name << ", press " << press;
    }
  }
}

TEST(TrayHotKey, TwoEqualHotKeysActOnBothWindows) {
  Win32WindowManager windows;
  TfrmQSearch search;
  TfrmMain main(windows);
  ASSERT_TRUE(search.Create(nullptr));
  frmQSearch = &search;
  ASSERT_TRUE(main.Create());
  main.ShowMainWindow();
  // Loaded by the show, registered by its posted after-show steps.
  main.Settings().showSearchHotKey = kCtrlShiftW;
  ASSERT_TRUE(PumpUntil([] { return !FreeForOthers(MOD_CONTROL | MOD_SHIFT, 'W'); }));
  ::SendMessageW(main.Hwnd(), WM_HOTKEY, kCtrlShiftW, 0);
  EXPECT_FALSE(main.IsVisible());
  EXPECT_TRUE(search.IsVisible());
  frmQSearch = nullptr;
}

// Exit lets go of the registered combinations, not of the values changed since.
TEST(TrayHotKey, ExitUnregistersTheRegisteredCombinations) {
  // The exit saves "options.conf" beside the tests; it must not reach the tests that follow.
  wchar_t exe[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring settings(exe);
  settings = settings.substr(0, settings.find_last_of(L"\\/") + 1) + L"options.conf";
  struct Remove {
    std::wstring path;
    ~Remove() { ::DeleteFileW(path.c_str()); }
  } remove{settings};
  ::DeleteFileW(settings.c_str());
  Win32WindowManager windows;
  TfrmMain main(windows);
  ASSERT_TRUE(main.Create());
  main.ShowMainWindow();
  ASSERT_TRUE(PumpUntil([] { return !FreeForOthers(MOD_CONTROL | MOD_SHIFT, 'W'); }));
  main.Settings().showMainHotKey = kCtrlShiftA;
  main.Settings().showSearchHotKey = kCtrlShiftA;
  const HWND hwnd = main.Hwnd();
  main.Exit1Click();
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_TRUE(FreeForOthers(MOD_CONTROL | MOD_SHIFT, 'W'));
  EXPECT_TRUE(FreeForOthers(MOD_CONTROL | MOD_SHIFT, 'Q'));
  MSG quit;
  ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the exit's, not the runner's
}

TEST_F(TrayHotKeyTest, HotKeysAreRegisteredOnceAtTheFirstShowAndChangesWaitForARestart) {
  EXPECT_FALSE(FreeForOthers(MOD_CONTROL | MOD_SHIFT, 'W'));
  EXPECT_FALSE(FreeForOthers(MOD_CONTROL | MOD_SHIFT, 'Q'));
  // A value changed in the dialog is not registered by later shows: the new combination stays
  // free and the old one stays ours.
  main_.Settings().showMainHotKey = kCtrlShiftA;
  main_.HideMainWindow();
  main_.ShowMainWindow();
  PumpPending();  // the show's WM_AFTER_SHOW
  EXPECT_TRUE(FreeForOthers(MOD_CONTROL | MOD_SHIFT, 'A'));
  EXPECT_FALSE(FreeForOthers(MOD_CONTROL | MOD_SHIFT, 'W'));
}

TEST_F(TrayHotKeyTest, RegisterGlobalHotKeyFailsQuietlyOnACombinationHeldElsewhere) {
  constexpr UINT kF11 = VK_F11;
  ASSERT_TRUE(::RegisterHotKey(nullptr, 7, MOD_ALT, kF11));
  EXPECT_FALSE(main_.RegisterGlobalHotKey(0x8000 | kF11));
  ::UnregisterHotKey(nullptr, 7);
  EXPECT_TRUE(main_.RegisterGlobalHotKey(0x8000 | kF11));
  // Registering the same value again replaces the registration instead of failing.
  EXPECT_TRUE(main_.RegisterGlobalHotKey(0x8000 | kF11));
  EXPECT_FALSE(FreeForOthers(MOD_ALT, kF11));
}

TEST(TrayIcon, IsAddedPutBackAndTakenAwayByItsOwner) {
  TestWindow owner({.title = L"Vantrel tray owner", .visible = false});
  constexpr UINT kId = 5;
  {
    ui::TrayIcon icon;
    // The shell of a virtual desktop may still be starting.
    ASSERT_TRUE(PumpUntil([&] {
      return icon.Add(owner.Hwnd(), kId, WM_APP, ::LoadIconW(nullptr, IDI_APPLICATION), L"Tip");
    }));
    EXPECT_TRUE(ShellHasIcon(owner.Hwnd(), kId));

    NOTIFYICONDATAW lost{};
    lost.cbSize = sizeof(lost);
    lost.hWnd = owner.Hwnd();
    lost.uID = kId;
    ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &lost));
    EXPECT_FALSE(ShellHasIcon(owner.Hwnd(), kId));
    EXPECT_TRUE(icon.Readd());
    EXPECT_TRUE(ShellHasIcon(owner.Hwnd(), kId));
  }
  // Gone with the object, while its window lives on.
  EXPECT_FALSE(ShellHasIcon(owner.Hwnd(), kId));
}

// A shell that is not ready yet: it refuses the first NIM_ADDs, then takes the icon.
struct LateShell {
  static inline int refusals = 0;
  static inline bool keepsRefusedIcon = false;  // reports a failure but has the icon after all
  static inline bool hasIcon = false;
  static inline std::vector<DWORD> asked;

  static BOOL WINAPI Notify(DWORD message, NOTIFYICONDATAW*) {
    asked.push_back(message);
    switch (message) {
      case NIM_ADD:
        if (refusals > 0) {
          --refusals;
          hasIcon = keepsRefusedIcon;
          return FALSE;
        }
        hasIcon = true;
        return TRUE;
      case NIM_MODIFY:
        return hasIcon;
      case NIM_DELETE:
        return std::exchange(hasIcon, false);
      default:
        return FALSE;
    }
  }
  static void Reset(int refuse, bool keeps) {
    refusals = refuse;
    keepsRefusedIcon = keeps;
    hasIcon = false;
    asked.clear();
  }
};

// Whether the owner's retry timer ticks within a bound longer than its interval.
bool RetryTimerTicks(HWND owner, UINT_PTR timer) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(3 * ui::TrayIcon::kRetryMilliseconds);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    if (::PeekMessageW(&msg, owner, WM_TIMER, WM_TIMER, PM_REMOVE) && msg.wParam == timer)
      return true;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_TIMER);
  }
  return false;
}

TEST(TrayIcon, ARefusedIconIsAskedForAgainUntilTheShellTakesIt) {
  TestWindow owner({.title = L"Vantrel late shell owner", .visible = false});
  constexpr UINT_PTR kTimer = 77;
  const HICON picture = ::LoadIconW(nullptr, IDI_APPLICATION);
  {
    LateShell::Reset(2, false);
    ui::TrayIcon icon(LateShell::Notify);
    EXPECT_FALSE(icon.Add(owner.Hwnd(), 5, WM_APP, picture, L"Tip", kTimer));
    ASSERT_TRUE(RetryTimerTicks(owner.Hwnd(), kTimer));
    EXPECT_FALSE(icon.OnRetryTimer());
    ASSERT_TRUE(RetryTimerTicks(owner.Hwnd(), kTimer));  // still asking
    EXPECT_TRUE(icon.OnRetryTimer());
    EXPECT_TRUE(LateShell::hasIcon);
    EXPECT_FALSE(::KillTimer(owner.Hwnd(), kTimer)) << "the timer goes once the shell has it";
    // A later "TaskbarCreated" that finds the shell refusing again starts asking again.
    LateShell::Reset(1, false);
    EXPECT_FALSE(icon.Readd());
    EXPECT_TRUE(RetryTimerTicks(owner.Hwnd(), kTimer));
    EXPECT_TRUE(icon.OnRetryTimer());
  }
  EXPECT_FALSE(LateShell::hasIcon) << "taken away with the object";
  EXPECT_FALSE(::KillTimer(owner.Hwnd(), kTimer));

  // A shell that took the icon while reporting a failure: the change is taken, so it is there.
  LateShell::Reset(1, true);
  ui::TrayIcon icon(LateShell::Notify);
  EXPECT_TRUE(icon.Add(owner.Hwnd(), 5, WM_APP, picture, L"Tip", kTimer));
  EXPECT_EQ(LateShell::asked, (std::vector<DWORD>{NIM_ADD, NIM_MODIFY}));
  EXPECT_FALSE(::KillTimer(owner.Hwnd(), kTimer));
}

// The functions this executable imports by name; it is linked from the same code as the program.
std::vector<std::string> ImportedNames() {
  const auto* base = reinterpret_cast<const BYTE*>(::GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  std::vector<std::string> names;
  for (auto* module =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       module->Name; ++module) {
    const DWORD list = module->OriginalFirstThunk ? module->OriginalFirstThunk : module->FirstThunk;
    for (auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + list);
         thunk->u1.AddressOfData; ++thunk) {
      if (IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal))
        continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + thunk->u1.AddressOfData);
      names.emplace_back(reinterpret_cast<const char*>(byName->Name));
    }
  }
  return names;
}

// Run elevated, the program would never hear a normal Explorer's "TaskbarCreated" without this.
// The filter call is looked up at run time: an import the system lacks keeps a program from
// starting at all.
TEST(TrayIcon, LetsTaskbarCreatedThroughWithoutImportingTheFilterCall) {
  TestWindow owner({.title = L"Vantrel filter owner", .visible = false});
  EXPECT_TRUE(ui::TrayIcon::AllowTaskbarCreated(owner.Hwnd()));
  const std::vector<std::string> names = ImportedNames();
  ASSERT_NE(std::find(names.begin(), names.end(), "RegisterHotKey"), names.end())
      << "the import table was read";
  for (const char* name : {"ChangeWindowMessageFilterEx", "ChangeWindowMessageFilter"})
    EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;
}

}  // namespace
}  // namespace vantrel
