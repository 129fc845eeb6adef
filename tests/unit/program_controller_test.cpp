// The program without its windows: one list and one selection for every view, the saved list,
// and the moments the settings are read and written, against fakes.
#include "control/program_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "actions/window_commands.h"
#include "fakes/fake_process_table.h"
#include "fakes/fake_text_file_store.h"
#include "fakes/fake_window_manager.h"

namespace vantrel {
namespace {

using testing::FakeCall;
using testing::FakeProcessTable;
using testing::FakeTextFileStore;
using testing::FakeWindow;
using testing::FakeWindowManager;

const std::wstring kSettingsPath = L"C:\\Vantrel\\options.conf";
const std::wstring kListPath = L"C:\\Users\\me\\windows.txt";
const std::wstring kLayoutsPath = L"C:\\Vantrel\\layouts.json";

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
    if (duringQuestion)
      duringQuestion();
    return answerYes;
  }
  void Inform(std::wstring_view text) override { errors.emplace_back(text); }
  void ShowError(const std::wstring& text) override { errors.push_back(text); }
  std::optional<FileChoice> AskListFile() override { return listFile; }
  void CheckForUpdates() override { ++updateChecks; }
  void SetAutoLayoutTimer(std::optional<std::int64_t> delayMs) override {
    autoLayoutTimer = delayMs;
  }
  std::optional<std::wstring> AskLayoutName(const std::wstring&) override {
    return std::exchange(layoutName, std::nullopt);
  }

  std::optional<int> timer;
  int timerSets = 0;
  int refreshesAsked = 0;
  bool typingQueued = false;
  int flushesAsked = 0;
  Rect target;
  int overlays = 0;
  std::vector<std::wstring> questions;
  bool answerYes = false;
  // What happens while the question is on screen: timers still run.
  std::function<void()> duringQuestion;
  std::vector<std::wstring> errors;
  std::optional<FileChoice> listFile = FileChoice{kListPath, 3};
  int updateChecks = 0;
  std::optional<std::wstring> layoutName;  // the next name asked for, once
  std::optional<std::int64_t> autoLayoutTimer;
};

// Counts what the views hear.
class CountingListener : public ControllerListener {
 public:
  void RowsChanged() override { ++rows; }
  void SelectionChanged() override { ++selections; }
  void StatusChanged() override { ++statuses; }
  void SettingsFileTaken() override { ++filesTaken; }
  int filesTaken = 0;
  int rows = 0;
  int selections = 0;
  int statuses = 0;
};

