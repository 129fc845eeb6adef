// The automatic layouts on real windows, through the program's controller: a window moved in
// one display set-up comes back to its place when the earlier set-up returns. Wine's virtual
// desktop has one monitor, so the set-up is the one thing faked here, and the clock; the
// windows, the moves and the layouts file are real.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window_moves_watch.h"
#include "control/program_controller.h"
#include "platform/win32_case_mapping.h"
#include "platform/win32_process_table.h"
#include "platform/win32_text.h"
#include "platform/win32_text_file_store.h"
#include "platform/win32_window_manager.h"
#include "test_windows.h"

namespace vantrel {
namespace {

using testing::PumpUntil;
using testing::TestWindow;

// The real windows, on the real monitor, or beside it a second one plugged in.
class SwitchableSetup : public Win32WindowManager {
 public:
  std::vector<NamedMonitor> NamedMonitors() const override {
    std::vector<NamedMonitor> monitors = Win32WindowManager::NamedMonitors();
    if (secondMonitor && !monitors.empty()) {
      const Rect first = monitors.front().area.bounds;
      const Rect second{first.right, first.top, first.right + 1920, first.top + 1080};
      monitors.push_back({MonitorArea{second, second, false}, L"\\\\.\\DISPLAY9"});
    }
    return monitors;
  }
  bool secondMonitor = false;
};

class Port : public ControllerPort {
 public:
  void SetRefreshTimer(std::optional<int>) override {}
  void RefreshSoon() override {}
  bool MoreTypingWaiting() const override { return false; }
  void FlushWhenIdle() override {}
  void SetTarget(const Rect&) override {}
  void ShowOverlay() override {}
  bool AskYesNo(const std::wstring&) override { return false; }
  void Inform(std::wstring_view) override {}
  void ShowError(const std::wstring& text) override { errors.push_back(text); }
  std::optional<FileChoice> AskListFile() override { return std::nullopt; }
  void CheckForUpdates() override {}
  void SetAutoLayoutTimer(std::optional<std::int64_t> delay) override { timer = delay; }

