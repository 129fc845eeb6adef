/*
 * Checks how a saved window layout is matched to the windows now on the desktop, fitted to the
 * screens now present, carried out, reported and undone. The steps that need no desktop run from
 * tables of cases. The rest works on a FakeWindowManager: a layout is captured or built by hand,
 * the fake's windows are moved or removed, PlanRestore sets the layout against the windows of
 * today, and CarryOut applies the plan. Its result feeds UndoRestore through the done list and
 * FollowUpDpi through dpiFollowUps. The fake logs changes in windows.calls, so tests that inspect
 * the log clear it after their own moves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <string>
#include <vector>

#include "fakes/fake_process_table.h"
#include "fakes/fake_window_manager.h"
#include "fakes/narrow_text.h"
#include "inventory/myprocessunit.h"
#include "layouts/layout_capture.h"
#include "layouts/layout_restore.h"

namespace vantrel::layouts {
namespace {

using vantrel::testing::FakeProcessTable;
using vantrel::testing::FakeWindow;
using vantrel::testing::FakeWindowManager;
using vantrel::testing::Narrow;

// The defaults stand for process 10 started at 1000, so two windows built with the same handle and
// no further arguments count as one window. A case that means another process has to pass another
// identifier or another start time.
SavedWindow Window(WindowHandle handle, std::wstring program, std::wstring className,
                   std::wstring title, ProcessId process = 10, std::uint64_t started = 1000) {
  SavedWindow window;
  window.handle = handle;
  window.program = std::move(program);
  window.className = std::move(className);
  window.title = std::move(title);
  window.processId = process;
  window.processStarted = started;
  return window;
}

// The likeness is the length of the common beginning plus that of the common end. "Report.txt -
// Editor" and "Report (2).txt - Editor" share "Report" (6) and ".txt - Editor" (13), which makes
// 19.
TEST(TitleLikeness, CountsTheCommonBeginningAndEndOnce) {
  struct Case {
    std::wstring a, b;
    std::size_t likeness;
  };
  // In "aaa" against "aa" the beginning takes both characters of the shorter title and leaves none
  // for the end; counting both ends freely would give 4. "Inbox - Mail" and "Outbox - Mail" differ
  // from the first letter, so the 10 comes wholly from "box - Mail".
  const Case cases[] = {
      {L"Report.txt - Editor", L"Report (2).txt - Editor", 19},
      {L"abc", L"abc", 3},
      {L"aaa", L"aa", 2},  // never more than the shorter title
      {L"", L"anything", 0},
      {L"left", L"right", 1},
      {L"Inbox - Mail", L"Outbox - Mail", 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TitleLikeness(c.a, c.b), c.likeness) << Narrow(c.a) << " / " << Narrow(c.b);
}

// The rounds are the same handle in the same process, then equal program, class and title, then
// the most alike title within one program and class. A window matched in one round is out of the
// later ones, which is why an exact title wins over a similar one even for a saved window further
// down the list.
TEST(MatchWindows, FollowsTheThreeRoundsInOrder) {
  const std::wstring editor = L"C:\\Tools\\editor.exe";
  struct Case {
    const char* name;
    std::vector<SavedWindow> saved;
    std::vector<SavedWindow> present;
    // A match gives the index into saved, the index into present and the round that found it. A
    // saved window without a partner has no entry.
    std::vector<WindowMatch> expected;
  };
  // In the renamed case "Report.txt - Editor" scores 19 against "Report v2.txt - Editor" but 13
  // against "Notes (2).txt - Editor", and "Notes.txt - Editor" scores 18 against the latter, so
  // the pairs cross. In the last case "one" and "two" both score 1 against "three", and the tie
  // goes to the earlier saved window.
  const Case cases[] = {
      {"the same window, whatever its title now",
       {Window(0x100, editor, L"Ed", L"a.txt - Editor")},
       {Window(0x200, editor, L"Ed", L"a.txt - Editor", 11, 2000),
        Window(0x100, editor, L"Ed", L"new title", 10, 1000)},
       {{0, 1, MatchKind::SameWindow}}},
      {"a handle taken by another process is not the same window",
       {Window(0x100, editor, L"Ed", L"a.txt - Editor", 10, 1000)},
       {Window(0x100, editor, L"Ed", L"a.txt - Editor", 10, 5555)},
       {{0, 0, MatchKind::SameTitle}}},
      {"program, class and title after a restart (program path in any case)",
       {Window(0x100, editor, L"Ed", L"a.txt - Editor")},
       {Window(0x300, L"c:\\tools\\EDITOR.EXE", L"Ed", L"a.txt - Editor", 12, 3000)},
       {{0, 0, MatchKind::SameTitle}}},
      {"a renamed document goes to the most alike title",
       {Window(0x100, editor, L"Ed", L"Report.txt - Editor"),
        Window(0x104, editor, L"Ed", L"Notes.txt - Editor")},
       {Window(0x300, editor, L"Ed", L"Notes (2).txt - Editor", 12),
        Window(0x304, editor, L"Ed", L"Report v2.txt - Editor", 12)},
       {{0, 1, MatchKind::SimilarTitle}, {1, 0, MatchKind::SimilarTitle}}},
      {"two windows of one program with equal titles go in z-order",
       {Window(0x100, editor, L"Ed", L"Untitled - Editor"),
        Window(0x104, editor, L"Ed", L"Untitled - Editor")},
       {Window(0x300, editor, L"Ed", L"Untitled - Editor", 12),
        Window(0x304, editor, L"Ed", L"Untitled - Editor", 12)},
       {{0, 0, MatchKind::SameTitle}, {1, 1, MatchKind::SameTitle}}},
      {"an exact title is served before a similar one",
       {Window(0x100, editor, L"Ed", L"b.txt - Editor"),
        Window(0x104, editor, L"Ed", L"a.txt - Editor")},
       {Window(0x300, editor, L"Ed", L"a.txt - Editor", 12)},
       {{1, 0, MatchKind::SameTitle}}},
      {"nothing matches: another class, another program",
       {Window(0x100, editor, L"Ed", L"a.txt - Editor")},
       {Window(0x300, editor, L"Other", L"a.txt - Editor", 12),
        Window(0x304, L"C:\\other.exe", L"Ed", L"a.txt - Editor", 13)},
       {}},
      {"each present window serves one saved window",
       {Window(0x100, editor, L"Ed", L"one"), Window(0x104, editor, L"Ed", L"two")},
       {Window(0x300, editor, L"Ed", L"three", 12)},
       {{0, 0, MatchKind::SimilarTitle}}},
  };
  // The whole lists are compared, in order, so a match too many fails the case just as a missing
  // one does.
  for (const Case& c : cases)
    EXPECT_EQ(MatchWindows(c.saved, c.present), c.expected) << c.name;
}

// A Store app's frame names its app's program while the app is in it, and the frame host once
// the app has left it (suspended or minimised): the host holds every app's frame, so such a frame
// is known by its title alone.
TEST(MatchWindows, AFrameWithoutItsAppIsMatchedByTitleAlone) {
  const std::wstring host = L"C:\\Windows\\System32\\ApplicationFrameHost.exe";
  const std::wstring calculator = L"C:\\Program Files\\WindowsApps\\Calc\\Calculator.exe";
  // The rule of the title alone is bound to this class: the last case gives a window of another
  // class the host's program and the right title, and still expects no match.
  const std::wstring frame = L"ApplicationFrameWindow";
  struct Case {
    const char* name;
    std::vector<SavedWindow> saved;
    std::vector<SavedWindow> present;
    std::vector<WindowMatch> expected;
  };
  // Either side may be the one without its app, so Calculator saved under its own program is found
  // in a host frame and the other way round. Equal handle, process and start time do not settle it
  // for a host frame: 0x100 in process 7 is the same window under the title Calculator and no
  // match under Photos. None of the frames may fall through to the similar-title round, which
  // would pair unrelated apps.
  const Case cases[] = {
      {"two apps' frames without their apps are not alike for their host and class",
       {Window(0x100, host, frame, L"Calculator", 7)},
       {Window(0x200, host, frame, L"Photos", 7)},
       {}},
      {"nor is an app's frame a frame without its app of another title",
       {Window(0x100, calculator, frame, L"Calculator", 8)},
       {Window(0x200, host, frame, L"Photos", 7)},
       {}},
      {"the app suspended since it was saved: found by its title",
       {Window(0x100, calculator, frame, L"Calculator", 8)},
       {Window(0x200, host, frame, L"Photos", 7), Window(0x204, host, frame, L"Calculator", 7)},
       {{0, 1, MatchKind::SameTitle}}},
      {"saved while suspended, running now: found by its title",
       {Window(0x100, host, frame, L"Calculator", 7)},
       {Window(0x200, L"C:\\Apps\\Photos.exe", frame, L"Photos", 9),
        Window(0x204, calculator, frame, L"Calculator", 8)},
       {{0, 1, MatchKind::SameTitle}}},
      {"two frames without their apps change places by their titles",
       {Window(0x100, host, frame, L"Calculator", 7), Window(0x104, host, frame, L"Photos", 7)},
       {Window(0x200, host, frame, L"Photos", 7), Window(0x204, host, frame, L"Calculator", 7)},
       {{0, 1, MatchKind::SameTitle}, {1, 0, MatchKind::SameTitle}}},
      {"the host's handle given to another app's frame is not the same window",
       {Window(0x100, host, frame, L"Calculator", 7)},
       {Window(0x100, host, frame, L"Photos", 7)},
       {}},
      {"the same frame under the same title is the same window",
       {Window(0x100, host, frame, L"Calculator", 7)},
       {Window(0x100, host, frame, L"Calculator", 7)},
       {{0, 0, MatchKind::SameWindow}}},
      {"a window of another class with the app's title is no frame",
       {Window(0x100, host, frame, L"Calculator", 7)},
       {Window(0x200, host, L"Windows.UI.Core.CoreWindow", L"Calculator", 7)},
       {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchWindows(c.saved, c.present), c.expected) << c.name;
}

// A place that lies on a present screen is kept, even if its own monitor is gone. Otherwise the
// window's offset within its old monitor is scaled to the primary work area, its size is cut down
// only where it exceeds that area, and the result is pushed back inside the edges.
TEST(PlaceOnPresentScreens, MovesOnlyWindowsLeftOffEveryScreen) {
  const SavedMonitor left{L"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, true};
  const SavedMonitor right{L"\\\\.\\DISPLAY2", {1920, 0, 3840, 1080}, false};
  // The work area is 40 shorter than the 1080 of the monitor, which tells scaling to the work area
  // from scaling to the whole screen: a top of 540 has to become 520.
  const Rect work{0, 0, 1920, 1040};
  struct Case {
    const char* name;
    SavedMonitor savedOn;
    Rect normal;
    std::vector<SavedMonitor> present;
    Rect expected;
  };
  // For 2400, 270 on the right monitor the offsets are 480 of 1920 and 270 of 1080, a quarter
  // each, which gives 480, 260 with the size still 800 x 540. At the far corner 3700, 1000 scales
  // to 1780 and about 963, where 400 x 300 would run over the edges, so it is pulled back to 1520,
  // 740. The last case shows that a monitor is known by its rectangle as well as its device name.
  const Case cases[] = {
      {"its monitor is there",
       right,
       {2000, 100, 2800, 700},
       {left, right},
       {2000, 100, 2800, 700}},
      {"its monitor is gone: the same relative spot of the primary work area",
       right,
       {2400, 270, 3200, 810},
       {left},
       {480, 260, 1280, 800}},
      {"its monitor is gone but the place is on a screen still",
       right,
       {1000, 100, 1800, 700},
       {left},
       {1000, 100, 1800, 700}},
      {"too big for the work area: shrunk to it",
       right,
       {1920, 0, 3840, 1080},
       {left},
       {0, 0, 1920, 1040}},
      {"kept inside the work area at the far corner",
       right,
       {3700, 1000, 4100, 1300},
       {left},
       {1520, 740, 1920, 1040}},
      {"a monitor of the same name elsewhere is another monitor",
       SavedMonitor{L"\\\\.\\DISPLAY2", {-1920, 0, 0, 1080}, false},
       {-1500, 540, -700, 1000},
       {left, SavedMonitor{L"\\\\.\\DISPLAY2", {1920, 0, 3840, 1080}, false}},
       {420, 520, 1220, 980}},
  };
  for (const Case& c : cases) {
    SavedWindow saved;
    saved.monitor = c.savedOn;
    saved.placement.normal = c.normal;
    EXPECT_EQ(PlaceOnPresentScreens(saved, c.present, work), c.expected) << c.name;
  }
}

// A desktop of fake windows with their programs, taken and restored through the real capture.
class RestoreTest : public ::testing::Test {
 protected:
  // The windows are added from the top of the z-order down, so a lies over b and b over c. They
  // share process, program and class and differ in title and place, so a mix-up between them shows
  // in the placements.
  void SetUp() override {
    windows.monitors = {MonitorArea{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
    windows.monitorDevices = {L"\\\\.\\DISPLAY1"};
    processes.Add(10, L"editor.exe", L"C:\\Tools\\editor.exe");
    // The start time tells this process 10 from a later one that was given the same identifier.
    // The undo tests erase or change it.
    processes.startTimes[10] = 1000;
    a = windows.Add({.title = L"a.txt - Editor",
                     .rect = {10, 10, 410, 310},
                     .process = 10,
                     .className = L"Ed"});
    b = windows.Add({.title = L"b.txt - Editor",
                     .rect = {50, 50, 650, 450},
                     .process = 10,
                     .className = L"Ed"});
    c = windows.Add({.title = L"c.txt - Editor",
                     .rect = {90, 90, 490, 390},
                     .process = 10,
                     .className = L"Ed"});
  }

  // Each capture gets its own PerRefreshOwnerNames, so nothing it holds is carried from one state
  // of the desktop to the next. The name Work comes back in the status texts the tests expect.
  Layout Take() {
    PerRefreshOwnerNames owners(windows, processes);
    return CaptureLayout(windows, owners, processes, L"Work", 100, false);
  }
  // Captures the desktop as it is now, plans the layout against it and carries the plan out at
  // once. The setup is read once and handed to both the capture and the plan, so both judge by the
  // same monitors. A test that has to act between plan and moves, or that only plans, goes through
  // these steps itself.
  RestoreResult Restore(const Layout& layout) {
    PerRefreshOwnerNames owners(windows, processes);
    const auto setup = SetupOf(windows.NamedMonitors());
    return CarryOut(windows, PlanRestore(layout, CaptureWindows(windows, owners, processes, setup),
                                         setup, windows.PrimaryWorkArea()));
  }
  // Ask only for a window that is still there: value() throws when there is no placement to give.
  WindowPlacement PlacementOf(WindowHandle w) { return windows.Placement(w).value(); }

  FakeWindowManager windows;
  FakeProcessTable processes;
  WindowHandle a = 0, b = 0, c = 0;
};

// A window needs a title, and has to be visible or minimised, to be captured. Of the five windows
// here the hidden one and the untitled one drop out, which leaves the three of SetUp.
TEST_F(RestoreTest, CaptureHoldsTheListedWindowsWithTheirFacts) {
  windows.Add({.title = L"hidden", .visible = false, .process = 10});
  windows.Add({.title = L"", .process = 10});  // untitled: not in the list
  windows.Window(c).minimized = true;
  windows.Window(c).visible = false;  // minimised and hidden still counts
  windows.Window(b).dpi = 144;
  const Layout layout = Take();
  ASSERT_EQ(layout.windows.size(), 3u);
  const SavedWindow& first = layout.windows[0];
  EXPECT_EQ(first.program, L"C:\\Tools\\editor.exe");
  EXPECT_EQ(first.className, L"Ed");
  EXPECT_EQ(first.title, L"a.txt - Editor");
  EXPECT_EQ(first.processStarted, 1000u);
  EXPECT_EQ(first.monitor.device, L"\\\\.\\DISPLAY1");
  EXPECT_EQ(layout.windows[1].dpi, 144u);
  EXPECT_EQ(layout.windows[2].placement.state, ShowState::Minimized);
  // Counting starts at 0 from the top, and a and b lie above c.
  EXPECT_EQ(layout.windows[2].zOrder, 2);
  EXPECT_EQ(SetupDescription(layout.monitors), L"1 monitor, 1920 \u00D7 1080");
}

// State and place have to come back together: a returns from maximised, b goes from minimised to
// maximised, and c only moves.
TEST_F(RestoreTest, RestorePutsEachWindowBackInItsPlaceAndState) {
  windows.Window(b).maximized = true;
  // normal is the place the window returns to when it is no longer maximised, while rect is where
  // it is now. The layout has to save the former, or b would come back with the work area as its
  // restore place.
  windows.Window(b).normal = Rect{50, 50, 650, 450};
  windows.Window(b).rect = windows.workArea;
  const Layout layout = Take();
  // Moved elsewhere: one minimised, one maximised, one moved.
  windows.SetPlacement(a, {ShowState::Maximized, {10, 10, 410, 310}});
  windows.SetPlacement(b, {ShowState::Minimized, {700, 500, 1000, 800}});
  windows.SetPlacement(c, {ShowState::Normal, {1200, 600, 1600, 900}});
  const RestoreResult result = Restore(layout);
  EXPECT_EQ(result.status, L"Layout \"Work\": 3 windows put back, 0 not found");
  EXPECT_EQ(PlacementOf(a), (WindowPlacement{ShowState::Normal, {10, 10, 410, 310}}));
  EXPECT_EQ(PlacementOf(b), (WindowPlacement{ShowState::Maximized, {50, 50, 650, 450}}));
  EXPECT_EQ(PlacementOf(c), (WindowPlacement{ShowState::Normal, {90, 90, 490, 390}}));
}

// CarryOut has to reach the same state and restore place through other calls, and the windows
// still count as put back. The three cover maximised to normal, normal to minimised and minimised
// to normal.
TEST_F(RestoreTest, WhereSetPlacementIsRefusedTheStepsGetThereToo) {
  windows.Window(b).minimized = true;
  const Layout layout = Take();
  windows.SetPlacement(a, {ShowState::Maximized, {10, 10, 410, 310}});
  windows.SetPlacement(b, {ShowState::Normal, {700, 500, 1000, 800}});
  windows.SetPlacement(c, {ShowState::Minimized, {1200, 600, 1600, 900}});
  // This is set only now because the test's own moves above go through SetPlacement as well.
  windows.refusePlacements = true;
  const RestoreResult result = Restore(layout);
  EXPECT_EQ(result.putBack, 3);
  EXPECT_EQ(PlacementOf(a), (WindowPlacement{ShowState::Normal, {10, 10, 410, 310}}));
  EXPECT_EQ(PlacementOf(b), (WindowPlacement{ShowState::Minimized, {50, 50, 650, 450}}));
  EXPECT_EQ(PlacementOf(c), (WindowPlacement{ShowState::Normal, {90, 90, 490, 390}}));
}

TEST_F(RestoreTest, AHungWindowIsSkippedAndCountedTheRestArePutBack) {
  const Layout layout = Take();
  windows.SetPlacement(a, {ShowState::Normal, {500, 500, 900, 800}});
  windows.SetPlacement(b, {ShowState::Normal, {600, 600, 1200, 1000}});
  windows.Window(b).hung = true;
  windows.Remove(c);
  // The moves above have logged calls for b, which would make the search for b at the end fail.
  windows.calls.clear();
  const RestoreResult result = Restore(layout);
  EXPECT_EQ(result.status, L"Layout \"Work\": 1 windows put back, 1 not found, 1 not answering");
  EXPECT_EQ(PlacementOf(a).normal, (Rect{10, 10, 410, 310}));
  for (const auto& call : windows.calls)
    EXPECT_NE(call.window, b) << call.name;  // not even asked
}

// Undo works from the done list of the restore and brings back the state as well as the place. c
// was in its saved place all along, yet it counts in both totals of 3.
TEST_F(RestoreTest, UndoPutsBackWhatTheRestoreMoved) {
  const Layout layout = Take();
  windows.SetPlacement(a, {ShowState::Maximized, {500, 500, 900, 800}});
  windows.SetPlacement(b, {ShowState::Minimized, {600, 600, 1200, 1000}});
  // The placements are read back from the fake before the restore, so undo is held to what was
  // really there and not to what was asked for.
  const WindowPlacement beforeA = PlacementOf(a);
  const WindowPlacement beforeB = PlacementOf(b);
  const WindowPlacement beforeC = PlacementOf(c);
  const RestoreResult restored = Restore(layout);
  ASSERT_EQ(restored.putBack, 3);
  const RestoreResult undone = UndoRestore(windows, processes, layout.name, restored.done);
  EXPECT_EQ(undone.putBack, 3);
  EXPECT_EQ(PlacementOf(a), beforeA);
  EXPECT_EQ(PlacementOf(b), beforeB);
  EXPECT_EQ(PlacementOf(c), beforeC);
}

// Undo acts only on a handle that still stands for the process it moved: not on a window that
// took the handle of one closed since, nor on the window of a program started again under the
// same process identifier.
enum class Meanwhile { Nothing, Closed, HandleTakenByAnother, ProgramStartedAgain };
// One thing that may happen between a restore and its undo, with what undo must make of it.
// notFound counts over all three windows: 1 where only a is lost, 3 where the process behind all
// of them is another one.
struct UndoCase {
  const char* name;
  Meanwhile meanwhile;
  bool startTimeReadable;
  bool undone;  // a, one of the three windows of process 10
  int notFound;
};
// GoogleTest finds this by the argument's type and uses it to name the case in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const UndoCase& undo, std::ostream* out) {
  *out << undo.name;
}

// RestoreTest is already a test fixture, so the parameter comes in through WithParamInterface.
// Each case gets a fresh desktop, and a removed window or changed start time does not reach the
// next one.
class UndoIdentityTest : public RestoreTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoIdentityTest, UndoActsOnlyOnAHandleThatStillStandsForTheProcessItMoved) {
  const UndoCase& undo = GetParam();
  // The time is erased before the layout is taken, so it is unknown at the restore and at the undo
  // alike. Unknown both times counts as the same process, and the undo goes ahead.
  if (!undo.startTimeReadable)
    processes.startTimes.erase(10);
  const Layout layout = Take();
  windows.SetPlacement(a, {ShowState::Normal, {500, 500, 900, 800}});
  const RestoreResult restored = Restore(layout);
  ASSERT_EQ(restored.putBack, 3);
  switch (undo.meanwhile) {
    case Meanwhile::Nothing:
      break;
    case Meanwhile::Closed:
      windows.Remove(a);
      break;
    case Meanwhile::HandleTakenByAnother:
      windows.Remove(a);
      // The newcomer has the title, place and class of the old window, so only its process, 11 in
      // place of 10, can give it away.
      windows.AddWithHandle(a, {.title = L"a.txt - Editor",
                                .rect = {10, 10, 410, 310},
                                .process = 11,
                                .className = L"Ed"});
      break;
    case Meanwhile::ProgramStartedAgain:
      // Handles and process identifier stay as they were; only the start time moves from 1000 to
      // 2000, and that alone has to stop the undo for all three windows.
      processes.startTimes[10] = 2000;
      break;
  }
  windows.calls.clear();
  const RestoreResult undone = UndoRestore(windows, processes, layout.name, restored.done);
  EXPECT_EQ(undone.putBack, 3 - undo.notFound);
  EXPECT_EQ(undone.notFound, undo.notFound);
  // The counts could be right although a was touched, so the log is searched too: a window that
  // undo turns down may get no logged call.
  const bool asked = std::any_of(windows.calls.begin(), windows.calls.end(),
                                 [&](const auto& call) { return call.window == a; });
  EXPECT_EQ(asked, undo.undone);
  if (undo.undone) {
    EXPECT_EQ(PlacementOf(a).normal, (Rect{500, 500, 900, 800}));
  }
}

// The cases are named by their index because the readable names hold spaces, commas and
// apostrophes, which GoogleTest does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndoIdentityTest,
    ::testing::Values(
        UndoCase{"the same window", Meanwhile::Nothing, true, true, 0},
        UndoCase{"closed", Meanwhile::Closed, true, false, 1},
        UndoCase{"closed, its handle given to another program's window",
                 Meanwhile::HandleTakenByAnother, true, false, 1},
        UndoCase{"its program (all three windows') started again under the same identifier",
                 Meanwhile::ProgramStartedAgain, true, false, 3},
        UndoCase{"a start time that cannot be read, then or now", Meanwhile::Nothing, false, true,
                 0}),
    [](const auto& param) { return std::to_string(param.index); });

// The plan goes to DryRunLines in place of CarryOut. Each saved window gets a line: a was moved, b
// is still where it was saved, and c is gone.
TEST_F(RestoreTest, DryRunSaysWhatWouldMoveAndMovesNothing) {
  const Layout layout = Take();
  windows.SetPlacement(a, {ShowState::Normal, {500, 500, 900, 800}});
  windows.Remove(c);
  windows.calls.clear();
  PerRefreshOwnerNames owners(windows, processes);
  const auto setup = SetupOf(windows.NamedMonitors());
  const auto lines =
      DryRunLines(PlanRestore(layout, CaptureWindows(windows, owners, processes, setup), setup,
                              windows.PrimaryWorkArea()),
                  windows);
  ASSERT_EQ(lines.size(), 3u);
  // The line gives corner and size, not the four edges: 500, 500, 900, 800 reads as 500, 500 (400
  // x 300).
  EXPECT_EQ(lines[0], L"would put back " + std::to_wstring(a) +
                          L" \"a.txt - Editor\" (the same window) from normal at 500, 500 "
                          L"(400 x 300) to normal at 10, 10 (400 x 300)");
  // Searching backwards from position 0 can match only at the start of the line, so this checks
  // how the line begins.
  EXPECT_EQ(lines[1].rfind(L"would leave ", 0), 0u) << Narrow(lines[1]);
  EXPECT_EQ(lines[2], L"not found: \"c.txt - Editor\" of C:\\Tools\\editor.exe");
  // Capturing, planning and describing only read the windows, and such reads are not logged, so an
  // entry here would mean that something was changed.
  EXPECT_TRUE(windows.calls.empty());
}

// A window that is put back ends up on top of the others, so the order of moves is c, b, a, which
// leaves a over b over c. Going from the top down would leave c uppermost.
TEST_F(RestoreTest, WindowsGoBackBottomMostFirstSoTheStackingEndsAsSaved) {
  windows.tracksStacking = true;
  const Layout layout = Take();  // a on top, then b, then c
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "SetPlacement refused" : "SetPlacement taken");
    // The desktop is disturbed while SetPlacement is taken, and the answer under test is set only
    // just before the restore, after the test's own moves.
    windows.refusePlacements = false;
    windows.SetPlacement(a, {ShowState::Maximized, {10, 10, 410, 310}});
    windows.SetPlacement(b, {ShowState::Minimized, {700, 500, 1000, 800}});
    windows.SetPlacement(c, {ShowState::Normal, {1200, 600, 1600, 900}});
    // The list goes from the topmost window down, here the reverse of the saved stacking, as does
    // the one EnumerateWindows returns.
    windows.Stack({c, b, a});
    windows.refusePlacements = refused;
    const RestoreResult restored = Restore(layout);
    ASSERT_EQ(restored.putBack, 3);
    EXPECT_EQ(windows.EnumerateWindows(), (std::vector<WindowHandle>{a, b, c}));
    EXPECT_EQ(PlacementOf(c), (WindowPlacement{ShowState::Normal, {90, 90, 490, 390}}));
    // The undo puts the stacking back as it was before the restore.
    ASSERT_EQ(UndoRestore(windows, processes, layout.name, restored.done).putBack, 3);
    EXPECT_EQ(windows.EnumerateWindows(), (std::vector<WindowHandle>{c, b, a}));
  }
}

// PlanRestore still finds all three windows, so CarryOut has to notice by itself that two have
// gone. It must do so for a window that needs no move as well as for one that does.
TEST_F(RestoreTest, AWindowGoneBetweenThePlanAndItsMoveIsNotFound) {
  const Layout layout = Take();
  windows.SetPlacement(b, {ShowState::Normal, {700, 500, 1000, 800}});
  PerRefreshOwnerNames owners(windows, processes);
  const auto setup = SetupOf(windows.NamedMonitors());
  const RestorePlan plan = PlanRestore(layout, CaptureWindows(windows, owners, processes, setup),
                                       setup, windows.PrimaryWorkArea());
  windows.Remove(a);  // where it was saved: nothing to move, only to raise
  windows.Remove(b);  // moved away
  const RestoreResult result = CarryOut(windows, plan);
  EXPECT_EQ(result.status, L"Layout \"Work\": 1 windows put back, 2 not found");
  // Only a window really put back goes into done, so a later undo has nothing to try for the two
  // that were lost.
  ASSERT_EQ(result.done.size(), 1u);
  EXPECT_EQ(result.done[0].handle, c);
}

// Whether a call would activate its window on Windows.
bool Activates(const vantrel::testing::FakeCall& call) {
  if (call.name == "SetForeground" || call.name == "SetActive")
    return true;
  if (call.name == "Show") {
    // For Show the first argument is the command, and the commands not named here count as leaving
    // the active window alone.
    return call.args[0] == static_cast<long long>(ShowCommand::ShowNormal) ||
           call.args[0] == static_cast<long long>(ShowCommand::ShowMaximized);
  }
  if (call.name == "SetPlacement")  // SW_SHOWMAXIMIZED for a maximised one
    return call.args[0] == static_cast<long long>(ShowState::Maximized);
  // The sixth argument holds the flags. SetPos activates unless it is told not to, so it is the
  // missing bit that counts.
  if (call.name == "SetPos")
    return (call.args[5] & swp::kNoActivate) == 0;
  return false;
}

// The foreground window stays the user's: a restore activates no window, but one it has to
// maximise, for Windows maximises no window without activating it.
TEST(RestoreActivation, OnlyAWindowThatHasToBeMaximisedIsActivated) {
  // Both saved and elsewhere lie on the primary monitor, while onTheOtherMonitor starts at 2000,
  // beyond its right edge at 1920. That parts the two maximised cases: on the same monitor the
  // window can stay maximised, on the other it has to be maximised anew and so is activated.
  const Rect saved{10, 10, 410, 310};
  const Rect elsewhere{500, 400, 900, 700};
  const Rect onTheOtherMonitor{2000, 100, 2400, 400};
  struct Case {
    const char* name;
    WindowPlacement before;
    ShowState state;
    bool activates;
    // Where SetPlacement is refused, a maximised window is left maximised with its old restore
    // place rather than be activated by maximising it again.
    bool keepsPlaceWhereRefused = false;
  };
  const Case cases[] = {
      {"moved", {ShowState::Normal, elsewhere}, ShowState::Normal, false},
      {"minimised, to normal", {ShowState::Minimized, elsewhere}, ShowState::Normal, false},
      {"maximised, to normal", {ShowState::Maximized, elsewhere}, ShowState::Normal, false},
      {"normal, to minimised", {ShowState::Normal, elsewhere}, ShowState::Minimized, false},
      {"maximised, to minimised", {ShowState::Maximized, elsewhere}, ShowState::Minimized, false},
      {"minimised, stays minimised",
       {ShowState::Minimized, elsewhere},
       ShowState::Minimized,
       false},
      {"maximised, stays maximised on its monitor",
       {ShowState::Maximized, elsewhere},
       ShowState::Maximized,
       false,
       true},
      {"already in place", {ShowState::Maximized, saved}, ShowState::Maximized, false},
      {"normal, to maximised", {ShowState::Normal, elsewhere}, ShowState::Maximized, true},
      {"minimised, to maximised", {ShowState::Minimized, elsewhere}, ShowState::Maximized, true},
      {"maximised on the other monitor, to be maximised on this one",
       {ShowState::Maximized, onTheOtherMonitor},
       ShowState::Maximized,
       true},
  };
  for (const Case& c : cases) {
    for (const bool refused : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (refused ? ", SetPlacement refused" : ""));
      FakeWindowManager windows;
      windows.monitors = {MonitorArea{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                          MonitorArea{{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, false}};
      const WindowHandle w = windows.Add({.title = L"doc", .process = 10, .className = L"Ed"});
      windows.SetPlacement(w, c.before);
      // Placing the window as maximised for the start is itself an activating call and must not be
      // counted against the restore.
      windows.calls.clear();
      windows.refusePlacements = refused;
      Layout layout;
      layout.name = L"N";
      // The layout and today's window are made from one record, so handle, process and start time
      // agree and only the placements differ. No process table is needed.
      layout.windows = {Window(w, L"C:\\ed.exe", L"Ed", L"doc")};
      layout.windows[0].placement = {c.state, saved};
      SavedWindow today = layout.windows[0];
      today.placement = c.before;
      const auto setup = SetupOf(windows.NamedMonitors());
      const RestoreResult result =
          CarryOut(windows, PlanRestore(layout, {today}, setup, windows.PrimaryWorkArea()));
      EXPECT_EQ(result.putBack, 1);
      const auto activating = std::count_if(windows.calls.begin(), windows.calls.end(), Activates);
      // How many activating calls it takes is left open; the case fixes only whether there is one.
      // The number is printed to help when it fails.
      EXPECT_EQ(activating > 0, c.activates) << activating << " activating calls";
      const WindowPlacement after = windows.Placement(w).value();
      EXPECT_EQ(after.state, c.state);
      EXPECT_EQ(after.normal, refused && c.keepsPlaceWhereRefused ? c.before.normal : saved);
    }
  }
}

// A window put on a monitor of another DPI resizes itself for it once it has taken that DPI; it
// is placed again then, so its size is the saved one and not scaled twice.
TEST(RestoreDpi, AWindowThatTakesAnotherDpiIsPlacedAgainOnceItHasTakenIt) {
  const Rect left{0, 0, 1920, 1080};
  const Rect right{1920, 0, 3840, 1080};
  // Both places are 600 x 400, so a size scaled once too often from 96 to 144 would show as 900 x
  // 600.
  const Rect onLeft{100, 100, 700, 500};
  const Rect onRight{2000, 100, 2600, 500};
  struct Case {
    const char* name;
    unsigned rightDpi;
    WindowPlacement before;
    WindowPlacement saved;
    bool scalesWithDpi = true;
    bool takesDpiLater = false;
    bool goneMeanwhile = false;
    // The two counts differ where a follow-up is planned but comes to nothing, because the window
    // does not take the DPI or has gone.
    std::size_t followUps;    // planned by the restore
    std::size_t placedAgain;  // second placements made
  };
  const Case cases[] = {
      {"moved on its monitor",
       144,
       {ShowState::Normal, {300, 300, 700, 600}},
       {ShowState::Normal, onLeft},
       true,
       false,
       false,
       0,
       0},
      {"to a monitor of the same DPI",
       96,
       {ShowState::Normal, onLeft},
       {ShowState::Normal, onRight},
       true,
       false,
       false,
       0,
       0},
      {"to a monitor of another DPI",
       144,
       {ShowState::Normal, onLeft},
       {ShowState::Normal, onRight},
       true,
       false,
       false,
       1,
       1},
      {"back from a monitor of another DPI",
       144,
       {ShowState::Normal, onRight},
       {ShowState::Normal, onLeft},
       true,
       false,
       false,
       1,
       1},
      {"the DPI taken only a while after the move",
       144,
       {ShowState::Normal, onLeft},
       {ShowState::Normal, onRight},
       true,
       true,
       false,
       1,
       1},
      {"maximised on a monitor of another DPI",
       144,
       {ShowState::Normal, onLeft},
       {ShowState::Maximized, onRight},
       true,
       false,
       false,
       1,
       1},
      {"minimised: it takes no DPI until it is shown",
       144,
       {ShowState::Normal, onLeft},
       {ShowState::Minimized, onRight},
       true,
       false,
       false,
       0,
       0},
      {"a window that never takes another DPI (not DPI aware) is left after its tries",
       144,
       {ShowState::Normal, onLeft},
       {ShowState::Normal, onRight},
       false,
       false,
       false,
       1,
       0},
      {"a window gone before its second placement",
       144,
       {ShowState::Normal, onLeft},
       {ShowState::Normal, onRight},
       true,
       true,
       true,
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowManager windows;
    windows.monitors = {MonitorArea{left, {0, 0, 1920, 1040}, true},
                        MonitorArea{right, {1920, 0, 3840, 1040}, false}};
    windows.monitorDpis = {96, c.rightDpi};
    const WindowHandle w = windows.Add({.title = L"doc", .process = 10, .className = L"Ed"});
    windows.SetPlacement(w, c.before);
    // The window starts with the DPI of the monitor it stands on, 144 in the case that comes back
    // from the right. Otherwise the restore would see a change of DPI where there is none, or miss
    // one.
    windows.Window(w).dpi = windows.DpiAt(c.before.normal);
    windows.Window(w).scalesWithDpi = c.scalesWithDpi;
    // When set, the fake holds the window's change of DPI back until DeliverDpiChanges, like a
    // window whose thread is slow to get to it.
    windows.dpiChangesWait = c.takesDpiLater;
    Layout layout;
    layout.name = L"N";
    layout.windows = {Window(w, L"C:\\ed.exe", L"Ed", L"doc")};
    layout.windows[0].placement = c.saved;
    SavedWindow today = layout.windows[0];
    today.placement = c.before;
    const auto setup = SetupOf(windows.NamedMonitors());
    const RestoreResult result =
        CarryOut(windows, PlanRestore(layout, {today}, setup, windows.PrimaryWorkArea()));
    ASSERT_EQ(result.putBack, 1);
    ASSERT_EQ(result.dpiFollowUps.size(), c.followUps);
    // Removed after the restore has planned its follow-up, so it is FollowUpDpi that meets the
    // missing window.
    if (c.goneMeanwhile)
      windows.Remove(w);
    windows.calls.clear();
    std::vector<DpiFollowUp> waiting = result.dpiFollowUps;
    // Asked as the timer asks, as many times as the tries allow; the window's thread gets to
    // its DPI change after the second time.
    for (int asked = 0; asked < kDpiFollowUpTries; ++asked) {
      // The first two rounds find the old DPI and hand the window back as still waiting; the third
      // finds the new one and places it. This needs kDpiFollowUpTries to be greater than 2.
      if (asked == 2)
        windows.DeliverDpiChanges();
      waiting = FollowUpDpi(windows, waiting);
    }
    // A window leaves the list once it is placed again, is gone or has used up its tries, so
    // nothing may wait after the last round.
    EXPECT_TRUE(waiting.empty());
    // The log was cleared after the restore, so each entry is a second placement. Rounds that only
    // look at the DPI must leave no entry.
    EXPECT_EQ(windows.calls.size(), c.placedAgain);
    for (const auto& call : windows.calls) {
      EXPECT_FALSE(Activates(call)) << call.name;
      if (call.name == "SetPos") {
        // The second placement comes later, when the user may be at work elsewhere: it must not
        // change the stacking or the active window, nor wait for the window's thread.
        EXPECT_EQ(call.args[5], swp::kNoZOrder | swp::kNoActivate | swp::kAsyncWindowPos);
      }
    }
    if (c.goneMeanwhile)
      continue;
    const WindowPlacement now = windows.Placement(w).value();
    EXPECT_EQ(now.state, c.saved.state);
    // The size of a window that does not scale is left unchecked, as it got no second placement.
    if (c.scalesWithDpi) {
      EXPECT_EQ(now.normal, c.saved.normal);
    }
  }
}

TEST(RestoreStatus, NamesOnlyTheCountsThereAre) {
  struct Case {
    RestoreResult result;
    std::wstring status;
  };
  // The numbers stand for put back, not found, not answering and refused, in that order. The first
  // two are named even when they are 0, the other two only when they are not.
  const Case cases[] = {
      {{2, 1, 0, 0, {}, {}, {}}, L"Layout \"N\": 2 windows put back, 1 not found"},
      {{2, 0, 3, 0, {}, {}, {}}, L"Layout \"N\": 2 windows put back, 0 not found, 3 not answering"},
      {{0, 0, 0, 1, {}, {}, {}}, L"Layout \"N\": 0 windows put back, 0 not found, 1 refused"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RestoreStatus(L"N", c.result), c.status);
}

}  // namespace
}  // namespace vantrel::layouts
