// The program without its windows: one list and one selection for every view, the saved list,
// and the moments the settings are read and written, against fakes.
#include "control/program_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/fake_process_table.h"
#include "fakes/fake_text_file_store.h"
#include "fakes/fake_window_manager.h"

namespace vantrel {
namespace {

using testing::FakeProcessTable;
using testing::FakeTextFileStore;
using testing::FakeWindow;
using testing::FakeCall;
using testing::FakeWindowManager;

const std::wstring kSettingsPath = L"C:\\Vantrel\\options.conf";
const std::wstring kListPath = L"C:\\Users\\me\\windows.txt";

// Owner programs by process id: process 7 is "mailer.exe", every other "p<id>.exe".
class OwnersByProcess : public OwnerProcessNames {
 public:
  explicit OwnersByProcess(const FakeWindowManager& windows) : windows_(windows) {}
  std::wstring OwnerName(WindowHandle window) override {
    const ProcessId id = windows_.OwnerProcessId(window);
    return id == 7 ? L"C:\\Apps\\mailer.exe" : L"C:\\p" + std::to_wstring(id) + L".exe";
  }

 private:
  const FakeWindowManager& windows_;
};

// The windowed side, as a record of what the controller asked of it.
class FakePort : public ControllerPort {
 public:
  void SetRefreshTimer(std::optional<int> seconds) override {
    timer = seconds;
    ++timerSets;
  }
  void RefreshSoon() override { ++refreshesAsked; }
  bool MoreTypingWaiting() const override { return typingQueued; }
  void FlushWhenIdle() override { ++flushesAsked; }
  void SetTarget(const Rect& rect) override { target = rect; }
  void ShowOverlay() override { ++overlays; }
  bool AskYesNo(const std::wstring& question) override {
    questions.push_back(question);
    return answerYes;
  }
  void Inform(std::wstring_view text) override { errors.emplace_back(text); }
  void ShowError(const std::wstring& text) override { errors.push_back(text); }
  std::optional<FileChoice> AskListFile() override { return listFile; }
  void CheckForUpdates() override { ++updateChecks; }

  std::optional<int> timer;
  int timerSets = 0;
  int refreshesAsked = 0;
  bool typingQueued = false;
  int flushesAsked = 0;
  Rect target;
  int overlays = 0;
  std::vector<std::wstring> questions;
  bool answerYes = false;
  std::vector<std::wstring> errors;
  std::optional<FileChoice> listFile = FileChoice{kListPath, 3};
  int updateChecks = 0;
};

// Counts what the views hear.
class CountingListener : public ControllerListener {
 public:
  void RowsChanged() override { ++rows; }
  void SelectionChanged() override { ++selections; }
  void StatusChanged() override { ++statuses; }
  int rows = 0;
  int selections = 0;
  int statuses = 0;
};

class ProgramControllerTest : public ::testing::Test {
 protected:
  ProgramControllerTest() {
    controller_.SetPort(&port_);
    controller_.AddListener(&listener_);
    controller_.SetOwnerNamesFactory([this] { return std::make_unique<OwnersByProcess>(windows_); });
  }

  WindowHandle Add(const std::wstring& title, bool visible = true, ProcessId process = 1) {
    return windows_.Add(FakeWindow{.title = title, .visible = visible, .process = process});
  }
  std::vector<std::wstring> Titles() const {
    std::vector<std::wstring> titles;
    for (const WindowRow& row : controller_.Model().Rows())
      titles.push_back(row.title);
    return titles;
  }
  std::optional<std::wstring> SelectedTitle() const {
    const WindowRow* row = controller_.Model().SelectedRow();
    return row ? std::optional<std::wstring>(row->title) : std::nullopt;
  }
  // The first fields of the text file Save List As wrote: one title per line after the head.
  std::string SavedList() const {
    const auto found = files_.files.find(kListPath);
    return found == files_.files.end() ? std::string() : found->second;
  }
  std::vector<FakeCall> CallsNamed(const std::string& name) const {
    std::vector<FakeCall> found;
    for (const FakeCall& call : windows_.calls) {
      if (call.name == name)
        found.push_back(call);
    }
    return found;
  }

