// The layouts as the program's windows reach them through the controller, against fakes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "control/program_controller.h"
#include "fakes/fake_process_table.h"
#include "fakes/fake_text_file_store.h"
#include "fakes/fake_window_manager.h"

namespace vantrel {
namespace {

using testing::FakeProcessTable;
using testing::FakeTextFileStore;
using testing::FakeWindowManager;

const std::wstring kLayoutsPath = L"C:\\Vantrel\\layouts.json";

// The windowed side: the questions' answers given in advance, the timers asked for recorded.
class LayoutsPort : public ControllerPort {
 public:
  void SetRefreshTimer(std::optional<int>) override {}
  void RefreshSoon() override {}
  bool MoreTypingWaiting() const override { return false; }
  void FlushWhenIdle() override {}
  void SetTarget(const Rect&) override {}
  void ShowOverlay() override {}
  bool AskYesNo(const std::wstring& question) override {
    questions.push_back(question);
    if (answers.empty())
      return false;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void Inform(std::wstring_view text) override { notices.emplace_back(text); }
  void ShowError(const std::wstring& text) override { errors.push_back(text); }
  std::optional<FileChoice> AskListFile() override { return std::nullopt; }
  void CheckForUpdates() override {}
  void SetLayoutDpiTimer(int delayMs) override { dpiTimer = delayMs; }

  std::vector<bool> answers;
  std::vector<std::wstring> questions;
  std::vector<std::wstring> notices;
  std::vector<std::wstring> errors;
  std::optional<int> dpiTimer;
};

class LayoutsControllerTest : public ::testing::Test {
 protected:
  LayoutsControllerTest() {
    processes.Add(10, L"ed.exe", L"C:\\ed.exe");
    doc = windows.Add({.title = L"doc", .rect = {10, 10, 410, 310}, .process = 10});
    controller.SetPort(&port);
  }

  FakeWindowManager windows;
  FakeProcessTable processes;
  FakeTextFileStore files;
  LayoutsPort port;
  WindowHandle doc = 0;
  std::int64_t wallSeconds = 1797523200;
  ProgramController controller{
      ControllerServices{windows, processes, files, nullptr,
                         [](std::wstring_view a, std::wstring_view b) { return a.compare(b); }, 99,
                         L"C:\\Vantrel\\options.conf", kLayoutsPath, [this] { return wallSeconds; },
                         [] { return std::int64_t{0}; }}};
};

// The timer is asked for while a restored window waits to take its new monitor's DPI, and each
// tick looks again; the window is placed again once it has taken it.
TEST_F(LayoutsControllerTest, ARestoreOntoAnotherDpiArmsTheTimerUntilTheWindowIsPlacedAgain) {
  windows.monitors = {MonitorArea{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                      MonitorArea{{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, false}};
  windows.monitorDpis = {96, 144};
  const Rect saved{2000, 100, 2600, 550};
  windows.SetPos(doc, ZOrder::Top, saved.left, saved.top, saved.Width(), saved.Height(),
                 swp::kNoZOrder);
  windows.Window(doc).dpi = 144;
  layouts::LayoutBook book(windows, processes, files, kLayoutsPath, [] { return 1; });
  ASSERT_TRUE(book.Save(L"Right").saved);
  windows.Window(doc).scalesWithDpi = true;
  windows.SetPos(doc, ZOrder::Top, 10, 10, 0, 0, swp::kNoZOrder | swp::kNoSize);
  windows.dpiChangesWait = true;

  controller.RestoreLayout(layouts::LayoutId{L"Right", false});
  ASSERT_EQ(port.dpiTimer, layouts::kDpiFollowUpIntervalMs);
  port.dpiTimer.reset();
  controller.LayoutDpiTick();  // not taken yet: asked again
  ASSERT_EQ(port.dpiTimer, layouts::kDpiFollowUpIntervalMs);
  port.dpiTimer.reset();
  windows.DeliverDpiChanges();
  controller.LayoutDpiTick();
  EXPECT_EQ(port.dpiTimer, std::nullopt);
  EXPECT_EQ(windows.Window(doc).rect, saved);
}

}  // namespace
}  // namespace vantrel
