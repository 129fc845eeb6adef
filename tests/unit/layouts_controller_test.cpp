// The layouts as the program's windows reach them through the controller, against fakes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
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
    if (meanwhile)
      std::exchange(meanwhile, nullptr)();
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
  std::optional<std::wstring> AskNewLayoutName(const std::wstring& offered) override {
    offeredNames.push_back(offered);
    if (whileNaming)
      std::exchange(whileNaming, nullptr)();
    if (names.empty())
      return std::nullopt;
    const std::optional<std::wstring> name = names.front();
    names.erase(names.begin());
    return name;
  }

  // Another program's change, made while the next question is open.
  std::function<void()> meanwhile;
  std::function<void()> whileNaming;               // the same, while the name box is open
  std::vector<std::optional<std::wstring>> names;  // the answers to the name box, in turn
  std::vector<std::wstring> offeredNames;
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

// What another program (vantrelctl) does to the same file.
class OtherProgram {
 public:
  OtherProgram(FakeWindowManager& windows, FakeProcessTable& processes, FakeTextFileStore& files)
      : book_(windows, processes, files, kLayoutsPath, [this] { return now; }) {}
  void Save(const std::wstring& name) {
    ASSERT_TRUE(book_.Save(name, layouts::Replace::Any).saved);
  }
  std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    for (const layouts::LayoutEntry& entry : book_.Entries())
      names.push_back(entry.automatic ? L"auto" : entry.name);
    return names;
  }
  // "Work" at 100, then "Home" at 200.
  void SaveWorkThenHome() {
    Save(L"Work");
    now = 200;
    Save(L"Home");
  }
  layouts::LayoutEntry Entry(const std::wstring& name) { return book_.Find(name).value(); }

  std::int64_t now = 100;

 private:
  layouts::LayoutBook book_;
};

TEST_F(LayoutsControllerTest, DeleteAsksFirstAndAnewWhenTheLayoutWasSavedAgainMeanwhile) {
  OtherProgram other(windows, processes, files);
  other.SaveWorkThenHome();
  const layouts::LayoutEntry work = other.Entry(L"Work");

  // No: nothing is deleted.
  port.answers = {false};
  EXPECT_EQ(controller.DeleteLayout(work), L"");
  EXPECT_EQ(port.questions, std::vector<std::wstring>{L"Delete the layout \"Work\"?"});
  EXPECT_EQ(other.Names(), (std::vector<std::wstring>{L"Home", L"Work"}));

  // Saved again by vantrelctl while the question was open: asked anew about it.
  port.questions.clear();
  port.answers = {true, true};
  port.meanwhile = [&] {
    other.now = 300;
    other.Save(L"Work");
  };
  EXPECT_EQ(controller.DeleteLayout(work), L"Layout \"Work\" deleted");
  EXPECT_EQ(port.questions, (std::vector<std::wstring>{
                                L"Delete the layout \"Work\"?",
                                L"The layout \"Work\" was saved again meanwhile. Delete it?"}));
  EXPECT_EQ(controller.StatusText(), L"Layout \"Work\" deleted");
  EXPECT_EQ(other.Names(), std::vector<std::wstring>{L"Home"});
  EXPECT_TRUE(port.errors.empty());
}

TEST_F(LayoutsControllerTest, RenameFollowsTheNameRuleAndTheQuestionsOfSaveLayout) {
  OtherProgram other(windows, processes, files);
  other.SaveWorkThenHome();
  const layouts::LayoutEntry work = other.Entry(L"Work");

  // An empty name is refused and asked again; the same name changes nothing.
  port.names = {L"", L"Work"};
  EXPECT_EQ(controller.RenameLayout(work), L"");
  EXPECT_EQ(port.errors, std::vector<std::wstring>{L"a layout's name cannot be empty"});
  EXPECT_EQ(port.offeredNames, (std::vector<std::wstring>{L"Work", L""}));

  // A name that is taken: No asks the name again; Yes, with that layout saved again by
  // vantrelctl meanwhile, asks again too; then Yes replaces it.
  port.errors.clear();
  port.offeredNames.clear();
  port.names = {L"Home", L"Home", L"Home"};
  port.answers = {false, true, true};
  port.questions.clear();
  port.meanwhile = [&] {  // nothing while the first question is open; during the second:
    port.meanwhile = [&] {
      other.now = 300;
      other.Save(L"Home");
    };
  };
  EXPECT_EQ(controller.RenameLayout(work), L"Layout \"Work\" renamed \"Home\"");
  EXPECT_EQ(port.questions.size(), 3u);
  EXPECT_EQ(port.offeredNames, (std::vector<std::wstring>{L"Work", L"Home", L"Home"}));
  EXPECT_EQ(other.Names(), std::vector<std::wstring>{L"Home"});
  EXPECT_EQ(other.Entry(L"Home").takenAt, work.takenAt);  // the renamed one, not the replaced
  EXPECT_TRUE(port.errors.empty());

  // The layout itself saved again while the name box was open: the name is asked anew, and
  // the layout as it is now is renamed.
  other.now = 400;
  other.Save(L"Work");
  const layouts::LayoutEntry seen = other.Entry(L"Work");
  port.offeredNames.clear();
  port.names = {L"Office", L"Office"};
  port.whileNaming = [&] {
    other.now = 500;
    other.Save(L"Work");
  };
  EXPECT_EQ(controller.RenameLayout(seen), L"Layout \"Work\" renamed \"Office\"");
  EXPECT_EQ(port.offeredNames, (std::vector<std::wstring>{L"Work", L"Office"}));
  EXPECT_EQ(other.Entry(L"Office").takenAt, 500);

  // An automatic layout keeps its set-up's name.
  layouts::LayoutEntry automatic = work;
  automatic.automatic = true;
  port.offeredNames.clear();
  EXPECT_EQ(controller.RenameLayout(automatic), L"");
  EXPECT_TRUE(port.offeredNames.empty());
}

}  // namespace
}  // namespace vantrel