  FakeWindowManager windows_;
  FakeProcessTable processes_;
  FakeTextFileStore files_;
  FakePort port_;
  CountingListener listener_;
  ProgramController controller_{ControllerServices{
      windows_, processes_, files_, nullptr,
      [](std::wstring_view a, std::wstring_view b) { return a.compare(b); }, 99, kSettingsPath}};
};

// The list, the selection every view shows and the saved file are one: with each search
// option, the rows listed are the rows saved.
TEST_F(ProgramControllerTest, TheSavedListIsTheListedRowsUnderEverySearchOption) {
  Add(L"Inbox - Mail", true, 7);
  Add(L"Mail merge help");
  Add(L"Notes", true, 7);
  struct Case {
    SearchOptions options;
    std::wstring filter;
    std::vector<std::wstring> listed;
  };
  const Case cases[] = {
      {{}, L"mail", {L"Inbox - Mail", L"Mail merge help"}},
      {{}, L"mail inbox", {}},
      {{.wordsAnyOrder = true}, L"mail inbox", {L"Inbox - Mail"}},
      {{.wordsAnyOrder = true}, L"help merge", {L"Mail merge help"}},
      {{.programName = true}, L"mailer", {L"Inbox - Mail", L"Notes"}},
      {{.wordsAnyOrder = true, .programName = true}, L"notes mailer", {L"Notes"}},
  };
  for (const Case& c : cases) {
    SettingsValues& settings = controller_.Settings();
    settings.listType = kListAll;
    settings.wordsAnyOrder = c.options.wordsAnyOrder;
    settings.matchProgramName = c.options.programName;
    settings.ignoreCaseAll = c.options.ignoreCaseAll;
    controller_.RefreshFor(c.filter);
    EXPECT_EQ(Titles(), c.listed) << c.filter;

    files_.files.erase(kListPath);
    controller_.SaveListAs();
    const std::string saved = SavedList();
    for (const std::wstring title : {L"Inbox - Mail", L"Mail merge help", L"Notes"}) {
      const bool listed = std::find(c.listed.begin(), c.listed.end(), title) != c.listed.end();
      const std::string narrow(title.begin(), title.end());
      EXPECT_EQ(saved.find(narrow) != std::string::npos, listed) << c.filter << ": " << narrow;
    }
  }
}

TEST_F(ProgramControllerTest, TheSelectionAfterEachKindOfRebuild) {
  const WindowHandle a = Add(L"a");
  const WindowHandle b = Add(L"b");
  Add(L"c", false);
  controller_.SetListMode(kListAll);
  struct Case {
    const char* rebuild;
    void (*run)(ProgramController&, FakeWindowManager&, WindowHandle);
    std::optional<std::wstring> selected;
  };
  const Case cases[] = {
      {"timer", [](ProgramController& c, FakeWindowManager&, WindowHandle) { c.TimerRefresh(); },
       L"b"},
      {"timer, the window gone",
       [](ProgramController& c, FakeWindowManager& w, WindowHandle picked) {
         w.Remove(picked);
         c.TimerRefresh();
       },
       L"a"},
      {"Refresh", [](ProgramController& c, FakeWindowManager&, WindowHandle) { c.Refresh(); },
       L"a"},
      {"filter", [](ProgramController& c, FakeWindowManager&, WindowHandle) { c.SetFilterText(L"b"); },
       L"b"},
      {"filter matching nothing",
       [](ProgramController& c, FakeWindowManager&, WindowHandle) { c.SetFilterText(L"zz"); },
       std::nullopt},
      {"mode", [](ProgramController& c, FakeWindowManager&, WindowHandle) { c.SetListMode(kListOnlyVisible); },
       L"a"},
  };
  for (const Case& c : cases) {
    if (!windows_.IsWindow(b))
      windows_.AddWithHandle(b, FakeWindow{.title = L"b"});
    controller_.SetListMode(kListAll);
    controller_.RefreshFor(L"");
    controller_.Select(b);
    ASSERT_EQ(SelectedTitle(), L"b");
    c.run(controller_, windows_, b);
    EXPECT_EQ(SelectedTitle(), c.selected) << c.rebuild;
    EXPECT_EQ(controller_.Model().DetailsLines().empty(), !c.selected) << c.rebuild;
  }
  EXPECT_TRUE(windows_.IsWindow(a));
}

// "Best matches first" orders the one list every view draws, with a filter text only; among
// equal matches the window used last comes first, whether the user raised it or the program
// showed it. With the options off the list keeps its alphabetical order and marks nothing.
TEST_F(ProgramControllerTest, BestMatchesFirstOrdersTheOneListAndTheFirstRowIsSelected) {
  Add(L"Explained \u2013 Mail");
  Add(L"Plans 2027.docx");
  const WindowHandle notes = Add(L"Notes on plans");
  const WindowHandle team = Add(L"TeamPlanner.xlsx");
  Add(L"Other");
  SettingsValues& settings = controller_.Settings();
  settings.listType = kListAll;
  const std::vector<std::wstring> alphabetical = {L"Explained \u2013 Mail", L"Notes on plans",
                                                  L"Plans 2027.docx", L"TeamPlanner.xlsx"};
  controller_.RefreshFor(L"pla");
  EXPECT_EQ(Titles(), alphabetical);
  EXPECT_EQ(SelectedTitle(), L"Explained \u2013 Mail");
  for (const WindowRow& row : controller_.Model().Rows())
    EXPECT_TRUE(row.marks.empty()) << "nothing marked with the options off";

  settings.bestFirst = true;
  controller_.RefreshFor(L"pla");
  // The two word starts tie; the enumeration puts the notes higher in the z-order.
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Plans 2027.docx", L"Notes on plans",
                                                 L"TeamPlanner.xlsx", L"Explained \u2013 Mail"}));
  EXPECT_EQ(SelectedTitle(), L"Plans 2027.docx");
  EXPECT_EQ(controller_.Model().Rows()[0].marks, (std::vector<TextSpan>{{0, 3}}));

  // Shown by the program: first among its equals at once, the z-order not followed yet.
  controller_.Select(team);
  controller_.ShowSelected();
  controller_.RefreshFor(L"pla");
  EXPECT_EQ(Titles()[1], L"TeamPlanner.xlsx");
  // Raised by the user since.
  windows_.Raise(notes);
  controller_.RefreshFor(L"pla");
  EXPECT_EQ(Titles()[1], L"Notes on plans");
  // In the foreground as the program is called up, where the z-order shows nothing of it.
  windows_.foreground = team;
  controller_.NoteForeground();
  controller_.RefreshFor(L"pla");
  EXPECT_EQ(Titles()[1], L"TeamPlanner.xlsx");
  // A window of the program's own in front tells nothing.
  windows_.foreground = windows_.Add(FakeWindow{.title = L"Vantrel", .process = 99});
  controller_.NoteForeground();
  windows_.foreground = notes;
  windows_.Window(notes).process = 99;
  controller_.NoteForeground();
  windows_.Window(notes).process = 1;
  controller_.RefreshFor(L"pla");
  EXPECT_EQ(Titles()[1], L"TeamPlanner.xlsx");
  // The timer keeps the pick; the order stays the ranking's.
  controller_.Select(team);
  controller_.TimerRefresh();
  EXPECT_EQ(SelectedTitle(), L"TeamPlanner.xlsx");
  EXPECT_EQ(Titles()[0], L"Plans 2027.docx");

  // No text: the alphabetical list of every window, nothing marked.
  controller_.RefreshFor(L"");
  const std::vector<std::wstring> all = Titles();
  EXPECT_EQ(all.size(), 6u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  for (const WindowRow& row : controller_.Model().Rows())
    EXPECT_TRUE(row.marks.empty());

  // Letters in order: found and marked, in the list's order when best first is off.
  controller_.RefreshFor(L"tmpl");
  EXPECT_EQ(Titles(), std::vector<std::wstring>{});
  settings.bestFirst = false;
  settings.lettersInOrder = true;
  controller_.RefreshFor(L"pla");
  EXPECT_EQ(Titles(), alphabetical);
  EXPECT_FALSE(controller_.Model().Rows()[0].marks.empty());
  controller_.RefreshFor(L"tmpl");
  EXPECT_EQ(Titles(), std::vector<std::wstring>{L"TeamPlanner.xlsx"});
  EXPECT_EQ(controller_.Model().Rows()[0].marks, (std::vector<TextSpan>{{0, 1}, {3, 3}}));
}

