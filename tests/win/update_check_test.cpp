#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/ui/control_ids.h"
#include "app/dlgAbout.h"
#include "app/dlgMain.h"
#include "app/forms.h"
#include "platform/win32_window_manager.h"
#include "settings/site_addresses.h"
#include "settings/update_check.h"
#include "settings/updater.h"
#include "win/site_server.h"
#include "win/test_windows.h"

namespace vantrel {
namespace {

using testing::PumpUntil;
using testing::SiteServer;

struct ErrorBoxSeen {
  std::wstring title;
  std::wstring text;
  bool onlyOk = false;
  bool errorIcon = false;
};

// Reads and closes the program's error box when it comes up inside the call.
class ErrorBoxCatcher {
 public:
  ErrorBoxCatcher() {
    seen_ = {};
    found_ = false;
    timer_ = ::SetTimer(nullptr, 0, 50, OnTimer);
  }
  ~ErrorBoxCatcher() { ::KillTimer(nullptr, timer_); }
  bool Found() const { return found_; }
  const ErrorBoxSeen& Seen() const { return seen_; }

 private:
  static BOOL CALLBACK OnWindow(HWND hwnd, LPARAM) {
    wchar_t cls[64] = {};
    ::GetClassNameW(hwnd, cls, 64);
    if (std::wstring(cls) != L"#32770" || !::IsWindowVisible(hwnd))
      return TRUE;
    wchar_t text[512] = {};
    ::GetWindowTextW(hwnd, text, 512);
    seen_.title = text;
    ::GetDlgItemTextW(hwnd, 0xFFFF, text, 512);
    seen_.text = text;
    seen_.onlyOk = ::GetDlgItem(hwnd, IDOK) && !::GetDlgItem(hwnd, IDCANCEL);
    HWND icon = ::GetDlgItem(hwnd, 0x0440);
    seen_.errorIcon = icon && ::SendMessageW(icon, STM_GETICON, 0, 0) ==
                                  reinterpret_cast<LRESULT>(::LoadIconW(nullptr, IDI_HAND));
    found_ = true;
    ::PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    return FALSE;
  }
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!found_)
      ::EnumThreadWindows(::GetCurrentThreadId(), OnWindow, 0);
  }

  static inline ErrorBoxSeen seen_;
  static inline bool found_ = false;
  UINT_PTR timer_ = 0;
};

class UpdateCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { serverUp_ = server_.Start("3"); }
  static void TearDownTestSuite() { server_.Stop(); }

  void SetUp() override {
    ASSERT_TRUE(serverUp_) << "the test web server did not start";
    // The check's answer comes back through the main window.
    ASSERT_TRUE(main_.Create());
    frmMain = &main_;
    ASSERT_TRUE(about_.Create(nullptr));
    frmAbout = &about_;
    // Owned by the main window, as the program makes it.
    ASSERT_TRUE(updater_.Create(main_.Hwnd()));
    frmUpdater = &updater_;
    server_.ForgetRequests();
  }
  void TearDown() override {
    frmUpdater = nullptr;
    frmAbout = nullptr;
    frmMain = nullptr;
  }

  // Runs a check to its end: the call returns at once, the answer comes as a message.
  static void Check(TfrmUpdater& updater, const std::wstring& address) {
    updater.CheckVersion(address, CurrentRelease);
    EXPECT_TRUE(PumpUntil([&] { return !updater.CheckRunning(); },
                          kCheckTimeLimit + std::chrono::seconds(5)));
  }
  // The news page arrives after the window shows.
  void WaitForNews() const {
    EXPECT_TRUE(PumpUntil([&] { return NewsText() != L"Loading\u2026"; }));
  }

  std::wstring NewsText() const {
    HWND edit = ::GetDlgItem(updater_.Hwnd(), ids::kUpdaterWebBrowser1);
    const int length = ::GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
  }

  static inline SiteServer server_;
  static inline bool serverUp_ = false;
  Win32WindowManager windows_;
  TfrmMain main_{windows_};
  TfrmAbout about_;
  TfrmUpdater updater_;
};