class ProgramControllerTest : public ::testing::Test {
 protected:
  ProgramControllerTest() {
    controller_.SetPort(&port_);
    controller_.AddListener(&listener_);
    controller_.SetOwnerNamesFactory(
        [this] { return std::make_unique<OwnersByProcess>(windows_); });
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

  // The automatic layouts' timer, fired at each deadline it is armed for until none is left.
  void RunAutoLayoutTimer() {
    for (int fired = 0; port_.autoLayoutTimer && fired < 10; ++fired) {
      nowMs_ += *port_.autoLayoutTimer;
      controller_.AutoLayoutTick();
    }
    EXPECT_EQ(port_.autoLayoutTimer, std::nullopt) << "the timer still armed";
  }

  FakeWindowManager windows_;
  FakeProcessTable processes_;
  FakeTextFileStore files_;
  FakePort port_;
  CountingListener listener_;
  std::int64_t nowMs_ = 0;
  ProgramController controller_{ControllerServices{
      .windows = windows_,
      .processes = processes_,
      .files = files_,
      .compare = [](std::wstring_view a, std::wstring_view b) { return a.compare(b); },
      .ownProcess = 99,
      .settingsPath = kSettingsPath,
      .layoutsPath = kLayoutsPath,
      .steadyMs = [this] { return nowMs_; }}};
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

// The rebuilds the user asks for (Refresh, the filter, the mode) start at the first row; the
// others keep the selected window while it is listed and, once it has gone, select nothing:
// the next command then reaches the window the user picked, or none, never another one.
TEST_F(ProgramControllerTest, TheSelectionAfterEachKindOfRebuildAndWhatCloseThenReaches) {
  const WindowHandle a = Add(L"a");
  const WindowHandle b = Add(L"b");
  Add(L"c", false);
  files_.files[kLayoutsPath] = "";
  port_.layoutName = L"Desk";
  controller_.SaveLayout();
  // The automatic layouts on: the set-up's own layout taken once the windows settle.
  files_.files[kSettingsPath] = "[Layouts]\nRestoreOnDisplayChange=1\n";
  controller_.LoadSettings(Size{1920, 1080}, 96);
  RunAutoLayoutTimer();
  // The display blinks and the same set-up returns: its layout is put back.
  const auto automaticRestore = [this] {
    controller_.DisplayChanged();
    RunAutoLayoutTimer();
    EXPECT_EQ(controller_.StatusText().rfind(L"Layout \"", 0), 0u) << "no automatic restore";
  };
  const auto undo = [this] {
    controller_.RestoreLayout({L"Desk"});
    ASSERT_TRUE(controller_.CanUndoLayout());
    controller_.UndoLayout();
  };
  const auto gone = [this, b] { windows_.Remove(b); };
  struct Case {
    const char* rebuild;
    std::function<void()> run;
    std::optional<WindowHandle> selected;
  };
  const Case cases[] = {
      {"timer", [this] { controller_.TimerRefresh(); }, b},
      {"timer, the window gone", [&] { gone(), controller_.TimerRefresh(); }, std::nullopt},
      {"the refresh after Close Window, the window still closing",
       [this] { controller_.RefreshKeepingSelection(); }, b},
      {"the refresh after Close Window, the window closed",
       [&] { gone(), controller_.RefreshKeepingSelection(); }, std::nullopt},
      {"a layout restore", [this] { controller_.RestoreLayout({L"Desk"}); }, b},
      {"a layout restore, the window gone meanwhile",
       [&] { gone(), controller_.RestoreLayout({L"Desk"}); }, std::nullopt},
      {"the undo of a layout restore", undo, b},
      {"the undo of a layout restore, the window gone meanwhile", [&] { gone(), undo(); },
       std::nullopt},
      {"an automatic restore", automaticRestore, b},
      {"an automatic restore, the window gone meanwhile", [&] { gone(), automaticRestore(); },
       std::nullopt},
      {"Bring Back", [this] { controller_.BringBack(); }, b},
      {"a command on the window gone", [&] { gone(), controller_.HideSelected(); }, std::nullopt},
      {"Refresh", [this] { controller_.Refresh(); }, a},
      {"Refresh, the window gone", [&] { gone(), controller_.Refresh(); }, a},
      {"filter", [this] { controller_.SetFilterText(L"b"); }, b},
      {"filter matching nothing", [this] { controller_.SetFilterText(L"zz"); }, std::nullopt},
      {"mode", [this] { controller_.SetListMode(kListOnlyVisible); }, a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rebuild);
    if (!windows_.IsWindow(b))
      windows_.AddWithHandle(b, FakeWindow{.title = L"b"});
    controller_.SetListMode(kListAll);
    controller_.RefreshFor(L"");
    controller_.Select(b);
    ASSERT_EQ(SelectedTitle(), L"b");
    c.run();
    EXPECT_EQ(controller_.Model().Selected(), c.selected);
    EXPECT_EQ(controller_.Model().DetailsLines().empty(), !c.selected);
    windows_.calls.clear();
    controller_.CloseSelected();
    std::vector<FakeCall> closed;
    if (c.selected)
      closed.push_back({"PostClose", *c.selected, {}});
    EXPECT_EQ(CallsNamed("PostClose"), closed);
  }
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

// Close asks for one refresh a moment later; once the window has closed, that refresh selects
// no row, so a second Ctrl+W closes nothing else.
TEST_F(ProgramControllerTest, CloseAsksForARefreshSoonWhichThenSelectsNothing) {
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
  controller_.RefreshKeepingSelection();
  EXPECT_EQ(SelectedTitle(), std::nullopt);
  controller_.CloseSelected();
  EXPECT_EQ(CallsNamed("PostClose").size(), 1u);
}

// The window menu's command reaches the window the menu was opened for, whatever the rebuilds
// meanwhile did to the selection; when that window has gone, the status bar says so and no
// other window is touched.
TEST_F(ProgramControllerTest, AChosenWindowsCommandReachesItOrSaysItIsGone) {
  const WindowHandle a = Add(L"a", true, 3);
  const WindowHandle b = Add(L"b", true, 4);
  processes_.startTimes[3] = processes_.startTimes[4] = 1;
  controller_.SetListMode(kListAll);
  struct Case {
    WindowCommand command;
    std::wstring gone;  // the status bar's words once b has gone
  };
  const Case cases[] = {
      {WindowCommand::Show, L"Show: the window \"b\" is gone."},
      {WindowCommand::Hide, L"Hide: the window \"b\" is gone."},
      {WindowCommand::Highlight, L"Highlight: the window \"b\" is gone."},
      {WindowCommand::Center, L"To Center: the window \"b\" is gone."},
      {WindowCommand::Close, L"Close Window: the window \"b\" is gone."},
      {WindowCommand::EndProgram,
       L"End Program: the window \"b\" or its program is gone; nothing was ended."},
  };
  port_.answerYes = true;
  for (const Case& c : cases) {
    for (const bool closesMeanwhile : {false, true}) {
      SCOPED_TRACE(std::wstring(closesMeanwhile ? L"b closed meanwhile: " : L"a selected: ") +
                   c.gone);
      if (!windows_.IsWindow(b))
        windows_.AddWithHandle(b, FakeWindow{.title = L"b", .process = 4});
      processes_.startTimes[4] = 1;
      controller_.Refresh();
      controller_.Select(b);
      const std::optional<ChosenWindow> chosen = controller_.ChooseSelected();
      ASSERT_TRUE(chosen);
      // While the menu is open: b closes and the timer runs, or a rebuild selects a.
      if (closesMeanwhile) {
        windows_.Remove(b);
        controller_.TimerRefresh();
      } else {
        controller_.Refresh();
      }
      windows_.calls.clear();
      processes_.ended.clear();
      port_.overlays = 0;
      controller_.Run(c.command, *chosen);
      for (const FakeCall& call : windows_.calls)
        EXPECT_EQ(call.window, b) << call.name;
      EXPECT_TRUE(std::find(processes_.ended.begin(), processes_.ended.end(), 3) ==
                  processes_.ended.end())
          << "a's program ended";
      if (closesMeanwhile) {
        EXPECT_EQ(controller_.StatusText(), c.gone);
        EXPECT_TRUE(windows_.calls.empty());
        EXPECT_EQ(port_.overlays, 0);
        EXPECT_EQ(controller_.Model().Selected(), std::nullopt);
      } else {
        const bool reached = !windows_.calls.empty() || port_.overlays == 1 ||
                             processes_.ended == std::vector<ProcessId>{4};
        EXPECT_TRUE(reached);
        EXPECT_EQ(controller_.Model().Selected(), a);
      }
    }
  }
}

// The Yes/No box is modal, and the timer's rebuild frees the rows while it is open: what End
// Program says after the answer is its own copy, not the freed row's.
TEST_F(ProgramControllerTest, EndProgramKeepsWhatItNamesAcrossARebuildDuringTheQuestion) {
  const WindowHandle mail = Add(L"Inbox", true, 7);
  Add(L"other");
  processes_.startTimes[7] = 1;
  processes_.refusals[7] = L"Access is denied.";
  controller_.SetListMode(kListAll);
  controller_.Select(mail);
  port_.answerYes = true;
  port_.duringQuestion = [this] {
    for (int i = 0; i < 20; ++i)
      Add(L"new window " + std::to_wstring(i));
    controller_.TimerRefresh();
  };
  controller_.EndSelectedProgram();
  ASSERT_EQ(port_.questions.size(), 1u);
  ASSERT_EQ(port_.errors.size(), 1u);
  EXPECT_EQ(port_.errors[0], EndProgramFailed(L"mailer.exe", 7, L"Access is denied."));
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

// With no row selected (the selected window went), Up or Down in the box or the list starts at
// the first row, as the tree's own keys do, rather than doing nothing.
TEST_F(ProgramControllerTest, WithNoSelectionEitherKeyStartsAtTheFirstRow) {
  const WindowHandle a = Add(L"a");
  const WindowHandle b = Add(L"b");
  controller_.SetListMode(kListAll);
  for (int direction : {-1, 1}) {
    if (!windows_.IsWindow(b))
      windows_.AddWithHandle(b, FakeWindow{.title = L"b"});
    controller_.Refresh();
    controller_.Select(b);
    windows_.Remove(b);
    controller_.TimerRefresh();
    ASSERT_EQ(controller_.Model().Selected(), std::nullopt);
    controller_.Step(direction);
    EXPECT_EQ(controller_.Model().Selected(), a) << direction;
  }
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

// Held by another program at the start, let go later: each later moment that reads the
// settings reads the file again and, while the run is still on the defaults, takes its values;
// the options dialog's edits since it opened stay over them, and nothing is set aside.
TEST_F(ProgramControllerTest, AFileHeldAtTheStartGivesItsValuesAtTheNextMomentThatReadsIt) {
  const std::string userFile =
      "[General]\nRefreshTime=3\nForceShow=1\n[User]\nListType=0\nStayOnTop=0\n"
      "[Layouts]\nRestoreOnDisplayChange=1\n[Mine]\nKeep=1\n";
  const std::wstring aside = kSettingsPath + L".bad";
  struct Case {
    const char* moment;
    std::function<void(ProgramController&)> openWhileHeld;  // before the file is let go
    std::function<void(ProgramController&)> run;            // after it is let go
    bool written;
  };
  const Case cases[] = {
      {"a show of the main window", nullptr, [](ProgramController& c) { c.ReadSettingsFile(); },
       false},
      {"the options dialog opening, then OK", nullptr,
       [](ProgramController& c) {
         c.OptionsOpening();
         c.OptionsAccepted();
       },
       true},
      {"OK of a dialog opened while the file was held",
       [](ProgramController& c) { c.OptionsOpening(); },
       [](ProgramController& c) {
         c.Settings().autoRefresh = false;  // the dialog's edit
         c.OptionsAccepted();
       },
       true},
      {"the quick search box hidden", nullptr, [](ProgramController& c) { c.QuickSearchHidden(); },
       true},
      {"exit", nullptr, [](ProgramController& c) { c.Exiting(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    FakeWindowManager windows;
    FakeProcessTable processes;
    FakeTextFileStore files;
    FakePort port;
    CountingListener heard;
    ProgramController controller{ControllerServices{
        windows, processes, files, nullptr,
        [](std::wstring_view a, std::wstring_view b) { return a.compare(b); }, 99, kSettingsPath}};
    controller.SetPort(&port);
    controller.AddListener(&heard);
    files.files[kSettingsPath] = userFile;
    files.unreadable[kSettingsPath] = L"The process cannot access the file.";
    controller.LoadSettings(Size{1920, 1080}, 96);
    ASSERT_EQ(controller.Settings().refreshTime, 30);
    EXPECT_TRUE(controller.TakeUnreadSettingsMessage());
    if (c.openWhileHeld)
      c.openWhileHeld(controller);

    files.unreadable.clear();
    c.run(controller);
    const SettingsValues& now = controller.Settings();
    EXPECT_EQ(heard.filesTaken, 1);
    EXPECT_EQ(now.refreshTime, 3);
    EXPECT_TRUE(now.forceShow);
    EXPECT_EQ(now.listType, kListAll);
    EXPECT_EQ(controller.ListMode(), kListAll);
    EXPECT_FALSE(now.stayOnTop);
    EXPECT_TRUE(controller.AutoLayoutsOn());
    EXPECT_EQ(now.autoRefresh, !c.openWhileHeld);
    EXPECT_EQ(port.timer, c.openWhileHeld ? std::nullopt : std::optional<int>(3));
    EXPECT_FALSE(files.files.contains(aside));
    EXPECT_TRUE(port.errors.empty());
    const IniFile saved = IniFile::Parse(files.files[kSettingsPath]);
    EXPECT_EQ(files.files[kSettingsPath] != userFile, c.written);
    for (const auto& [section, key, value] : {std::tuple{"General", "RefreshTime", "3"},
                                              {"General", "ForceShow", "1"},
                                              {"User", "ListType", "0"},
                                              {"User", "StayOnTop", "0"},
                                              {"Layouts", "RestoreOnDisplayChange", "1"},
                                              {"Mine", "Keep", "1"}}) {
      EXPECT_EQ(saved.ReadString(section, key), std::optional<std::string>(value)) << key;
    }
    // Taken once: from now on the run's values are the truth.
    files.files[kSettingsPath] = "[General]\nRefreshTime=60\n";
    EXPECT_FALSE(controller.ReadSettingsFile());
    EXPECT_EQ(controller.Settings().refreshTime, 3);
    EXPECT_EQ(heard.filesTaken, 1);
  }
}

// Read at the start, the file's values are taken once: a later read of a changed file (held at
// one show, let go at the next) leaves the run's values as they are, and OK with a file still
// held sets it aside.
TEST_F(ProgramControllerTest, AFileReadAtTheStartIsNeverTakenAgain) {
  files_.files[kSettingsPath] = "[General]\nRefreshTime=5\n";
  controller_.LoadSettings(Size{1920, 1080}, 96);
  files_.files[kSettingsPath] = "[General]\nRefreshTime=7\n[Mine]\nKeep=1\n";
  files_.unreadable[kSettingsPath] = L"Held.";
  EXPECT_FALSE(controller_.ReadSettingsFile());
  files_.unreadable.clear();
  EXPECT_FALSE(controller_.ReadSettingsFile());
  EXPECT_EQ(controller_.Settings().refreshTime, 5);
  EXPECT_EQ(listener_.filesTaken, 0);
  controller_.QuickSearchHidden();
  const IniFile saved = IniFile::Parse(files_.files[kSettingsPath]);
  EXPECT_EQ(saved.ReadString("General", "RefreshTime"), "5");
  EXPECT_EQ(saved.ReadString("Mine", "Keep"), "1");

  const std::string ours = files_.files[kSettingsPath];
  files_.unreadable[kSettingsPath] = L"Held.";
  controller_.OptionsOpening();
  controller_.OptionsAccepted();
  EXPECT_EQ(files_.files[kSettingsPath + L".bad"], ours);
  EXPECT_EQ(listener_.filesTaken, 0);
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
