/*
 * Runs the window commands and the End Program flow against fakes of the window manager and the
 * process table. A test sets up fake windows and processes, runs a command, then compares the
 * outcome, the recorded calls in order and the dialog texts. The arithmetic for centring, overlays
 * and fading is tested first, then closing and ending programs, then ghost windows and app frames
 * that stand for another program. The unnamed namespace is reopened for the later groups, so
 * kOwnProcess from the second also serves the third. Calls, texts and ended processes accumulate,
 * so tests that loop over cases clear or rebuild what they compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "actions/fade_schedule.h"
#include "actions/window_commands.h"
#include "actions/window_geometry.h"
#include "inventory/myprocessunit.h"
#include "inventory/window_program.h"
#include "fakes/fake_process_table.h"
#include "fakes/fake_window_manager.h"

namespace vantrel {
namespace {

using testing::FakeCall;
using testing::FakeWindowManager;

// Screen and window are halved on their own before subtracting: 1920/2 - 801/2 = 960 - 400 = 560.
// Halving the difference once, 1119/2, would give 559, so the odd sizes here tell the two formulas
// apart.
TEST(CenteredOrigin, HalvesAreTruncatedSeparately) {
  struct Case {
    Size screen;
    Rect window;
    Point expected;
  };
  // A Rect is left, top, right, bottom. The second window is therefore 301 by 200, and its own
  // position does not enter the result: 683 - 150 = 533 and 384 - 100 = 284.
  const Case cases[] = {
      {{1920, 1080}, {0, 0, 801, 601}, {560, 240}},
      {{1366, 768}, {10, 20, 311, 220}, {533, 284}},
      // Larger than the screen: hangs over both edges.
      {{1280, 1024}, {0, 0, 1600, 1200}, {-160, -88}},
      {{1280, 1024}, {-5, -5, 1296, 1030}, {-10, -5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CenteredOrigin(c.screen, c.window), c.expected)
        << c.window.Width() << "x" << c.window.Height();
  }
}

// A Placement is origin plus size, so the right and bottom edges must be turned into a width and
// height: 500 - 100 = 400 and 350 - 50 = 300. A negative origin is kept, not clamped to the
// screen: 1928 - (-8) = 1936.
TEST(OverlayPlacement, CoversTheRectangleWhereItLies) {
  EXPECT_EQ(OverlayPlacement({100, 50, 500, 350}), (Placement{100, 50, 400, 300}));
  EXPECT_EQ(OverlayPlacement({-8, -8, 1928, 1048}), (Placement{-8, -8, 1936, 1056}));
  EXPECT_EQ(OverlayPlacement({}), (Placement{0, 0, 0, 0}));
}

TEST(HatchSpacing, StaysCloseOnSmallOverlaysAndKeepsTheShapeWithinBudget) {
  struct Case {
    int width, height, spacing;
  };
  // An empty overlay still gets the smallest spacing listed, 8, while 100 by 7000 gets 0. Callers
  // must therefore be ready for 0 and must not divide by it.
  const Case cases[] = {
      {400, 300, 8}, {500, 500, 10}, {0, 0, 8}, {1936, 1056, 85}, {3000, 3000, 600}, {100, 7000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HatchSpacing(c.width, c.height), c.spacing) << c.width << "x" << c.height;
  }
  // The table above pins single values; this loop checks the limit the spacing has to respect,
  // whatever value is chosen for a given side.
  for (int side : {200, 540, 800, 1280, 1936, 2560, 4000}) {
    const int spacing = HatchSpacing(side, side);
    // A spacing of 0 counts as no hatch lines, which also keeps the division valid. Otherwise one
    // more line than the whole steps is counted: a side of 3000 with spacing 600 gives 3000 / 600
    // + 1 = 6.
    const int linesPerRow = spacing ? side / spacing + 1 : 0;
    // A square has as many rows as its side, so the product is the run count for the whole shape,
    // frame included. With 6 lines a row, a side of 3000 needs 18000 runs before the frame's share
    // is added.
    EXPECT_LE(side * (linesPerRow + kFrameRunsPerRow), kShapeRunBudget) << side;
  }
}

TEST(FadeSchedule, RunsFrom210To20ThenClosesAt10OnTheTwentyFirstTick) {
  std::vector<int> opacities;
  // The start value itself is not part of the expected list: the first tick already lowers it, and
  // 210 is the first opacity recorded.
  std::uint8_t opacity = kFadeStartOpacity;
  int ticks = 0;
  for (;;) {
    const FadeTick tick = NextFadeTick(opacity);
    ++ticks;
    opacity = tick.opacity;
    // The closing tick leaves the loop before its opacity is stored. That is why the list ends at
    // 20 although the variable ends at 10.
    if (tick.close)
      break;
    opacities.push_back(opacity);
    // Stops the test if the schedule never asks to close; without this limit the loop would not
    // end.
    ASSERT_LT(ticks, 100);
  }
  std::vector<int> expected;
  // From 210 down to 20 in steps of 10 makes 20 values. The closing tick adds one, hence the 21
  // ticks checked below.
  for (int o = 210; o >= 20; o -= 10)
    expected.push_back(o);
  EXPECT_EQ(opacities, expected);
  EXPECT_EQ(ticks, 21);
  EXPECT_EQ(opacity, 10);
  // 21 ticks in 1050 ms means an interval of 50 ms, so a change of either the step or the interval
  // shows up here.
  EXPECT_EQ(ticks * kFadeIntervalMs, 1050u);
}

class WindowCommandsTest : public ::testing::Test {
 protected:
  FakeWindowManager windows_;
  // The window measures 801 by 601, as in the first centring case. The expected position 560, 240
  // in the tests below thus matches a 1920 by 1080 screen. windows_ must be declared above this
  // member, because members are initialised in declaration order and this one calls Add on it.
  WindowHandle window_ = windows_.Add({.title = L"target", .rect = {10, 20, 811, 621}});
  // A recognisable filler: a test that still finds 1, 2, 3, 4 knows that the command did not store
  // a rectangle.
  Rect target_{1, 2, 3, 4};
};

TEST_F(WindowCommandsTest, ShowStoresTheRectangleFirstThenRestoresAndActivates) {
  // Hidden and minimised at the start, so that the checks at the end can only pass if the command
  // changed both states.
  windows_.Window(window_).visible = false;
  windows_.Window(window_).minimized = true;
  ShowSelectedWindow(windows_, window_, target_);
  EXPECT_EQ(target_, (Rect{10, 20, 811, 621}));
  // FakeCall holds the call's name, the window and the arguments. Comparing the whole list checks
  // the order and also that no further call was made.
  EXPECT_EQ(windows_.calls, (std::vector<FakeCall>{{"Show", window_, {1}},
                                                   {"SetForeground", window_, {}},
                                                   {"SetActive", window_, {}}}));
  EXPECT_TRUE(windows_.Window(window_).visible);
  EXPECT_FALSE(windows_.Window(window_).minimized);
}

TEST_F(WindowCommandsTest, HideOnlyHides) {
  HideSelectedWindow(windows_, window_);
  EXPECT_EQ(windows_.calls, (std::vector<FakeCall>{{"Show", window_, {0}}}));
  EXPECT_EQ(target_, (Rect{1, 2, 3, 4}));
}

TEST_F(WindowCommandsTest, ToCenterMovesBeforeShowing) {
  windows_.Window(window_).visible = false;
  CenterSelectedWindow(windows_, window_, target_);
  // The stored rectangle is the one from before the move. The new position shows up only in the
  // window itself, checked below.
  EXPECT_EQ(target_, (Rect{10, 20, 811, 621}));
  EXPECT_EQ(windows_.calls, (std::vector<FakeCall>{{"SetPos", window_, {0, 560, 240, 0, 0, 1}},
                                                   {"Show", window_, {1}},
                                                   {"SetForeground", window_, {}},
                                                   {"SetActive", window_, {}}}));
  // The size survives the move although the call passes 0 for width and height: 1361 - 560 = 801
  // and 841 - 240 = 601.
  EXPECT_EQ(windows_.Window(window_).rect, (Rect{560, 240, 1361, 841}));
  EXPECT_TRUE(windows_.Window(window_).visible);
}

TEST_F(WindowCommandsTest, VanishedWindowLeavesTheStoredRectangle) {
  windows_.Remove(window_);
  ShowSelectedWindow(windows_, window_, target_);
  EXPECT_EQ(target_, (Rect{1, 2, 3, 4}));
  // Drops whatever the first command recorded, so that the list compared below belongs to the
  // centring alone.
  windows_.calls.clear();
  CenterSelectedWindow(windows_, window_, target_);
  // The filler is 2 by 2, since 3 - 1 = 2 and 4 - 2 = 2. Centring that size gives 960 - 1 = 959
  // and 540 - 1 = 539, the position in the expected call.
  EXPECT_EQ(target_, (Rect{1, 2, 3, 4}));
  // The move, centring the size last stored, fails, and nothing follows it.
  EXPECT_EQ(windows_.calls, (std::vector<FakeCall>{{"SetPos", window_, {0, 959, 539, 0, 0, 1}}}));
}

// A refused step ends the command: a window that would not move is neither shown nor activated.
TEST_F(WindowCommandsTest, ARefusedMoveOrShowGoesNoFurther) {
  windows_.Window(window_).visible = false;
  windows_.refuseMoves = true;
  EXPECT_FALSE(CenterSelectedWindow(windows_, window_, target_));
  // The fake records a call even when it refuses it. The single entry therefore shows that the
  // move was tried and that neither showing nor activating followed.
  EXPECT_EQ(windows_.calls, (std::vector<FakeCall>{{"SetPos", window_, {0, 560, 240, 0, 0, 1}}}));
  EXPECT_FALSE(windows_.Window(window_).visible);
  windows_.calls.clear();
  // refuseMoves is still set, but showing makes no move, so this second switch is what stops the
  // command at its first call.
  windows_.refuseCommands = true;
  EXPECT_FALSE(ShowSelectedWindow(windows_, window_, target_));
  EXPECT_EQ(windows_.calls, (std::vector<FakeCall>{{"Show", window_, {1}}}));
}

TEST_F(WindowCommandsTest, SetTopmostTogglesTheGroupWithoutMovingOrSizing) {
  SetTopmost(windows_, window_, true);
  SetTopmost(windows_, window_, false);
  // The two calls differ only in their first argument, which is what carries the switch between
  // the groups; the zero position and size are the same in both.
  EXPECT_EQ(windows_.calls, (std::vector<FakeCall>{{"SetPos", window_, {-1, 0, 0, 0, 0, 3}},
                                                   {"SetPos", window_, {-2, 0, 0, 0, 0, 3}}}));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

using testing::FakeCall;
using testing::FakeProcessTable;
using testing::FakeWindowManager;

constexpr ProcessId kOwnProcess = 40;
constexpr ProcessId kOtherProcess = 1234;

// The owner's process id decides: a window of process 40, our own, is hidden instead of being
// asked to close. The vanished window leaves no entry in the call list, so the command must notice
// its absence before posting anything.
TEST(CloseSelectedWindow, PostsToOthersHidesOursAndLeavesAVanishedWindow) {
  FakeWindowManager windows;
  const WindowHandle other = windows.Add({.title = L"Inbox - Mail", .process = kOtherProcess});
  const WindowHandle ours = windows.Add({.title = L"Vantrel", .process = kOwnProcess});
  const WindowHandle gone = windows.Add({.title = L"gone"});
  windows.Remove(gone);

  EXPECT_EQ(CloseSelectedWindow(windows, other, kOwnProcess), CloseOutcome::Posted);
  EXPECT_EQ(CloseSelectedWindow(windows, ours, kOwnProcess), CloseOutcome::Hidden);
  EXPECT_EQ(CloseSelectedWindow(windows, gone, kOwnProcess), CloseOutcome::Gone);
  EXPECT_EQ(windows.calls, (std::vector<FakeCall>{{"PostClose", other, {}}, {"Show", ours, {0}}}));
}

TEST(EndProgramTexts, NameTheProgramItsIdAndTheWindow) {
  EXPECT_EQ(EndProgramQuestion(L"excel.exe", 1234, L"Budget 2026"),
            L"End the program \"excel.exe\" (process id 1234)?\n\nIt owns the window "
            L"\"Budget 2026\". Work not saved in that program will be lost.");
  // Without a program name the quotes go as well, so the text never shows an empty pair of them.
  EXPECT_EQ(EndProgramQuestion(L"", 7, L"x"),
            L"End the program (process id 7)?\n\nIt owns the window \"x\". Work not saved in "
            L"that program will be lost.");
  // The system's reason arrives with a full stop and a line break, and both are cut off before it
  // is put at the end of the sentence.
  EXPECT_EQ(EndProgramFailed(L"setup.exe", 88, L"Access is denied.\r\n"),
            L"Cannot end the program \"setup.exe\" (process id 88). Access is denied");
}

class EndProgramTest : public ::testing::Test {
 protected:
  // Logs the three dialog callbacks into one list, each with its own prefix, so a test can check
  // which dialog appeared, with what text and in what order. The row's program and title are fixed
  // texts here and are not read from the fake window.
  EndOutcome Run(WindowHandle window, bool answer) {
    EndProgramDialogs dialogs{
        [&](const std::wstring& question) {
          // The question is logged before the window is changed and the answer returned, which
          // gives the order a user would see: question on screen, world changes, then the click.
          shown.push_back(L"ask: " + question);
          if (duringQuestion)
            duringQuestion(window);
          return answer;
        },
        [&](std::wstring_view text) { shown.push_back(L"tell: " + std::wstring(text)); },
        [&](const std::wstring& text) { shown.push_back(L"fail: " + text); }};
    return EndSelectedProgram(windows, processes, window, kOwnProcess, L"mail.exe", L"Inbox - Mail",
                              dialogs);
  }

  // The process gets a start time because End Program tells a process from a later one with the
  // same id by it. In the tests further down, a missing entry stands for a process that has ended.
  EndProgramTest() { processes.startTimes[kOtherProcess] = 1000; }

  FakeWindowManager windows;
  FakeProcessTable processes;
  // Has to stay below windows, which it uses while the fixture is being constructed.
  WindowHandle other = windows.Add({.title = L"Inbox - Mail", .process = kOtherProcess});
  // What happens to the window while the question is on screen.
  std::function<void(WindowHandle)> duringQuestion;
  std::vector<std::wstring> shown;
};

TEST_F(EndProgramTest, NoKeepsTheProgram) {
  EXPECT_EQ(Run(other, false), EndOutcome::Declined);
  EXPECT_EQ(shown,
            (std::vector<std::wstring>{
                L"ask: " + EndProgramQuestion(L"mail.exe", kOtherProcess, L"Inbox - Mail")}));
  EXPECT_TRUE(processes.ended.empty());
}

TEST_F(EndProgramTest, YesEndsTheOwnerProcess) {
  EXPECT_EQ(Run(other, true), EndOutcome::Ended);
  // The braces make a list with one element, the id. With parentheses the same number would be
  // taken as a length.
  EXPECT_EQ(processes.ended, std::vector<ProcessId>{kOtherProcess});
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(EndProgramTest, OwnProcessIsRefusedWithoutAQuestion) {
  const WindowHandle ours = windows.Add({.title = L"Vantrel", .process = kOwnProcess});
  // The answer is set to yes on purpose: the refusal must not depend on what the user would have
  // clicked, and the log below has no question in it.
  EXPECT_EQ(Run(ours, true), EndOutcome::OwnProcess);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"tell: " + std::wstring(kEndOwnProgramRefused)}));
  EXPECT_TRUE(processes.ended.empty());
}

TEST_F(EndProgramTest, TheSystemsRefusalIsReportedWithItsReason) {
  processes.refusals[kOtherProcess] = L"Access is denied.";
  EXPECT_EQ(Run(other, true), EndOutcome::Refused);
  // An ASSERT, not an EXPECT, because the next check reads shown[1] and the test has to stop if
  // that entry is missing.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1],
            L"fail: " + EndProgramFailed(L"mail.exe", kOtherProcess, L"Access is denied."));
}

TEST_F(EndProgramTest, AWindowGoneBeforeTheQuestionEndsNothingAndSaysNothing) {
  const WindowHandle gone = windows.Add({.title = L"gone", .process = kOtherProcess});
  windows.Remove(gone);
  // The outcome is Gone without any dialog: nobody has been asked yet, so there is no answer to
  // explain.
  EXPECT_EQ(Run(gone, true), EndOutcome::Gone);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(processes.ended.empty());
}

// The answer may come long after the question: by then the window may belong to another
// program, and Yes must not end that one.
TEST_F(EndProgramTest, YesEndsNothingWhenTheWindowIsNoLongerThatProgramsWindow) {
  constexpr ProcessId kThirdProcess = 5678;
  struct Case {
    const char* name;
    std::function<void(FakeWindowManager&, WindowHandle)> change;
  };
  const Case cases[] = {
      {"closed", [](FakeWindowManager& w, WindowHandle h) { w.Remove(h); }},
      {"taken over by another process",
       [](FakeWindowManager& w, WindowHandle h) { w.Window(h).process = kThirdProcess; }},
      {"closed, its handle given to another program's window",
       [](FakeWindowManager& w, WindowHandle h) {
         w.Remove(h);
         // The new window carries the same handle and the same title as the old one. Only the
         // owner process, 5678 instead of 1234, shows that it is another window.
         w.AddWithHandle(h, {.title = L"Inbox - Mail", .process = kThirdProcess});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass adds its own window, because the pass before has removed its window or given it to
    // another process.
    const WindowHandle window = windows.Add({.title = L"Inbox - Mail", .process = kOtherProcess});
    // Set anew in each pass, since the callback refers to the current case.
    duringQuestion = [&](WindowHandle h) { c.change(windows, h); };
    shown.clear();
    EXPECT_EQ(Run(window, true), EndOutcome::Gone);
    EXPECT_EQ(shown.size(), 1u);  // the question only
    EXPECT_TRUE(processes.ended.empty());
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

using testing::FakeCall;
using testing::FakeProcessTable;
using testing::FakeWindow;
using testing::FakeWindowManager;

constexpr ProcessId kDwm = 612;
constexpr ProcessId kFrameHost = 3300;
constexpr ProcessId kHungProgram = 4100;
constexpr ProcessId kStoreApp = 4200;

// A desktop with a hung program and its ghost, and a Store app's frame.
struct GhostsAndFrames {
  GhostsAndFrames() {
    processes.Add(kDwm, L"dwm.exe", L"C:\\Windows\\System32\\dwm.exe");
    processes.Add(kFrameHost, L"ApplicationFrameHost.exe",
                  L"C:\\Windows\\System32\\ApplicationFrameHost.exe");
    processes.Add(kHungProgram, L"editor.exe", L"C:\\Tools\\editor.exe");
    processes.Add(kStoreApp, L"Calculator.exe", L"C:\\Apps\\Calculator.exe");
    // Gives the four processes different start times, such as 712 for dwm.exe and 4200 for the
    // editor, so that a mix-up of two processes cannot pass unnoticed.
    for (ProcessId id : {kDwm, kFrameHost, kHungProgram, kStoreApp})
      processes.startTimes[id] = 100 + id;
  }

  FakeWindowManager windows;
  FakeProcessTable processes;
  // The order of these members matters: the ghost stores the handle of the hung window, and the
  // core window is added as a child of the frame, so hung and frame must be initialised first.
  WindowHandle hung = windows.Add({.title = L"notes.txt - Editor", .process = kHungProgram});
  WindowHandle ghost = windows.Add({.title = L"notes.txt - Editor (Not Responding)",
                                    .process = kDwm,
                                    .className = L"Ghost",
                                    .hungWindow = hung});
  WindowHandle frame = windows.Add(
      {.title = L"Calculator", .process = kFrameHost, .className = L"ApplicationFrameWindow"});
  WindowHandle core = windows.AddChild(
      frame,
      {.title = L"Calculator", .process = kStoreApp, .className = L"Windows.UI.Core.CoreWindow"});
  // Unlike the frame above it has no core window below it, so nothing leads from it to an app and
  // it counts as the host's own window.
  WindowHandle suspendedFrame = windows.Add(
      {.title = L"Photos", .process = kFrameHost, .className = L"ApplicationFrameWindow"});
};

TEST(GhostsAndFrames, StandForTheirProgram) {
  GhostsAndFrames desk;
  // A ghost whose hung window has gone again, and one the system cannot resolve.
  const WindowHandle orphanGhost = desk.windows.Add(
      {.title = L"(Not Responding)", .process = kDwm, .className = L"Ghost", .hungWindow = 0x999});
  const WindowHandle plainGhost =
      desk.windows.Add({.title = L"(Not Responding)", .process = kDwm, .className = L"Ghost"});
  // target and program are separate columns because they can part ways. A ghost passes both on to
  // the hung window. A frame stays the target of commands itself, while its program is that of the
  // core window inside it.
  struct Case {
    const char* name;
    WindowHandle window;
    WindowHandle target;
    ProcessId program;
    std::wstring owner;
  };
  const Case cases[] = {
      {"plain window", desk.hung, desk.hung, kHungProgram, L"C:\\Tools\\editor.exe"},
      {"ghost", desk.ghost, desk.hung, kHungProgram, L"C:\\Tools\\editor.exe"},
      {"ghost of a window gone", orphanGhost, orphanGhost, kDwm, L"C:\\Windows\\System32\\dwm.exe"},
      {"ghost the system cannot resolve", plainGhost, plainGhost, kDwm,
       L"C:\\Windows\\System32\\dwm.exe"},
      {"frame with its app", desk.frame, desk.frame, kStoreApp, L"C:\\Apps\\Calculator.exe"},
      {"frame of a suspended app", desk.suspendedFrame, desk.suspendedFrame, kFrameHost,
       L"C:\\Windows\\System32\\ApplicationFrameHost.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CommandTarget(desk.windows, c.window), c.target);
    EXPECT_EQ(ProgramProcessId(desk.windows, c.window), c.program);
    EXPECT_EQ(OwnerProcessName(desk.windows, desk.processes, c.window), c.owner);
    // The cached route has to give the same name as the direct one. A new object for each case
    // keeps an earlier answer from hiding a wrong lookup.
    PerRefreshOwnerNames perRefresh(desk.windows, desk.processes);
    EXPECT_EQ(perRefresh.OwnerName(c.window), c.owner);
  }
}

// A refresh asks only new windows their class: a handle the system has given to another
// program's window since is asked again, and its row names the new window's program.
TEST(GhostsAndFrames, KeptClassesFollowAHandleGivenToAnotherProgramsWindow) {
  GhostsAndFrames desk;
  OwnerNameCache names;
  WindowClassNames classes;
  // Every call builds a new PerRefreshOwnerNames and so plays one refresh. Only names and classes
  // live on between calls, which makes them the sole source of stale answers in this test.
  auto owner = [&](WindowHandle window) {
    return PerRefreshOwnerNames(desk.windows, desk.processes, &names, &classes).OwnerName(window);
  };
  const std::wstring editor = L"C:\\Tools\\editor.exe";
  const std::wstring calculator = L"C:\\Apps\\Calculator.exe";
  EXPECT_EQ(owner(desk.ghost), editor);
  EXPECT_EQ(owner(desk.frame), calculator);
  EXPECT_EQ(owner(desk.ghost), editor) << "a kept class answers as the window would";

  // The frame closes and its handle comes back as a ghost of the hung editor; the ghost closes
  // and its handle comes back as a frame holding the app.
  desk.windows.Remove(desk.core);
  desk.windows.Remove(desk.frame);
  desk.windows.Remove(desk.ghost);
  // Both handles change their class and their process at once: this one goes from process 3300 to
  // 612, the other from 612 to 3300. The two expected names change places as well, so an answer
  // resting on the old class would be caught.
  desk.windows.AddWithHandle(desk.frame, {.title = L"(Not Responding)",
                                          .process = kDwm,
                                          .className = L"Ghost",
                                          .hungWindow = desk.hung});
  desk.windows.AddWithHandle(
      desk.ghost,
      {.title = L"Calculator", .process = kFrameHost, .className = L"ApplicationFrameWindow"});
  desk.windows.AddChild(
      desk.ghost,
      {.title = L"Calculator", .process = kStoreApp, .className = L"Windows.UI.Core.CoreWindow"});
  EXPECT_EQ(owner(desk.frame), editor);
  EXPECT_EQ(owner(desk.ghost), calculator);
}

TEST(GhostsAndFrames, CommandsOnAGhostReachTheHungWindow) {
  struct Case {
    const char* name;
    std::function<void(WindowManager&, WindowHandle)> run;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Show",
       [](WindowManager& w, WindowHandle h) {
         Rect r;
         ShowSelectedWindow(w, h, r);
       },
       {"Show", "SetForeground", "SetActive"}},
      {"Hide", [](WindowManager& w, WindowHandle h) { HideSelectedWindow(w, h); }, {"Show"}},
      {"To Center",
       [](WindowManager& w, WindowHandle h) {
         Rect r;
         CenterSelectedWindow(w, h, r);
       },
       {"SetPos", "Show", "SetForeground", "SetActive"}},
      {"Close Window",
       [](WindowManager& w, WindowHandle h) { CloseSelectedWindow(w, h, kOwnProcess); },
       {"PostClose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new desktop for each command, so that the call list holds that command's calls and nothing
    // from the one before.
    GhostsAndFrames desk;
    c.run(desk.windows, desk.ghost);
    std::vector<std::string> names;
    for (const FakeCall& call : desk.windows.calls) {
      names.push_back(call.name);
      // The command is given the ghost's handle, yet every recorded call must name the hung
      // window. Checking call by call also catches a command that redirects only its first step.
      EXPECT_EQ(call.window, desk.hung) << call.name;
    }
    EXPECT_EQ(names, c.calls);
  }
}

class EndProgramOnDeskTest : public ::testing::Test {
 protected:
  // Does the same as Run in EndProgramTest but on the shared desktop, with the title read from the
  // window passed in. For a ghost the question therefore shows the ghost's own title, while the
  // process id is that of the hung program.
  EndOutcome Run(WindowHandle window, std::wstring_view programFile, bool answer = true) {
    EndProgramDialogs dialogs{
        [&](const std::wstring& question) {
          shown.push_back(L"ask: " + question);
          if (duringQuestion)
            duringQuestion();
          return answer;
        },
        [&](std::wstring_view text) { shown.push_back(L"tell: " + std::wstring(text)); },
        [&](const std::wstring& text) { shown.push_back(L"fail: " + text); }};
    return EndSelectedProgram(desk.windows, desk.processes, window, kOwnProcess, programFile,
                              desk.windows.WindowTitle(window), dialogs);
  }

  GhostsAndFrames desk;
  std::function<void()> duringQuestion;
  std::vector<std::wstring> shown;
};

TEST_F(EndProgramOnDeskTest, AGhostEndsTheHungProgramAndAFrameItsApp) {
  struct Case {
    const char* name;
    // A pointer to member instead of a handle, because the desktop is rebuilt in each pass and the
    // handle has to be read from the new one.
    WindowHandle GhostsAndFrames::*window;
    ProcessId ended;
    std::wstring_view file;
  };
  const Case cases[] = {
      {"ghost", &GhostsAndFrames::ghost, kHungProgram, L"editor.exe"},
      {"frame", &GhostsAndFrames::frame, kStoreApp, L"Calculator.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desk = GhostsAndFrames();
    shown.clear();
    // Must come after the reset above, so that the handle belongs to the desktop this pass works
    // on.
    const WindowHandle window = desk.*c.window;
    EXPECT_EQ(Run(window, c.file), EndOutcome::Ended);
    EXPECT_EQ(shown, (std::vector<std::wstring>{
                         L"ask: " +
                         EndProgramQuestion(c.file, c.ended, desk.windows.WindowTitle(window))}));
    EXPECT_EQ(desk.processes.ended, std::vector<ProcessId>{c.ended});
  }
}

TEST_F(EndProgramOnDeskTest, TheSessionsOwnProcessesAreRefusedByNameWithoutAQuestion) {
  struct Case {
    std::wstring exeFile;  // the system's name
    std::wstring shown;    // the name on the row
  };
  const Case cases[] = {
      {L"dwm.exe", L"dwm.exe"},
      {L"csrss.exe", L"csrss.exe"},
      {L"wininit.exe", L"wininit.exe"},
      {L"winlogon.exe", L"winlogon.exe"},
      {L"services.exe", L"services.exe"},
      {L"lsass.exe", L"lsass.exe"},
      {L"smss.exe", L"smss.exe"},
      {L"CSRSS.EXE", L"CSRSS.EXE"},
      // A protected process whose path cannot be read; a stale row that names another.
      {L"csrss.exe", L""},
      {L"winlogon.exe", L"editor.exe"},
  };
  constexpr ProcessId kSystemProcess = 700;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exeFile + L" shown as " + c.shown);
    desk = GhostsAndFrames();
    shown.clear();
    // The process gets a file name but no path, as with a protected process. The critical name
    // must then be found without the path.
    desk.processes.Add(kSystemProcess, c.exeFile);
    desk.processes.startTimes[kSystemProcess] = 5;
    const WindowHandle window = desk.windows.Add({.title = L"x", .process = kSystemProcess});
    EXPECT_EQ(Run(window, c.shown), EndOutcome::SessionCritical);
    // The row's name is used if it is itself critical, otherwise the system's. For the row
    // \"editor.exe\" over winlogon.exe the message names winlogon.exe; for an empty row over
    // csrss.exe it names csrss.exe. The spelling is kept, so CSRSS.EXE stays in capitals.
    const std::wstring named = IsSessionCritical(c.shown) ? c.shown : c.exeFile;
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"tell: " +
                                                EndSessionProgramRefused(named, kSystemProcess)}));
    EXPECT_TRUE(desk.processes.ended.empty());
  }
  // The ghost of a window the system cannot resolve is the desktop window manager's.
  desk = GhostsAndFrames();
  shown.clear();
  // Without this link the ghost no longer leads to the editor and falls back to its own process,
  // dwm.exe, which must be refused.
  desk.windows.Window(desk.ghost).hungWindow.reset();
  EXPECT_EQ(Run(desk.ghost, L"dwm.exe"), EndOutcome::SessionCritical);
  EXPECT_TRUE(desk.processes.ended.empty());
}

// ApplicationFrameHost.exe holds every Store app's windows: End Program never ends it, however
// the row reaches it, and says why before any question. A frame with its app ends the app.
TEST_F(EndProgramOnDeskTest, TheHostOfEveryStoreAppIsRefusedWithTheReason) {
  struct Case {
    const char* name;
    std::function<WindowHandle(GhostsAndFrames&)> window;
    std::wstring shown;  // the name on the row
    EndOutcome outcome;
  };
  const Case cases[] = {
      {"the frame of a suspended or minimised app",
       [](GhostsAndFrames& d) { return d.suspendedFrame; }, L"ApplicationFrameHost.exe",
       EndOutcome::FrameHost},
      {"such a frame, the host's name unreadable",
       [](GhostsAndFrames& d) {
         // Takes away the path and the process list entry, and the row's name is empty too. The
         // host must then be recognised by something other than its name.
         d.processes.paths.erase(kFrameHost);
         d.processes.snapshot.clear();
         return d.suspendedFrame;
       },
       L"", EndOutcome::FrameHost},
      {"another window of the host",
       [](GhostsAndFrames& d) {
         // This window does not have the frame class, so here the name has to give the host away.
         // The row spells it in small letters, and it must still match.
         return d.windows.Add({.title = L"Host tool", .process = kFrameHost});
       },
       L"applicationframehost.exe", EndOutcome::FrameHost},
      {"a frame with its app", [](GhostsAndFrames& d) { return d.frame; }, L"Calculator.exe",
       EndOutcome::Ended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desk = GhostsAndFrames();
    shown.clear();
    const WindowHandle window = c.window(desk);
    EXPECT_EQ(Run(window, c.shown), c.outcome);
    if (c.outcome == EndOutcome::FrameHost) {
      // The message is built from the process id alone, so it reads the same whether or not the
      // host's name could be read.
      EXPECT_EQ(shown, (std::vector<std::wstring>{L"tell: " + EndFrameHostRefused(kFrameHost)}));
      EXPECT_TRUE(desk.processes.ended.empty());
    } else {
      EXPECT_EQ(desk.processes.ended, std::vector<ProcessId>{kStoreApp});
    }
  }
  EXPECT_EQ(EndFrameHostRefused(3300),
            L"Vantrel does not end the program \"ApplicationFrameHost.exe\" (process id 3300), "
            L"which holds the windows of every Store app: the app is suspended or minimised; "
            L"restore it first.");
}

TEST(EndProgramTexts, SessionRefusalSaysWhy) {
  // Of a full path only the file name reaches the message.
  EXPECT_EQ(EndSessionProgramRefused(L"C:\\Windows\\System32\\dwm.exe", 612),
            L"Vantrel does not end the program \"dwm.exe\" (process id 612): it is part of "
            L"Windows, and ending it takes down the Windows session or its desktop with every "
            L"program in it.");
  EXPECT_FALSE(IsSessionCritical(L"explorer.exe"));
  // The whole file name has to match; a name that merely ends in dwm.exe is not protected. An
  // empty name is not critical either, so a caller has to look at the system's name as well.
  EXPECT_FALSE(IsSessionCritical(L"mydwm.exe"));
  EXPECT_FALSE(IsSessionCritical(L""));
}

// The process is held from the question on and ended through that handle: an id that names
// another program than the listed one, before or during the question, ends nothing.
TEST_F(EndProgramOnDeskTest, AnIdGivenToAnotherProgramIsNeverEnded) {
  struct Case {
    const char* name;
    std::function<void(GhostsAndFrames&)> before;  // between the listing and the question
    std::function<void(GhostsAndFrames&)> during;  // while the question is on screen
    bool asked;
  };
  // The fixture starts the editor at 100 + 4100 = 4200. A listed start time of 1, or a current one
  // of 9999, therefore means that the id now stands for another process. In the last case the
  // ghost falls to dwm.exe, and the outcome must still be Gone, with dwm.exe left running.
  const Case cases[] = {
      {"reused between the listing and the question",
       [](GhostsAndFrames& d) { d.processes.listedStartTimes[kHungProgram] = 1; }, nullptr, false},
      {"ended before the question",
       [](GhostsAndFrames& d) { d.processes.startTimes.erase(kHungProgram); }, nullptr, false},
      {"ended during the question", nullptr,
       [](GhostsAndFrames& d) { d.processes.startTimes.erase(kHungProgram); }, true},
      {"reused during the question", nullptr,
       [](GhostsAndFrames& d) { d.processes.startTimes[kHungProgram] = 9999; }, true},
      {"the hung window gone during the question, its ghost then dwm's", nullptr,
       [](GhostsAndFrames& d) { d.windows.Remove(d.hung); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desk = GhostsAndFrames();
    shown.clear();
    if (c.before)
      c.before(desk);
    // A case may leave either step empty, so both are tested before the call; calling an empty
    // std::function would throw.
    duringQuestion = [&] {
      if (c.during)
        c.during(desk);
    };
    EXPECT_EQ(Run(desk.ghost, L"editor.exe"), EndOutcome::Gone);
    // A mismatch found early must end the command before the question. One that arises later can
    // only be found after the answer, so exactly one text, the question, has been shown.
    EXPECT_EQ(shown.size(), c.asked ? 1u : 0u);
    EXPECT_TRUE(desk.processes.ended.empty());
  }
}

TEST_F(EndProgramOnDeskTest, AProcessThatCannotBeOpenedIsSaidBeforeAnyQuestion) {
  // openRefusals makes opening the process fail, whereas refusals in the earlier test makes ending
  // it fail. Opening comes before the question, so here the failure is the only text and the user
  // is not asked in vain.
  desk.processes.openRefusals[kHungProgram] = L"Access is denied.";
  EXPECT_EQ(Run(desk.hung, L"editor.exe"), EndOutcome::Refused);
  EXPECT_EQ(shown,
            (std::vector<std::wstring>{
                L"fail: " + EndProgramFailed(L"editor.exe", kHungProgram, L"Access is denied.")}));
  EXPECT_TRUE(desk.processes.ended.empty());
}

// Refusals: each command says which command failed on which window and why, and changes
// nothing else.
TEST(CommandRefusals, TextsSayTheCommandTheWindowAndWhyInPlainWords) {
  struct Case {
    std::uint32_t error;
    std::wstring_view reason;
    std::wstring_view title;
    std::wstring expected;
  };
  // Error 5 gets its own wording whatever the reason says, even when it is empty. Other errors
  // quote the reason with the line break cut and a single full stop at the end. An empty title
  // turns into \"the untitled window\".
  const Case cases[] = {
      {5, L"Access is denied.\r\n", L"Task Scheduler",
       L"Show failed on the window \"Task Scheduler\". Windows refused: the window belongs to a "
       L"program running as administrator."},
      {1816, L"Not enough quota is available to process this command.\r\n", L"Inbox",
       L"Show failed on the window \"Inbox\". Windows refused: Not enough quota is available to "
       L"process this command."},
      {0, L"", L"Inbox",
       L"Show failed on the window \"Inbox\". Windows refused without giving a reason."},
      {5, L"", L"",
       L"Show failed on the untitled window. Windows refused: the window belongs to a "
       L"program running as administrator."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RefusedText(L"Show", c.title, c.error, c.reason), c.expected);
  EXPECT_EQ(GoneText(L"Hide", L"Inbox"), L"Hide: the window \"Inbox\" is gone.");
  EXPECT_EQ(EndProgramGoneText(L"Inbox"),
            L"End Program: the window \"Inbox\" or its program is gone; nothing was ended.");
}

TEST(CommandRefusals, EachRefusedCommandIsToldAndChangesNothing) {
  struct Case {
    const char* name;
    std::wstring_view command;
    std::function<bool(WindowManager&, WindowHandle)> run;
  };
  const Case cases[] = {
      {"Show", L"Show",
       [](WindowManager& w, WindowHandle h) {
         Rect r;
         return ShowSelectedWindow(w, h, r);
       }},
      {"Hide", L"Hide", [](WindowManager& w, WindowHandle h) { return HideSelectedWindow(w, h); }},
      {"To Center", L"To Center",
       [](WindowManager& w, WindowHandle h) {
         Rect r;
         return CenterSelectedWindow(w, h, r);
       }},
      {"Close Window", L"Close Window",
       [](WindowManager& w, WindowHandle h) {
         return CloseSelectedWindow(w, h, kOwnProcess) == CloseOutcome::Posted;
       }},
  };
  // Combined with every command above, which makes 4 x 3 = 12 runs. The invalid handle and the
  // removed window must end in the same text, although in the first the window still exists in the
  // fake.
  struct Refusal {
    const char* name;
    std::uint32_t code;
    bool windowGone;
    std::wstring expected;  // after the command's name
  };
  const Refusal refusals[] = {
      {"elevated", 5, false,
       L" failed on the window \"Admin tool\". Windows refused: the window belongs to a program "
       L"running as administrator."},
      {"invalid handle", 1400, false, L": the window \"Admin tool\" is gone."},
      {"gone", 0, true, L": the window \"Admin tool\" is gone."},
  };
  for (const Case& c : cases) {
    for (const Refusal& r : refusals) {
      SCOPED_TRACE(std::string(c.name) + ", " + r.name);
      // New for each pair of command and refusal, because the last refusal removes the window.
      FakeWindowManager windows;
      const FakeWindow before{.title = L"Admin tool",
                              .visible = false,
                              .rect = {5, 6, 305, 206},
                              .process = kOtherProcess};
      const WindowHandle window = windows.Add(before);
      windows.refuseCommands = true;
      // The code varies while the reason text below stays the same, so the different messages must
      // come from the code or from the missing window.
      windows.refusalCode = r.code;
      windows.refusal = L"Access is denied.";
      if (r.windowGone)
        windows.Remove(window);
      // Close Window counts as done only with the outcome Posted, so its wrapper turns any other
      // outcome into false and fits the same check as the rest.
      EXPECT_FALSE(c.run(windows, window));
      EXPECT_EQ(FailedCommandText(windows, window, c.command, L"Admin tool"),
                std::wstring(c.command) + r.expected);
      // A removed window has no state left to compare. For To Center an unchanged rectangle means
      // that refuseCommands has to stop the move as well, since the move comes before the show.
      if (!r.windowGone) {
        const FakeWindow& after = windows.Window(window);
        EXPECT_EQ(after.visible, before.visible);
        EXPECT_EQ(after.rect, before.rect);
      }
    }
  }
}

}  // namespace
}  // namespace vantrel