TEST_F(UpdateCheckTest, ANewerReleaseShowsTheWindowWithTheNewsText) {
  Check(updater_, server_.Root() + L"/v/3");
  ASSERT_TRUE(updater_.IsVisible());
  WaitForNews();
  EXPECT_EQ(NewsText(),
            L"Vantrel 3 is out\r\n\r\nFaster search & a new tray menu.\r\n\r\n"
            L"First point\r\nSecond point");
  HWND edit = ::GetDlgItem(updater_.Hwnd(), ids::kUpdaterWebBrowser1);
  const LONG style = ::GetWindowLongW(edit, GWL_STYLE);
  EXPECT_TRUE(style & ES_READONLY);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & WS_VSCROLL);
  RECT r{};
  ::GetWindowRect(edit, &r);
  ::MapWindowPoints(nullptr, updater_.Hwnd(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right - r.left, r.bottom - r.top}),
            (std::vector<LONG>{32, 72, 449, 193}));
  const RECT client = updater_.ClientRect();
  EXPECT_EQ(client.right, 530);
  EXPECT_EQ(client.bottom, 311);
  EXPECT_EQ(server_.Requests(), (std::vector<std::string>{"/v/3", "/version/vantrel.news"}));
}

TEST_F(UpdateCheckTest, OnlyANumberAboveOurReleaseShowsTheWindow) {
  struct Case {
    std::wstring path;
    bool shown;
  };
  const Case cases[] = {
      {L"/v/2", false},    {L"/v/1", false},   {L"/v/10", true},
      {L"/v/3%0A", false}, {L"/v/%203", true}, {L"/v/3%20", false},
  };
  for (const Case& c : cases) {
    updater_.Hide();
    Check(updater_, server_.Root() + c.path);
    EXPECT_EQ(updater_.IsVisible(), c.shown) << std::string(c.path.begin(), c.path.end());
  }
}

TEST_F(UpdateCheckTest, AServerThatIsDownShowsTheErrorBox) {
  const std::wstring address = L"http://127.0.0.1:1/version/vantrel.ver";
  ErrorBoxCatcher catcher;
  Check(updater_, address);
  ASSERT_TRUE(catcher.Found());
  EXPECT_EQ(catcher.Seen().title, L"Vantrel");
  EXPECT_EQ(catcher.Seen().text, L"Cannot open URL " + address + L".");
  EXPECT_TRUE(catcher.Seen().onlyOk);
  EXPECT_TRUE(catcher.Seen().errorIcon);
  EXPECT_FALSE(updater_.IsVisible());
}

TEST_F(UpdateCheckTest, HugeCutAndEndlessBodiesShowNothing) {
  // Each body but the endless one starts with a newer release number, which shows the window
  // when the size cap or the cut goes unnoticed.
  for (const wchar_t* path : {L"/big", L"/cut", L"/trickle"}) {
    updater_.Hide();
    const auto start = std::chrono::steady_clock::now();
    ErrorBoxCatcher catcher;
    Check(updater_, server_.Root() + path);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(updater_.IsVisible()) << path;
    EXPECT_FALSE(catcher.Found()) << path;
    // The endless body is let go at the check's deadline, not held on to.
    EXPECT_LT(took, kCheckTimeLimit + std::chrono::seconds(5)) << path;
  }
}

TEST_F(UpdateCheckTest, LinksAndClosing) {
  Check(updater_, server_.Root() + L"/v/3");
  ASSERT_TRUE(updater_.IsVisible());
  const HWND hwnd = updater_.Hwnd();

  ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(450, 285));
  EXPECT_EQ(updater_.HotLink(), ids::kUpdaterLabel2);
  ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(320, 285));
  EXPECT_EQ(updater_.HotLink(), ids::kUpdaterLabel1);
  ::SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(updater_.HotLink(), 0);

  ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(450, 285));
  EXPECT_FALSE(updater_.IsVisible());

  updater_.Show();
  ::SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(updater_.IsVisible());
}