// Close asks for one refresh a moment later, which rebuilds from the first row.
TEST_F(ProgramControllerTest, CloseAsksForARefreshSoonAndTheRefreshStartsAtTheTop) {
  Add(L"a");
  const WindowHandle b = Add(L"b");
  controller_.RefreshFor(L"");
  controller_.SetListMode(kListAll);
  controller_.Select(b);
  controller_.CloseSelected();
  ASSERT_EQ(CallsNamed("PostClose").size(), 1u);
  EXPECT_EQ(CallsNamed("PostClose")[0].window, b);
  EXPECT_EQ(port_.refreshesAsked, 1);
  windows_.Remove(b);
  controller_.Refresh();
  EXPECT_EQ(SelectedTitle(), L"a");
}

// Up in the box, Down in the list, a click in the list, Ctrl+W: every view moves one selection,
// and Enter then shows the window the user last picked.
TEST_F(ProgramControllerTest, OneSelectionForTheBoxTheListAndTheCommands) {
  const WindowHandle a = Add(L"q a");
  const WindowHandle b = Add(L"q b");
  const WindowHandle c = Add(L"q c");
  controller_.SetListMode(kListAll);
  controller_.SetFilterText(L"q");
  struct Step {
    const char* what;
    void (*run)(ProgramController&, WindowHandle);
    WindowHandle selected;
  };
  const Step steps[] = {
      {"Up at the top stays", [](ProgramController& p, WindowHandle) { p.Step(-1); }, a},
      {"Down", [](ProgramController& p, WindowHandle) { p.Step(1); }, b},
      {"Down", [](ProgramController& p, WindowHandle) { p.Step(1); }, c},
      {"Down at the bottom stays", [](ProgramController& p, WindowHandle) { p.Step(1); }, c},
      {"a click on the first row", [](ProgramController& p, WindowHandle w) { p.Select(w); }, a},
  };
  for (const Step& step : steps) {
    step.run(controller_, a);
    EXPECT_EQ(controller_.Model().Selected(), step.selected) << step.what;
  }
  controller_.Select(c);
  controller_.CloseSelected();
  ASSERT_EQ(CallsNamed("PostClose").size(), 1u);
  EXPECT_EQ(CallsNamed("PostClose")[0].window, c);
  controller_.Select(b);
  controller_.ShowSelected();
  const std::vector<FakeCall> shown = CallsNamed("SetForeground");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().window, b);
  EXPECT_GT(listener_.selections, 0);
}

