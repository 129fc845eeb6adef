/*
 * Checks that window layouts are taken and restored automatically as monitors come and go.
 * AutoLayoutClock is driven alone first, with invented times: events set or cancel a deadline, and
 * a tick answers with a take, a restore or nothing. AutomaticBookTest then runs a LayoutBook over
 * fake windows, processes and files, where a test changes the fake desktop first, reports the
 * change to the book, and lets RunUntil play the ticks that fall due. Results are read from the
 * book's entries, the fake windows and the stored file. The last tests check which windows a
 * capture leaves out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_process_table.h"
#include "fakes/fake_text_file_store.h"
#include "fakes/fake_window_manager.h"
#include "inventory/myprocessunit.h"
#include "layouts/auto_layout.h"
#include "layouts/layout_book.h"
#include "layouts/layout_capture.h"
#include "layouts/layout_json.h"

namespace vantrel::layouts {
namespace {

using Action = AutoLayoutClock::Action;
using Decision = AutoLayoutClock::Decision;

// One step of a timeline: an event at a time, or a tick with what is seen then.
struct Step {
  enum Kind { Enable, Disable, Moved, Display, Tick } kind;
  Millis at;
  // Passed on for every kind of step except Moved, since WindowsMoved takes only a time; a set-up
  // written on a Moved step just helps the reader.
  std::wstring setup = L"one";
  // Read only by Tick, like the expected decision: it tells the clock whether the current set-up
  // already has a stored layout, which decides between a restore and nothing.
  bool hasLayout = false;
  // The default stands for a tick that must do nothing, so steps without an expected decision are
  // checks too.
  Decision expected{};
};

TEST(AutoLayoutClock, FollowsTheTimingRules) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Decision takeOne{Action::Take, L"one"};
  // Times are in milliseconds. A take comes 3000 after the last move that counts, so moves at
  // 10000 and 12000 give one at 15000. A restore comes once the set-up has held for 2000, so a
  // change at 1000 gives one at 3000. After a display change, moves are ignored for a while: one
  // 5000 later still is, one 6000 later counts. A display change also drops a pending take, as the
  // move at 10000 shows when the display changes at 11000.
  const Case cases[] = {
      {"off: nothing is ever due",
       {{Step::Moved, 0}, {Step::Display, 10, L"two"}, {Step::Tick, 100000, L"two", true}}},
      {"on: a first take once the windows settle",
       {{Step::Enable, 0},
        {Step::Tick, 2999},
        {Step::Tick, 3000, L"one", false, takeOne},
        {Step::Tick, 9000}}},
      {"each move starts the settling again",
       {{Step::Enable, 0},
        {Step::Tick, 3000, L"one", false, takeOne},
        {Step::Moved, 10000},
        {Step::Moved, 12000},
        {Step::Tick, 14999},
        {Step::Tick, 15000, L"one", true, takeOne}}},
      {"no take in the seconds after a display change, moves then are the shuffle",
       {{Step::Enable, 0},
        {Step::Tick, 3000, L"one", false, takeOne},
        {Step::Moved, 10000},
        {Step::Display, 11000, L"one"},
        {Step::Moved, 11500, L"one"},
        {Step::Tick, 13000, L"one", true, {Action::Restore, L"one"}},
        {Step::Moved, 16000},
        {Step::Tick, 16999},
        {Step::Tick, 20000}}},
      {"a move after the quiet time is taken again",
       {{Step::Enable, 0},
        {Step::Display, 1000, L"one"},
        {Step::Tick, 3000, L"one", true, {Action::Restore, L"one"}},
        {Step::Moved, 7001},
        {Step::Tick, 10001, L"one", true, takeOne}}},
      {"a set-up that comes back and stays two seconds is restored",
       {{Step::Enable, 0, L"one"},
        {Step::Display, 1000, L"two"},
        {Step::Tick, 2999, L"two", true},
        {Step::Tick, 3000, L"two", true, {Action::Restore, L"two"}},
        {Step::Tick, 20000, L"two", true}}},
      {"a set-up still changing is not restored until it holds two seconds",
       {{Step::Enable, 0, L"one"},
        {Step::Display, 1000, L"two"},
        {Step::Tick, 3000, L"three", true},
        {Step::Tick, 4999, L"three", true},
        {Step::Tick, 5000, L"three", true, {Action::Restore, L"three"}}}},
      {"a set-up without a layout: nothing put back, and the system's places never taken",
       {{Step::Enable, 0, L"one"},
        {Step::Display, 1000, L"two"},
        {Step::Tick, 3000, L"two", false},
        {Step::Tick, 7000, L"two", false},
        {Step::Tick, 60000, L"two", false}}},
      {"a set-up without a layout gets one at the user's first move after the quiet time",
       {{Step::Enable, 0, L"one"},
        {Step::Display, 1000, L"two"},
        {Step::Moved, 2000, L"two"},
        {Step::Tick, 3000, L"two", false},
        {Step::Moved, 7000, L"two"},
        {Step::Tick, 9999, L"two", false},
        {Step::Tick, 10000, L"two", false, {Action::Take, L"two"}}}},
      {"a blink, the same set-up again, is put back: its windows piled up meanwhile",
       {{Step::Enable, 0, L"one"},
        {Step::Display, 1000, L"one"},
        {Step::Moved, 1500, L"one"},
        {Step::Tick, 2999, L"one", true},
        {Step::Tick, 3000, L"one", true, {Action::Restore, L"one"}},
        {Step::Tick, 20000, L"one", true}}},
      {"there and back within the settle time is put back",
       {{Step::Enable, 0, L"one"},
        {Step::Tick, 3000, L"one", false, takeOne},
        {Step::Display, 10000, L"two"},
        {Step::Moved, 10300, L"two"},
        {Step::Display, 10800, L"one"},
        {Step::Tick, 12000, L"one", true},
        {Step::Tick, 12800, L"one", true, {Action::Restore, L"one"}},
        {Step::Tick, 30000, L"one", true}}},
      {"there, settled, and back: each set-up's own layout",
       {{Step::Enable, 0, L"one"},
        {Step::Display, 1000, L"two"},
        {Step::Tick, 3000, L"two", true, {Action::Restore, L"two"}},
        {Step::Display, 20000, L"one"},
        {Step::Tick, 22000, L"one", true, {Action::Restore, L"one"}}}},
      {"turned off, it forgets what was due",
       {{Step::Enable, 0},
        {Step::Display, 100, L"two"},
        {Step::Disable, 200},
        {Step::Tick, 50000, L"two", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh clock for each case, since enabled state, deadlines and the set-up last seen carry
    // over from step to step.
    AutoLayoutClock clock;
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::Enable:
          clock.SetEnabled(true, step.at, step.setup);
          break;
        case Step::Disable:
          clock.SetEnabled(false, step.at, step.setup);
          // Turning off must clear the deadline at once, otherwise a caller that sleeps until it
          // would wake for nothing.
          EXPECT_FALSE(clock.NextDeadline());
          break;
        case Step::Moved:
          clock.WindowsMoved(step.at);
          break;
        case Step::Display:
          clock.DisplayChanged(step.at, step.setup);
          break;
        case Step::Tick:
          // The set-up given here counts as well as the one from DisplayChanged: a tick at 3000
          // that sees "three" after "two" was reported restarts the two seconds, so the restore
          // waits until 5000.
          EXPECT_EQ(clock.Tick(step.at, step.setup, step.hasLayout), step.expected)
              << "at " << step.at;
          break;
      }
    }
  }
}

TEST(AutoLayoutClock, HoldsNoDeadlineWhileOffAndNamesTheNextOneWhileOn) {
  AutoLayoutClock clock;
  // Events that arrive while the clock is off must leave no trace, or enabling it later would
  // start with an old deadline.
  clock.WindowsMoved(5);
  clock.DisplayChanged(6, L"x");
  EXPECT_FALSE(clock.NextDeadline());
  clock.SetEnabled(true, 1000, L"one");
  EXPECT_EQ(clock.NextDeadline(), 1000 + kSettleTime);
  // The first take is carried out by this tick, which uses up the deadline; without a further
  // event there is nothing to wait for.
  clock.Tick(1000 + kSettleTime, L"one", false);
  EXPECT_FALSE(clock.NextDeadline());
  clock.DisplayChanged(10000, L"two");
  EXPECT_EQ(clock.NextDeadline(), 10000 + kSetupStableTime);
}

// The book's automatic layouts over a fake desktop whose monitors change.
class AutomaticBookTest : public ::testing::Test {
 protected:
  // The device names match the monitors by position, so a test that reorders one list has to
  // reorder the other.
  AutomaticBookTest() {
    windows.monitors = {primary, second};
    windows.monitorDevices = {L"\\\\.\\DISPLAY1", L"\\\\.\\DISPLAY2"};
    windows.workArea = primary.workArea;
  }
  // The book works on the fixture's own fakes, so a test can change monitors, windows or files
  // after making it and the book sees the change. The wall clock is separate from the Millis
  // passed to the automatic calls.
  LayoutBook MakeBook() {
    return LayoutBook(windows, processes, files, kPath, [this] { return wallClock; });
  }
  // Runs every tick that falls due up to `until`; the last restore's result.
  std::optional<RestoreResult> RunUntil(LayoutBook& book, Millis until) {
    std::optional<RestoreResult> restored;
    // Each tick runs at its own due time rather than at the limit, and may set a later deadline
    // that the loop then picks up. The loop ends only because a tick clears or moves the deadline
    // it was called for.
    while (const auto due = book.NextAutomaticDeadline()) {
      if (*due > until)
        break;
      if (auto result = book.AutomaticTick(*due))
        restored = std::move(result);
    }
    return restored;
  }
  // Reads back the stored text instead of asking the book, so the tests see what was really
  // written. Text that does not parse counts as no layouts.
  std::vector<Layout> FileLayouts() {
    const ParsedFile parsed = ParseLayoutFile(files.files[kPath]);
    return parsed.layouts.value_or(std::vector<Layout>{});
  }

  const std::wstring kPath = L"C:\\Vantrel\\layouts.json";
  // Bounds come first, then the work area, here 40 pixels shorter at the bottom. Together with the
  // second monitor this spans 3840 by 1080, the size used in the layout names.
  const MonitorArea primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
  const MonitorArea second{{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, false};
  vantrel::testing::FakeWindowManager windows;
  vantrel::testing::FakeProcessTable processes;
  vantrel::testing::FakeTextFileStore files;
  std::int64_t wallClock = 77;
};

TEST_F(AutomaticBookTest, TakesOneLayoutASetupAndRestoresItWhenTheSetupReturns) {
  // The window lies wholly on the second monitor, so losing that monitor must displace it and a
  // restore has to bring it back across.
  const WindowHandle w = windows.Add({.title = L"doc", .rect = {2000, 100, 2800, 700}});
  LayoutBook book = MakeBook();
  EXPECT_FALSE(book.NextAutomaticDeadline());

  book.SetAutomatic(true, 0);
  // The first deadline is a take. AutomaticTick returns a result only for a restore, so the take
  // shows up in the entries instead.
  EXPECT_FALSE(book.AutomaticTick(*book.NextAutomaticDeadline()));
  std::vector<LayoutEntry> entries = book.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].automatic);
  EXPECT_EQ(entries[0].name, L"2 monitors, 3840 \u00D7 1080");

  // The second monitor goes: the system moves the window over; that is no layout of ours.
  windows.monitors = {primary};
  windows.SetPos(w, ZOrder::Top, 500, 100, 800, 600, swp::kNoZOrder);
  book.DisplayChanged(10000);
  // Only 100 after the display change, so this counts as the system's shuffle and not as a move by
  // the user.
  EXPECT_FALSE(book.WindowMoved(w, 10100));
  EXPECT_FALSE(RunUntil(book, 60000));
  EXPECT_EQ(book.Entries().size(), 1u);
  // The user's own move after the quiet time is the new set-up's first layout.
  windows.SetPos(w, ZOrder::Top, 600, 100, 800, 600, swp::kNoZOrder);
  // 10000 after the change the quiet time is over, so the same kind of move now starts a
  // countdown, and the take follows within RunUntil.
  EXPECT_TRUE(book.WindowMoved(w, 20000));
  RunUntil(book, 30000);
  entries = book.Entries();
  ASSERT_EQ(entries.size(), 2u);
  // The newest automatic layout comes first, ahead of the two-monitor one.
  EXPECT_EQ(entries[0].name, L"1 monitor, 1920 \u00D7 1080");

  // It comes back: the two-monitor layout is restored after two seconds.
  windows.monitors = {primary, second};
  book.DisplayChanged(30000);
  // Called directly at 32000, the exact moment the returned set-up has held long enough, to show
  // that this one tick does the restore.
  const auto restored = book.AutomaticTick(30000 + kSetupStableTime);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->status,
            L"Layout \"2 monitors, 3840 \u00D7 1080\": 1 windows put back, 0 not found");
  EXPECT_EQ(windows.Window(w).rect, (Rect{2000, 100, 2800, 700}));
  EXPECT_EQ(book.Entries().size(), 2u);
}

// A monitor that drops out and comes back within a second, windows piled up meanwhile.
TEST_F(AutomaticBookTest, ABlinkOfTheSameSetupPutsTheWindowsBack) {
  const WindowHandle w = windows.Add({.title = L"doc", .rect = {2000, 100, 2800, 700}});
  LayoutBook book = MakeBook();
  book.SetAutomatic(true, 0);
  RunUntil(book, 5000);
  windows.monitors = {primary};
  book.DisplayChanged(10000);
  windows.SetPos(w, ZOrder::Top, 500, 100, 800, 600, swp::kNoZOrder);
  EXPECT_FALSE(book.WindowMoved(w, 10300));
  windows.monitors = {primary, second};
  book.DisplayChanged(10800);
  // The restore falls due at 12800, two seconds after the second change; the first change's
  // deadline at 12000 no longer counts.
  const auto restored = RunUntil(book, 60000);
  ASSERT_TRUE(restored);
  EXPECT_EQ(windows.Window(w).rect, (Rect{2000, 100, 2800, 700}));
  ASSERT_EQ(FileLayouts().size(), 1u);
  // The file must still hold the original place. Had the piled-up position at 10300 been taken,
  // the restore would have put the window back in the wrong spot.
  EXPECT_EQ(FileLayouts()[0].windows[0].placement.normal, (Rect{2000, 100, 2800, 700}));
}

// Docks and hubs renumber the display devices between sessions; a file written when the key
// held the device names still finds its layout.
TEST_F(AutomaticBookTest, ARenumberedMonitorIsTheSameSetupAndOlderFilesStillMatch) {
  const WindowHandle w = windows.Add({.title = L"doc", .rect = {500, 100, 900, 400}});
  const std::string handle = std::to_string(w);
  // The stored key contains the device names, and the stored window carries the handle of the live
  // one so that the restore can match it. The saved place is on the second monitor, while the live
  // window starts on the first.
  files.files[kPath] =
      R"({"version":1,"layouts":[{"name":"2 monitors, 3840 \u00d7 1080","takenAt":5,)"
      R"("automatic":true,"setup":{"key":"\\\\.\\DISPLAY1@0,0,1920,1080*;)"
      R"(\\\\.\\DISPLAY2@1920,0,3840,1080","description":"2 monitors, 3840 \u00d7 1080",)"
      R"("monitors":[{"device":"\\\\.\\DISPLAY1","left":0,"top":0,"right":1920,)"
      R"("bottom":1080,"primary":true},{"device":"\\\\.\\DISPLAY2","left":1920,"top":0,)"
      R"("right":3840,"bottom":1080,"primary":false}]},"windowCount":1,"windows":[)"
      R"({"program":"","class":"Window","title":"doc","state":"normal","normal":{"left":2000,)"
      R"("top":100,"right":2800,"bottom":700},"monitor":{"device":"\\\\.\\DISPLAY2",)"
      R"("left":1920,"top":0,"right":3840,"bottom":1080,"primary":false},"dpi":96,)"
      R"("zOrder":0,"handle":)" +
      handle + R"(,"processId":0,"processStarted":0}]}]})";
  // Makes sure the handwritten text parses, so that a later failure is about matching and not
  // about a typing slip here.
  ASSERT_EQ(FileLayouts().size(), 1u);
  // The same two monitors, named otherwise and listed in the other order.
  windows.monitors = {second, primary};
  windows.monitorDevices = {L"\\\\.\\DISPLAY5", L"\\\\.\\DISPLAY3"};
  LayoutBook book = MakeBook();
  // The key read from the file is replaced by one worked out from the stored monitors, which is
  // the same whatever the device names and the order of the monitors.
  EXPECT_EQ(book.Entries()[0].setupKey, SetupKey(SetupOf(windows.NamedMonitors())));
  book.SetAutomatic(true, 0);
  book.DisplayChanged(100);
  const auto restored = RunUntil(book, 100 + kSetupStableTime);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->putBack, 1);
  EXPECT_EQ(windows.Window(w).rect, (Rect{2000, 100, 2800, 700}));
}

TEST_F(AutomaticBookTest, KeepsTenAutomaticLayoutsAndDropsTheOneUsedLongestAgo) {
  const WindowHandle w = windows.Add({.title = L"doc", .rect = {10, 10, 400, 300}});
  LayoutBook book = MakeBook();
  // A layout saved by hand, which must neither count towards the ten nor be dropped to make room.
  ASSERT_TRUE(book.Save(L"Mine").saved);
  Millis now = 0;
  // No tick runs before the first visit changes the display, so the starting two-monitor set-up
  // gets no layout and the lists below hold only the visits.
  book.SetAutomatic(true, now);
  // Set-up n is one monitor 1000 + n pixels wide; one not seen before gets its layout at the
  // user's first move after the quiet time.
  auto visit = [&](int n) {
    const Rect bounds{0, 0, 1000 + n, 800};
    windows.monitors = {MonitorArea{bounds, bounds, true}};
    now += 100000;
    book.DisplayChanged(now);
    // Running through the whole quiet time is enough for a restore, due after two seconds, if the
    // set-up has a layout. No result means that the set-up is new.
    const bool putBack = RunUntil(book, now + kDisplayQuietTime).has_value();
    now += kDisplayQuietTime;
    if (!putBack) {
      // Position n differs from where the previous visit left the window. A move that ends where
      // the window was last seen would start no countdown.
      windows.SetPos(w, ZOrder::Top, n, 10, 0, 0, swp::kNoSize | swp::kNoZOrder);
      EXPECT_TRUE(book.WindowMoved(w, now));
      RunUntil(book, now + kSettleTime);
    }
    return putBack;
  };
  // Turns each automatic layout back into its visit number by taking 1000 off the monitor's width,
  // in file order, which is most recently used first.
  auto widths = [&] {
    std::vector<int> automatic;
    for (const Layout& layout : FileLayouts()) {
      if (layout.automatic)
        automatic.push_back(layout.monitors.at(0).bounds.right - 1000);
    }
    return automatic;
  };
  for (int n = 0; n < 10; ++n)
    EXPECT_FALSE(visit(n));
  EXPECT_EQ(widths(), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  // Set-up 0, put back, is in use again; set-up 1 is now the one used longest ago.
  EXPECT_TRUE(visit(0));
  EXPECT_EQ(widths(), (std::vector<int>{0, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_FALSE(visit(10));
  // The eleventh set-up pushes out number 1, not number 0: a restore counts as use, so 0 had moved
  // to the front.
  EXPECT_EQ(widths(), (std::vector<int>{10, 0, 9, 8, 7, 6, 5, 4, 3, 2}));
  EXPECT_TRUE(book.Exists(L"Mine"));
}

TEST_F(AutomaticBookTest, ATakeThatChangesNothingWritesNothing) {
  const WindowHandle w = windows.Add({.title = L"doc", .rect = {100, 100, 500, 400}});
  const WindowHandle other = windows.Add({.title = L"other", .rect = {600, 100, 900, 400}});
  LayoutBook book = MakeBook();
  book.SetAutomatic(true, 0);
  RunUntil(book, 5000);
  // The first take wrote the file once; the later counts are measured against this.
  ASSERT_EQ(files.replaceCalls, 1);

  // Moved there and back, the title changed on the way: nothing to write.
  windows.SetPos(w, ZOrder::Top, 300, 300, 0, 0, swp::kNoSize | swp::kNoZOrder);
  EXPECT_TRUE(book.WindowMoved(w, 10000));
  windows.SetPos(w, ZOrder::Top, 100, 100, 0, 0, swp::kNoSize | swp::kNoZOrder);
  windows.Window(w).title = L"doc (edited)";
  EXPECT_FALSE(book.WindowMoved(w, 10100)) << "back where the last take saw it";
  RunUntil(book, 20000);
  // The changed title alone is no reason to write: a take compares where the windows are, and both
  // are where the file has them.
  EXPECT_EQ(files.replaceCalls, 1);
  // A window switched to or away from, in the place the last take saw: no countdown at all.
  EXPECT_FALSE(book.WindowMoved(other, 21000));
  EXPECT_FALSE(book.WindowMoved(w, 21000));
  EXPECT_FALSE(book.NextAutomaticDeadline());

  windows.SetPos(other, ZOrder::Top, 700, 200, 0, 0, swp::kNoSize | swp::kNoZOrder);
  EXPECT_TRUE(book.WindowMoved(other, 30000));
  RunUntil(book, 40000);
  EXPECT_EQ(files.replaceCalls, 2);
  ASSERT_EQ(FileLayouts().size(), 1u);
  // kNoSize keeps the window 300 by 300, so moving it to 700, 200 gives a right edge of 1000 and a
  // bottom of 500.
  EXPECT_EQ(FileLayouts()[0].windows[1].placement.normal, (Rect{700, 200, 1000, 500}));
}

// Tooltips, menus, notifications and the shell's own windows move all the time; none of them
// is a layout's, so none of their moves starts a take.
TEST_F(AutomaticBookTest, OnlyAMoveOfAWindowALayoutKeepsStartsTheCountdown) {
  struct Case {
    const char* name;
    testing::FakeWindow window;
    bool starts;
    bool newWindow = false;  // it appears after the take
  };
  const Case cases[] = {
      {"a window of the layout", {.title = L"doc"}, true},
      {"a new window", {.title = L"doc"}, true, true},
      {"the desktop", {.title = L"Program Manager", .className = L"Progman"}, false},
      {"the wallpaper's worker", {.title = L"w", .className = L"WorkerW"}, false},
      {"the task bar", {.title = L"t", .className = L"Shell_TrayWnd"}, false},
      {"another task bar", {.title = L"t", .className = L"Shell_SecondaryTrayWnd"}, false},
      {"a new tool window", {.title = L"Tip", .exStyle = exstyle::kToolWindow}, false, true},
      {"a tool window", {.title = L"Palette", .exStyle = exstyle::kToolWindow}, false},
      {"a window never activated", {.title = L"Note", .exStyle = exstyle::kNoActivate}, false},
      {"a hidden window", {.title = L"doc", .visible = false}, false},
      {"an untitled window", {.title = L""}, false},
      {"a cloaked window", {.title = L"doc", .cloaked = true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeWindowManager desktop;
    LayoutBook book(desktop, processes, files, kPath, [] { return 1; });
    // Each case has its own desktop, but the file store belongs to the fixture, so the previous
    // case's layout has to go before automatic mode is turned on.
    files.files.clear();
    // Zero is only a placeholder for a window that is created after the first take.
    WindowHandle window = c.newWindow ? 0 : desktop.Add(c.window);
    book.SetAutomatic(true, 0);
    RunUntil(book, 5000);
    // The first take is done and nothing is pending, so a deadline seen at the end can come only
    // from the move under test.
    ASSERT_FALSE(book.NextAutomaticDeadline());
    if (c.newWindow)
      window = desktop.Add(c.window);
    else
      EXPECT_FALSE(book.WindowMoved(window, 9000)) << "where the take saw it";
    desktop.SetPos(window, ZOrder::Top, 300, 300, 0, 0, swp::kNoSize | swp::kNoZOrder);
    // The return value and the deadline must agree: a move that is not a layout's business reports
    // false and leaves nothing to wait for.
    EXPECT_EQ(book.WindowMoved(window, 10000), c.starts);
    EXPECT_EQ(book.NextAutomaticDeadline().has_value(), c.starts);
  }
}

TEST_F(AutomaticBookTest, MinimisingAWindowStartsTheCountdownAndAGoneOneDoesNot) {
  const WindowHandle w = windows.Add({.title = L"doc"});
  const WindowHandle gone = windows.Add({.title = L"gone"});
  LayoutBook book = MakeBook();
  book.SetAutomatic(true, 0);
  RunUntil(book, 5000);
  windows.Remove(gone);
  // A move can be reported for a window that has since been destroyed. The book has to find that
  // out itself and start nothing.
  EXPECT_FALSE(book.WindowMoved(gone, 9000));
  windows.Show(w, ShowCommand::ShowMinNoActive);
  // Minimising changes the window's state rather than its normal position, and that is enough to
  // need a new take.
  EXPECT_TRUE(book.WindowMoved(w, 10000));
}

// A layouts.json that is not a layouts file is the user's to see to: the automatic layouts
// never write over it, not even when it turns up between the read and the write of a take.
TEST_F(AutomaticBookTest, AnAutomaticTakeNeverWritesOverADamagedFile) {
  const WindowHandle w = windows.Add({.title = L"doc"});
  const std::string damaged = "{\"version\":1,\"layouts\":[";
  for (const bool midway : {false, true}) {
    SCOPED_TRACE(midway ? "damaged between the read and the write" : "damaged before");
    files.files.clear();
    files.moveCalls = 0;
    if (!midway)
      files.files[kPath] = damaged;
    LayoutBook book = MakeBook();
    // The hook runs after the book has read a good or absent file and just before it writes, so
    // the damage can be noticed only by a second look at that point.
    if (midway)
      book.File().beforeWrite = [&] { files.files[kPath] = damaged; };
    book.SetAutomatic(true, 0);
    RunUntil(book, 5000);
    // A second move brings a second take, to show that the book does not give in and overwrite the
    // file on a later attempt.
    windows.SetPos(w, ZOrder::Top, 300, 300, 0, 0, swp::kNoSize | swp::kNoZOrder);
    book.WindowMoved(w, 10000);
    RunUntil(book, 20000);
    EXPECT_EQ(files.files[kPath], damaged);
    // The damaged file is not set aside under another name either; it stays where it is, and the
    // book reports the problem instead.
    EXPECT_EQ(files.moveCalls, 0);
    EXPECT_FALSE(files.files.contains(kPath + L".bad"));
    EXPECT_TRUE(book.Entries().empty());
    EXPECT_FALSE(book.ReadProblem().empty());
  }
}

// Both captures, the one saved and the one a restore matches against, leave the desktop, the
// task bars, tool windows and windows never activated alone; so a restore never moves them,
// even from a layout that holds them.
TEST_F(AutomaticBookTest, LayoutsLeaveTheDesktopAndToolWindowsAlone) {
  const WindowHandle doc = windows.Add({.title = L"doc", .rect = {100, 100, 500, 400}});
  // The second task bar's class is written in lower case on purpose: class names are compared
  // without regard to case.
  const testing::FakeWindow others[] = {
      {.title = L"Program Manager", .className = L"Progman"},
      {.title = L"w", .className = L"WorkerW"},
      {.title = L"t", .className = L"Shell_TrayWnd"},
      {.title = L"t2", .className = L"shell_secondarytraywnd"},
      {.title = L"Palette", .exStyle = exstyle::kToolWindow},
      {.title = L"Note", .exStyle = exstyle::kNoActivate},
  };
  std::vector<WindowHandle> left;
  for (const testing::FakeWindow& other : others)
    left.push_back(windows.Add(other));
  PerRefreshOwnerNames owners(windows, processes);
  const std::vector<SavedMonitor> setup = SetupOf(windows.NamedMonitors());
  for (const Capture purpose : {Capture::ForLayout, Capture::ForMatching}) {
    const std::vector<SavedWindow> captured =
        CaptureWindows(windows, owners, processes, setup, purpose);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].handle, doc);
  }

  // A layout that holds them all, from before they were left out.
  Layout old = CaptureLayout(windows, owners, processes, L"Old", 1, false);
  // Each entry copies the document's saved window and takes the handle, class and title of one
  // that should be left alone. These would match the live windows exactly, so only leaving them
  // out of the matching capture keeps a restore from moving them.
  for (const WindowHandle handle : left) {
    SavedWindow saved = old.windows[0];
    saved.handle = handle;
    saved.className = windows.ClassName(handle);
    saved.title = windows.WindowTitle(handle);
    saved.placement.normal = {5, 5, 50, 50};
    old.windows.push_back(saved);
  }
  files.files[kPath] = SerialiseLayoutFile({old});
  LayoutBook book = MakeBook();
  const RestoreOutcome outcome = book.Restore({L"Old", false});
  ASSERT_TRUE(outcome.found);
  EXPECT_EQ(outcome.result.notFound, static_cast<int>(left.size()));
  // Whatever the restore did to the desktop, it did to the document window alone.
  for (const testing::FakeCall& call : windows.calls)
    EXPECT_EQ(call.window, doc) << call.name;
}

// The book keeps the class names it has read from one capture to the next, as the list does; a
// handle the system has given to another program's window since is asked again.
TEST_F(AutomaticBookTest, AHandleGivenToAnotherProgramsTaskBarIsLeftOutOfTheNextSave) {
  const WindowHandle reused = windows.Add({.title = L"doc", .process = 10});
  LayoutBook book = MakeBook();
  ASSERT_EQ(book.Save(L"First", Replace::Any).windowCount, 1u);
  windows.Remove(reused);
  // Same handle, but another process and a task bar's class. A class name remembered by handle
  // alone would still be the first window's, and the task bar would be saved.
  windows.AddWithHandle(reused, {.title = L"t", .process = 11, .className = L"Shell_TrayWnd"});
  EXPECT_EQ(book.Save(L"Second", Replace::Any).windowCount, 0u);
  windows.Remove(reused);
  windows.AddWithHandle(reused, {.title = L"doc", .process = 12});
  // The opposite case: a remembered task bar class must not keep an ordinary window out after the
  // handle changes hands again.
  EXPECT_EQ(book.Save(L"Third", Replace::Any).windowCount, 1u);
}

}  // namespace
}  // namespace vantrel::layouts
