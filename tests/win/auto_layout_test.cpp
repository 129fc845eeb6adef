// The automatic layouts on real windows, through the program's controller: a window moved in
// one display set-up comes back to its place when the earlier set-up returns. Wine's virtual
// desktop has one monitor, so the set-up is the one thing faked here, and the clock; the
// windows, the moves and the layouts file are real.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

  // A second monitor comes: after two quiet seconds, and the quiet time, a layout of its own.
  windows_.secondMonitor = true;
  controller_.DisplayChanged();
  RunTimer();
  RunTimer();
  // The user moves the window in this set-up, and the layout follows once it settled.
  ::SetWindowPos(window.Hwnd(), nullptr, 700, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  controller_.WindowsMoved();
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
  controller_.WindowsMoved();
  EXPECT_FALSE(port_.timer);
  EXPECT_EQ(::GetFileAttributesW(layoutsPath_.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace vantrel