// As the program makes them: the update window is owned by the main window, which is locked on
// top at its default place when the check runs.
TEST_F(UpdateCheckTest, TheMainWindowDoesNotCoverTheLinks) {
  TfrmMain& main = main_;
  TfrmUpdater owned;
  ASSERT_TRUE(owned.Create(main.Hwnd()));
  frmUpdater = &owned;
  main.ShowMainWindow();
  ASSERT_TRUE(main.LockState());
  Check(owned, server_.Root() + L"/v/3");  // (the first show's own check runs on, unseen)
  ASSERT_TRUE(owned.IsVisible());
  for (POINT link : {POINT{360, 286}, POINT{460, 286}}) {
    ::ClientToScreen(owned.Hwnd(), &link);
    EXPECT_EQ(::GetAncestor(::WindowFromPoint(link), GA_ROOT), owned.Hwnd())
        << link.x << "," << link.y;
  }
  RECT mainRect = main.WindowRect();
  RECT links{314, 280, 481, 293};
  ::MapWindowPoints(owned.Hwnd(), nullptr, reinterpret_cast<POINT*>(&links), 2);
  RECT overlap{};
  EXPECT_FALSE(::IntersectRect(&overlap, &mainRect, &links));
  frmUpdater = &updater_;
  owned.Hide();
}

// The check returns at once while the server takes its time; no second check starts while it
// runs, and its answer, when it comes, still shows the window.
TEST_F(UpdateCheckTest, TheCheckRunsBesideTheUserInterface) {
  updater_.CheckVersion(server_.Root() + L"/slow/3", CurrentRelease);
  EXPECT_TRUE(updater_.CheckRunning());
  EXPECT_FALSE(updater_.IsVisible());
  updater_.CheckVersion(server_.Root() + L"/v/3", CurrentRelease);
  ASSERT_TRUE(PumpUntil([&] { return !updater_.CheckRunning(); },
                        kCheckTimeLimit + std::chrono::seconds(5)));
  EXPECT_TRUE(updater_.IsVisible());
  WaitForNews();
  EXPECT_EQ(server_.Requests(), (std::vector<std::string>{"/slow/3", "/version/vantrel.news"}));
}

// An answer that arrives once the exit has begun changes nothing and reports nothing.
TEST_F(UpdateCheckTest, AnAnswerAfterTheExitBeganChangesNothing) {
  // A newer release, and a server that is down.
  for (const std::wstring& address :
       {server_.Root() + L"/v/3", std::wstring(L"http://127.0.0.1:1/version/vantrel.ver")}) {
    ErrorBoxCatcher catcher;
    updater_.CheckVersion(address, CurrentRelease);
    // Held in the queue until the exit has begun.
    MSG answer{};
    const auto end = std::chrono::steady_clock::now() + kCheckTimeLimit;
    while (!::PeekMessageW(&answer, main_.Hwnd(), WM_VERSION_CHECKED, WM_VERSION_CHECKED,
                           PM_NOREMOVE)) {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "no answer";
      ::Sleep(10);
    }
    updater_.AbandonDownloads();
    EXPECT_FALSE(updater_.CheckRunning());
    EXPECT_TRUE(PumpUntil([&] {
      return !::PeekMessageW(&answer, main_.Hwnd(), WM_VERSION_CHECKED, WM_VERSION_CHECKED,
                             PM_NOREMOVE);
    }));
    EXPECT_FALSE(updater_.IsVisible());
    EXPECT_FALSE(catcher.Found());
  }
}

TEST_F(UpdateCheckTest, TheFirstShowChecksOnlyWhenAskedTo) {
  TfrmMain& main = main_;
  main.Settings().checkForUpdates = false;
  main.RunUpdateCheck();
  EXPECT_FALSE(updater_.CheckRunning());
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_FALSE(updater_.IsVisible());

  main.Settings().checkForUpdates = true;
  main.RunUpdateCheck();
  EXPECT_TRUE(PumpUntil([&] { return updater_.IsVisible(); }));
  ASSERT_FALSE(server_.Requests().empty());
  EXPECT_EQ(server_.Requests().front(), "/version/vantrel.ver");
}

}  // namespace
}  // namespace vantrel