  std::optional<std::int64_t> timer;
  std::vector<std::wstring> errors;
};

std::wstring TempPath(const std::wstring& name) {
  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  const std::wstring path =
      std::wstring(folder) + L"vantrel-auto-" + std::to_wstring(::GetCurrentProcessId()) + name;
  ::DeleteFileW(path.c_str());
  return path;
}

RECT RectOf(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

WindowHandle HandleOf(HWND hwnd) {
  return static_cast<WindowHandle>(reinterpret_cast<UINT_PTR>(hwnd));
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class AutoLayoutTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ::DeleteFileW(settingsPath_.c_str());
    ::DeleteFileW(layoutsPath_.c_str());
  }

  // The timer's due call, the clock moved on to its deadline first, as the window's timer would.
  void RunTimer() {
    ASSERT_TRUE(port_.timer) << "a take or restore is due";
    now_ += *port_.timer;
    controller_.AutoLayoutTick();
  }

  SwitchableSetup windows_;
  Win32ProcessTable processes_;
  Win32TextFileStore files_;
  Win32CaseMapping caseMapping_;
  Port port_;
  std::int64_t now_ = 1'000'000;
  const std::wstring settingsPath_ = TempPath(L"-options.conf");
  const std::wstring layoutsPath_ = TempPath(L"-layouts.json");
  ProgramController controller_{ControllerServices{
      windows_, processes_, files_, &caseMapping_, CompareTextUserLocale,
      static_cast<ProcessId>(::GetCurrentProcessId()), settingsPath_, layoutsPath_,
      [] { return std::int64_t{1'800'000'000}; }, [this] { return now_; }}};
};

TEST_F(AutoLayoutTest, AWindowMovedInAnotherSetUpComesBackWhenTheFirstReturns) {
  const RECT home{120, 80, 520, 380};
  TestWindow window({.title = L"vantrel auto layout probe", .rect = home});
  controller_.SetPort(&port_);
  controller_.LoadSettings(Size{1280, 1024}, 96);
  EXPECT_FALSE(port_.timer) << "off at first: nothing runs";
  controller_.Settings().autoLayouts = true;
  controller_.OptionsAccepted();
  RunTimer();  // the layout of this set-up, taken once the windows settled
  ASSERT_FALSE(port_.timer);

  // A second monitor comes: it has no layout yet, so nothing is put back, and the places the
  // system gave the windows meanwhile are not taken.
  windows_.secondMonitor = true;
  controller_.DisplayChanged();
  RunTimer();
  EXPECT_FALSE(port_.timer);
  // The user moves the window in this set-up after the quiet time, and the set-up gets its
  // layout once the window settled.
  now_ += layouts::kDisplayQuietTime;
  ::SetWindowPos(window.Hwnd(), nullptr, 700, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  controller_.WindowMoved(HandleOf(window.Hwnd()));
  RunTimer();
  const RECT moved = RectOf(window.Hwnd());
  ASSERT_EQ(moved.left, 700);

  // The second monitor goes: the first set-up's layout puts the window back.
  windows_.secondMonitor = false;
  controller_.DisplayChanged();
  RunTimer();
  EXPECT_TRUE(PumpUntil([&] { return SameRect(RectOf(window.Hwnd()), home); }))
      << RectOf(window.Hwnd()).left << "," << RectOf(window.Hwnd()).top;
  EXPECT_NE(controller_.StatusText().find(L"put back"), std::wstring::npos)
      << controller_.StatusText();

  // And the second set-up's own layout when it comes again.
  windows_.secondMonitor = true;
  controller_.DisplayChanged();
  RunTimer();
  EXPECT_TRUE(PumpUntil([&] { return SameRect(RectOf(window.Hwnd()), moved); }))
      << RectOf(window.Hwnd()).left << "," << RectOf(window.Hwnd()).top;
  EXPECT_TRUE(port_.errors.empty());
}

TEST_F(AutoLayoutTest, OffMeansNoLayoutIsTakenAndNoHook) {
  TestWindow window({.title = L"vantrel auto layout off probe"});
  controller_.SetPort(&port_);
  controller_.LoadSettings(Size{1280, 1024}, 96);
  controller_.DisplayChanged();
  controller_.WindowMoved(HandleOf(window.Hwnd()));
  EXPECT_FALSE(port_.timer);
  EXPECT_EQ(::GetFileAttributesW(layoutsPath_.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Windows calls the hook's callback with each event's own number and the window's handle, on
// the thread that set the hook. Wine 8 sends no such events for other programs' windows, so the
// test plays the system, with real windows: only a move of a window a layout keeps, away from
// where the last take saw it, starts the countdown to a take.
TEST_F(AutoLayoutTest, TheWinEventCallbackStartsATakeOnlyForAMoveOfAWindowALayoutKeeps) {
  TestWindow kept({.title = L"vantrel hook kept", .rect = {100, 100, 400, 300}});
  TestWindow other({.title = L"vantrel hook other", .rect = {450, 100, 750, 300}});
  TestWindow tool(
      {.title = L"vantrel hook tool", .rect = {100, 350, 300, 450}, .exStyle = WS_EX_TOOLWINDOW});
  TestWindow never({.title = L"vantrel hook never active",
                    .rect = {350, 350, 550, 450},
                    .exStyle = WS_EX_NOACTIVATE});
  const HWND child =
      ::CreateWindowExW(0, L"STATIC", L"vantrel hook child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20,
                        kept.Hwnd(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(child);
  controller_.SetPort(&port_);
  controller_.LoadSettings(Size{1280, 1024}, 96);
  controller_.Settings().autoLayouts = true;
  controller_.OptionsAccepted();
  RunTimer();  // the first take: where the windows are now
  ASSERT_FALSE(port_.timer);

  WindowMovesWatch watch;
  watch.Start([&](WindowHandle window) { controller_.WindowMoved(window); });
  ASSERT_TRUE(watch.Watching());
  auto event = [](DWORD number, HWND window, LONG object = OBJID_WINDOW) {
    WindowMovesWatch::OnEvent(nullptr, number, window, object, CHILDID_SELF, 0, 0);
  };
  auto move = [](HWND window) {
    const RECT r = RectOf(window);
    ::SetWindowPos(window, nullptr, r.left + 40, r.top + 20, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  struct Step {
    const char* name;
    std::function<void()> act;
    bool starts;
  };
  const Step steps[] = {
      {"a move that ended where the last take saw the window",
       [&] { event(EVENT_SYSTEM_MOVESIZEEND, kept.Hwnd()); }, false},
      {"a tool window moved",
       [&] {
         move(tool.Hwnd());
         event(EVENT_SYSTEM_MOVESIZEEND, tool.Hwnd());
       },
       false},
      {"a window never activated moved",
       [&] {
         move(never.Hwnd());
         event(EVENT_SYSTEM_MOVESIZEEND, never.Hwnd());
       },
       false},
      // The window is moved now; the events below are not about that move.
      {"the moved window's caret",
       [&] {
         move(kept.Hwnd());
         event(EVENT_SYSTEM_MOVESIZEEND, kept.Hwnd(), OBJID_CARET);
       },
       false},
      {"a location change, as the pointer and the caret send",
       [&] { event(EVENT_OBJECT_LOCATIONCHANGE, kept.Hwnd()); }, false},
      {"a window shown", [&] { event(EVENT_OBJECT_SHOW, kept.Hwnd()); }, false},
      {"a child window's move", [&] { event(EVENT_SYSTEM_MOVESIZEEND, child); }, false},
      {"the moved window's move ended", [&] { event(EVENT_SYSTEM_MOVESIZEEND, kept.Hwnd()); },
       true},
      {"minimised",
       [&] {
         ::ShowWindow(kept.Hwnd(), SW_SHOWMINNOACTIVE);
         event(EVENT_SYSTEM_MINIMIZESTART, kept.Hwnd());
       },
       true},
      {"restored",
       [&] {
         ::ShowWindow(kept.Hwnd(), SW_SHOWNOACTIVATE);
         event(EVENT_SYSTEM_MINIMIZEEND, kept.Hwnd());
       },
       true},
      {"switched to, unchanged", [&] { event(EVENT_SYSTEM_FOREGROUND, kept.Hwnd()); }, false},
      // A maximise by the caption button or the keyboard tells nothing of its own.
      {"switched away from after it was maximised",
       [&] {
         ::ShowWindow(kept.Hwnd(), SW_SHOWMAXIMIZED);
         event(EVENT_SYSTEM_FOREGROUND, other.Hwnd());
       },
       true},
      {"switched to another, none changed", [&] { event(EVENT_SYSTEM_FOREGROUND, kept.Hwnd()); },
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(port_.timer.has_value(), step.starts);
    if (port_.timer)
      RunTimer();  // the take; the next step starts from it
    ASSERT_FALSE(port_.timer);
  }
  watch.Stop();
  EXPECT_FALSE(watch.Watching());
  move(other.Hwnd());
  event(EVENT_SYSTEM_MOVESIZEEND, other.Hwnd());
  EXPECT_FALSE(port_.timer) << "a stopped watch tells nobody";
}

}  // namespace
}  // namespace vantrel
