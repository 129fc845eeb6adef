#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "actions/window_commands.h"
#include "inventory/window_program.h"
#include "platform/win32_handles.h"
#include "platform/win32_window_manager.h"
#include "win/test_windows.h"

namespace vantrel {
namespace {

using testing::TestWindow;
using testing::TestWindowArgs;

TEST(Win32WindowManager, EnumeratesAndInspectsRealWindows) {
  TestWindow visible({.title = L"Vantrel probe Ωmega Привет"});
  TestWindow hidden({.title = L"Vantrel hidden probe", .visible = false, .withIcon = false});
  TestWindow minimized({.title = L"Vantrel minimized probe", .minimized = true});
  Win32WindowManager windows;

  const auto handles = windows.EnumerateWindows();
  for (HWND hwnd : {visible.Hwnd(), hidden.Hwnd(), minimized.Hwnd()}) {
    EXPECT_NE(std::find(handles.begin(), handles.end(), FromHwnd(hwnd)), handles.end());
  }
  EXPECT_EQ(windows.WindowTitle(FromHwnd(visible.Hwnd())), L"Vantrel probe Ωmega Привет");
  EXPECT_TRUE(windows.IsVisible(FromHwnd(visible.Hwnd())));
  EXPECT_FALSE(windows.IsVisible(FromHwnd(hidden.Hwnd())));
  EXPECT_TRUE(windows.IsMinimized(FromHwnd(minimized.Hwnd())));
  EXPECT_FALSE(windows.IsMinimized(FromHwnd(visible.Hwnd())));
  for (HWND hwnd : {visible.Hwnd(), hidden.Hwnd(), minimized.Hwnd()}) {
    const WindowState state = windows.State(FromHwnd(hwnd));
    EXPECT_EQ(state.visible, windows.IsVisible(FromHwnd(hwnd)));
    EXPECT_EQ(state.minimized, windows.IsMinimized(FromHwnd(hwnd)));
  }
  EXPECT_NE(windows.ClassIcon(FromHwnd(visible.Hwnd())), 0u);
  EXPECT_EQ(windows.ClassIcon(FromHwnd(hidden.Hwnd())), 0u);
  EXPECT_EQ(windows.OwnerProcessId(FromHwnd(visible.Hwnd())), ::GetCurrentProcessId());
  EXPECT_EQ(windows.WindowRect(FromHwnd(visible.Hwnd())), (Rect{100, 50, 500, 350}));
  EXPECT_TRUE(windows.IsOnPrimaryMonitor(Rect{100, 50, 500, 350}));
}

TEST(Win32WindowManager, GoneWindowReadsAsNothing) {
  WindowHandle gone;
  {
    TestWindow window({.title = L"Vantrel short-lived"});
    gone = FromHwnd(window.Hwnd());
  }
  Win32WindowManager windows;
  EXPECT_FALSE(windows.IsWindow(gone));
  EXPECT_EQ(windows.WindowTitle(gone), L"");
  EXPECT_FALSE(windows.WindowRect(gone).has_value());
  EXPECT_EQ(windows.OwnerProcessId(gone), 0xFFFFFFFFu);
}

TEST(Win32WindowManager, CommandsMoveShowAndHide) {
  TestWindow window({.title = L"Vantrel command probe", .visible = false});
  Win32WindowManager windows;
  const WindowHandle h = FromHwnd(window.Hwnd());

  windows.SetPos(h, ZOrder::Top, 40, 30, 0, 0, swp::kNoSize);
  EXPECT_EQ(windows.WindowRect(h), (Rect{40, 30, 440, 330}));
  windows.Show(h, ShowCommand::ShowNormal);
  EXPECT_TRUE(windows.IsVisible(h));
  windows.Show(h, ShowCommand::Hide);
  EXPECT_FALSE(windows.IsVisible(h));
}

TEST(Win32WindowManager, TitleIsCutAt254UnitsBeforeASurrogatePair) {
  const std::wstring emoji = L"\xD83D\xDE00";
  struct Case {
    std::wstring title;
    std::wstring listed;
  };
  const Case cases[] = {
      {std::wstring(300, L'x'), std::wstring(254, L'x')},
      {std::wstring(253, L'x') + emoji + L"y", std::wstring(253, L'x')},
      {std::wstring(252, L'x') + emoji + L"y", std::wstring(252, L'x') + emoji},
      {std::wstring(253, L'x') + emoji, std::wstring(253, L'x')},
  };
  Win32WindowManager windows;
  for (const Case& c : cases) {
    TestWindow window({.title = c.title, .visible = false});
    EXPECT_EQ(windows.WindowTitle(FromHwnd(window.Hwnd())), c.listed);
  }
}

// A hidden window on a thread of its own that handles no message at all until resumed.
class HungThreadWindow {
 public:
  HungThreadWindow() {
    thread_ = ::CreateThread(nullptr, 0, Run, this, 0, nullptr);
    ::WaitForSingleObject(created_, 10000);
  }
  ~HungThreadWindow() {
    ::SetEvent(resume_);
    ::PostThreadMessageW(::GetThreadId(thread_), WM_QUIT, 0, 0);
    ::WaitForSingleObject(thread_, 10000);
    for (HANDLE h : {thread_, created_, resume_, resumed_})
      ::CloseHandle(h);
  }
  HungThreadWindow(const HungThreadWindow&) = delete;
  HungThreadWindow& operator=(const HungThreadWindow&) = delete;