// While typed characters are still queued the rebuild waits; a command runs it first, so it
// acts on the list the text makes.
TEST_F(ProgramControllerTest, ABurstOfTypingRebuildsOnceAndACommandFlushesIt) {
  Add(L"alpha");
  const WindowHandle beta = Add(L"beta");
  controller_.SetListMode(kListAll);
  const int rebuilds = listener_.rows;
  port_.typingQueued = true;
  controller_.SetFilterText(L"b");
  controller_.SetFilterText(L"be");
  EXPECT_TRUE(controller_.FilterRebuildWaiting());
  EXPECT_EQ(listener_.rows, rebuilds);
  EXPECT_EQ(port_.flushesAsked, 1);
  EXPECT_EQ(controller_.SelectedWindow(), beta);
  EXPECT_FALSE(controller_.FilterRebuildWaiting());
  EXPECT_EQ(listener_.rows, rebuilds + 1);
  controller_.SetFilterText(L"be");  // the same text: nothing to do
  EXPECT_EQ(listener_.rows, rebuilds + 1);
}

// Which moments write the file, and what the refresh timer is after each.
TEST_F(ProgramControllerTest, TheSettingsMoments) {
  files_.files[kSettingsPath] = "[General]\nAutoRefresh=1\nRefreshTime=5\n";
  controller_.LoadSettings(Size{1920, 1080}, 96);
  EXPECT_EQ(port_.timer, 5);
  EXPECT_EQ(files_.replaceCalls, 0) << "the start writes nothing";
  EXPECT_EQ(port_.updateChecks, 1);

  struct Case {
    const char* moment;
    void (*run)(ProgramController&);
    bool written;
    std::optional<int> timer;
  };
  const Case cases[] = {
      {"options closed without OK", [](ProgramController&) {}, false, 5},
      {"OK", [](ProgramController& c) { c.OptionsAccepted(); }, true, 9},
      {"quick search hidden", [](ProgramController& c) { c.QuickSearchHidden(); }, true, 9},
      {"exit", [](ProgramController& c) { c.Exiting(); }, true, 9},
      {"quick search hidden as the windows go, after the exit",
       [](ProgramController& c) { c.QuickSearchHidden(); }, false, 9},
  };
  for (const Case& c : cases) {
    controller_.Settings().refreshTime = 9;  // the options dialog's edit
    const int writes = files_.replaceCalls;
    c.run(controller_);
    EXPECT_EQ(files_.replaceCalls > writes, c.written) << c.moment;
    EXPECT_EQ(port_.timer, c.timer) << c.moment;
  }
  EXPECT_NE(files_.files[kSettingsPath].find("RefreshTime=9"), std::string::npos);
}

// A refused write is shown and loses nothing: the next moment writes the same values.
TEST_F(ProgramControllerTest, AFailedSaveIsShownAndTheNextOneWrites) {
  controller_.LoadSettings(Size{1920, 1080}, 96);
  controller_.NoteLocked(false);
  controller_.NoteSearchBoxPlace(Point{40, 50});
  files_.refused.insert(kSettingsPath);
  controller_.QuickSearchHidden();
  ASSERT_EQ(port_.errors.size(), 1u);
  EXPECT_FALSE(files_.files.contains(kSettingsPath));
  files_.refused.clear();
  controller_.QuickSearchHidden();
  EXPECT_EQ(port_.errors.size(), 1u);
  const std::string saved = files_.files[kSettingsPath];
  EXPECT_NE(saved.find("StayOnTop=0"), std::string::npos) << saved;
  EXPECT_NE(saved.find("SearchX=40"), std::string::npos) << saved;
}

TEST_F(ProgramControllerTest, AListModeOutsideTheThreeListsNothingAndIsKeptAsNone) {
  Add(L"a");
  for (int mode : {3, -2, 99}) {
    controller_.SetListMode(mode);
    EXPECT_TRUE(Titles().empty()) << mode;
    EXPECT_EQ(controller_.ListMode(), -1) << mode;
  }
}

}  // namespace
}  // namespace vantrel