  HWND Hwnd() const { return hwnd_; }
  // True when the hang ended here, not by running out: whatever was asked of the window
  // meanwhile did not wait for it.
  bool Resume() {
    ::SetEvent(resume_);
    ::WaitForSingleObject(resumed_, 20000);
    return resumedInTime_;
  }

 private:
  static DWORD WINAPI Run(void* param) {
    auto* self = static_cast<HungThreadWindow*>(param);
    self->hwnd_ = ::CreateWindowExW(0, L"STATIC", L"Vantrel hung probe", WS_OVERLAPPEDWINDOW, 100,
                                    50, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ::SetEvent(self->created_);
    self->resumedInTime_ = ::WaitForSingleObject(self->resume_, 10000) == WAIT_OBJECT_0;
    ::SetEvent(self->resumed_);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
      ::DispatchMessageW(&msg);
    ::DestroyWindow(self->hwnd_);
    return 0;
  }

  HANDLE created_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE resume_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE resumed_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread_ = nullptr;
  HWND hwnd_ = nullptr;
  bool resumedInTime_ = false;
};

TEST(Win32WindowManager, CommandsOnAHungThreadsWindowDoNotWaitAndTakeEffectLater) {
  HungThreadWindow other;
  ASSERT_NE(other.Hwnd(), nullptr);
  Win32WindowManager windows;
  const WindowHandle h = FromHwnd(other.Hwnd());

  windows.SetPos(h, ZOrder::Top, 40, 30, 0, 0, swp::kNoSize);
  windows.Show(h, ShowCommand::ShowNormal);
  ASSERT_TRUE(other.Resume());
  EXPECT_TRUE(testing::PumpUntil([&] {
    return windows.IsVisible(h) && windows.WindowRect(h) == Rect{40, 30, 440, 330};
  }));
  windows.Show(h, ShowCommand::Hide);
  EXPECT_TRUE(testing::PumpUntil([&] { return !windows.IsVisible(h); }));
}

// Restore places read and written in screen pixels, whatever the work area's offset, and the
// state kept: a minimised window stays minimised with its new restore place, and a window in its
// normal state goes to it.
TEST(Win32WindowManager, PlacementGivesAndTakesTheRestorePlaceInScreenPixels) {
  TestWindow window({.title = L"vwm placement", .minimized = true});
  Win32WindowManager windows;
  const WindowHandle h = FromHwnd(window.Hwnd());
  ASSERT_EQ(windows.Placement(h)->state, ShowState::Minimized);
  EXPECT_EQ(windows.Placement(h)->normal, (Rect{100, 50, 500, 350}));

  const Rect place{300, 200, 700, 500};
  ASSERT_TRUE(windows.SetPlacement(h, WindowPlacement{ShowState::Minimized, place}));
  EXPECT_TRUE(::IsIconic(window.Hwnd()));
  EXPECT_EQ(windows.Placement(h), (WindowPlacement{ShowState::Minimized, place}));

  ASSERT_TRUE(windows.SetPlacement(h, WindowPlacement{ShowState::Normal, place}));
  EXPECT_FALSE(::IsIconic(window.Hwnd()));
  EXPECT_EQ(windows.WindowRect(h), place);
  EXPECT_EQ(windows.Placement(FromHwnd(nullptr)), std::nullopt);
}

// A restore place given alone leaves the window in its state and the activation where it was: a
// maximised window stays maximised, and the window that was active stays active.
TEST(Win32WindowManager, RestorePlaceAloneNeitherChangesTheStateNorActivates) {
  TestWindow active({.title = L"vwm active"});
  TestWindow window({.title = L"vwm restore place"});
  ::ShowWindow(window.Hwnd(), SW_MAXIMIZE);
  ::SetActiveWindow(active.Hwnd());
  ASSERT_TRUE(::IsZoomed(window.Hwnd()));
  ASSERT_EQ(::GetActiveWindow(), active.Hwnd());
  Win32WindowManager windows;
  const WindowHandle h = FromHwnd(window.Hwnd());
  const Rect place{320, 210, 720, 510};
  ASSERT_TRUE(windows.SetRestorePlace(h, place));
  EXPECT_TRUE(::IsZoomed(window.Hwnd()));
  EXPECT_EQ(windows.Placement(h), (WindowPlacement{ShowState::Maximized, place}));
  EXPECT_EQ(::GetActiveWindow(), active.Hwnd());
  ::ShowWindow(window.Hwnd(), SW_RESTORE);
  EXPECT_EQ(windows.WindowRect(h), place);
}

TEST(Win32WindowManager, ScreenMeasures) {
  Win32WindowManager windows;
  const Size screen = windows.PrimaryScreenSize();
  EXPECT_EQ(screen.width, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(screen.height, ::GetSystemMetrics(SM_CYSCREEN));
  const Rect work = windows.PrimaryWorkArea();
  EXPECT_GT(work.Width(), 0);
  EXPECT_LE(work.Width(), screen.width);
}

TEST(Win32WindowManager, MonitorsIncludeThePrimaryWithItsWorkArea) {
  Win32WindowManager windows;
  const std::vector<MonitorArea> monitors = windows.Monitors();
  const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                    [](const MonitorArea& m) { return m.primary; });
  ASSERT_NE(primary, monitors.end());
  const Size screen = windows.PrimaryScreenSize();
  EXPECT_EQ(primary->bounds, (Rect{0, 0, screen.width, screen.height}));
  // Not compared with SPI_GETWORKAREA: under Wine a process may keep the work area it read
  // first, while the monitor's own answer follows the task bar.
  const Rect work = primary->workArea;
  EXPECT_GT(work.Width(), 0);
  EXPECT_GT(work.Height(), 0);
  EXPECT_TRUE(work.left >= 0 && work.top >= 0 && work.right <= screen.width &&
              work.bottom <= screen.height);
}

TEST(Win32WindowManager, PostCloseAsksTheWindowAndARefusalHasAReason) {
  TestWindow window({.title = L"Vantrel close probe"});
  Win32WindowManager windows;
  const WindowHandle h = FromHwnd(window.Hwnd());
  EXPECT_EQ(windows.LastRefusal(), L"");
  ASSERT_TRUE(windows.PostClose(h));
  // The default handling of WM_CLOSE destroys the window once it is taken from the queue.
  EXPECT_TRUE(testing::PumpUntil([&] { return !windows.IsWindow(h); }));

  EXPECT_FALSE(windows.PostClose(h));
  EXPECT_NE(windows.LastRefusal(), L"");
}

// What tells a ghost and a Store app's frame: the class name, the ghost's hung window and the
// frame's child of a class. An ordinary window is no ghost and has no such child.
TEST(Win32WindowManager, ClassNamesChildrenAndNoGhostForAnOrdinaryWindow) {
  TestWindow window({.title = L"Vantrel class probe", .withIcon = false});
  const HWND child = ::CreateWindowExW(0, L"STATIC", L"inner", WS_CHILD, 0, 0, 10, 10,
                                       window.Hwnd(), nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  Win32WindowManager windows;
  const WindowHandle h = FromHwnd(window.Hwnd());
  EXPECT_EQ(windows.ClassName(h), L"VantrelTestWindowPlain");
  EXPECT_EQ(windows.ChildOfClass(h, L"Static"), std::optional<WindowHandle>(FromHwnd(child)));
  EXPECT_EQ(windows.ChildOfClass(h, L"Windows.UI.Core.CoreWindow"), std::nullopt);
  EXPECT_EQ(windows.HungWindowFromGhost(h), std::nullopt);
  EXPECT_EQ(CommandTarget(windows, h), h);
  EXPECT_EQ(ProgramProcessId(windows, h), ::GetCurrentProcessId());
}

// A command on a window that has just gone is refused with the system's invalid-handle error,
// which the status bar tells as the window gone, not as a refusal.
TEST(Win32WindowManager, ACommandOnAGoneWindowIsToldAsGone) {
  WindowHandle gone;
  {
    TestWindow window({.title = L"Vantrel short-lived"});
    gone = FromHwnd(window.Hwnd());
  }
  Win32WindowManager windows;
  Rect rect;
  struct Case {
    const wchar_t* command;
    std::function<bool()> run;
  };
  const Case cases[] = {
      {L"Show", [&] { return ShowSelectedWindow(windows, gone, rect); }},
      {L"Hide", [&] { return HideSelectedWindow(windows, gone); }},
      {L"To Center", [&] { return CenterSelectedWindow(windows, gone, rect); }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.run()) << c.command;
    EXPECT_EQ(windows.LastRefusalCode(), static_cast<std::uint32_t>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(FailedCommandText(windows, gone, c.command, L"Short"),
              std::wstring(c.command) + L": the window \"Short\" is gone.");
  }
}

}  // namespace
}  // namespace vantrel
