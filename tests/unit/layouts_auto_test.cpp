#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_process_table.h"
#include "fakes/fake_text_file_store.h"
#include "fakes/fake_window_manager.h"
#include "layouts/auto_layout.h"
#include "layouts/layout_book.h"

namespace vantrel::layouts {
namespace {

using Action = AutoLayoutClock::Action;
using Decision = AutoLayoutClock::Decision;

// One step of a timeline: an event at a time, or a tick with what is seen then.
struct Step {
  enum Kind { Enable, Disable, Moved, Display, Tick } kind;
  Millis at;
  std::wstring setup = L"one";
  bool hasLayout = false;
  Decision expected{};
};

TEST(AutoLayoutClock, FollowsTheTimingRules) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Decision takeOne{Action::Take, L"one"};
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
        {Step::Tick, 13000, L"one", true},
        {Step::Moved, 16000},
        {Step::Tick, 16999},
        {Step::Tick, 20000}}},
      {"a move after the quiet time is taken again",
       {{Step::Enable, 0},
        {Step::Display, 1000, L"one"},
        {Step::Tick, 3000, L"one", true},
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
      {"a new set-up without a layout gets one after the quiet time",
       {{Step::Enable, 0, L"one"},
        {Step::Display, 1000, L"two"},
        {Step::Tick, 3000, L"two", false},
        {Step::Tick, 6999, L"two"},
        {Step::Tick, 7000, L"two", false, {Action::Take, L"two"}}}},
      {"the same set-up again (a change of nothing) restores nothing",
       {{Step::Enable, 0, L"one"},
        {Step::Display, 1000, L"one"},
        {Step::Tick, 3000, L"one", true}}},
      {"turned off, it forgets what was due",
       {{Step::Enable, 0},
        {Step::Display, 100, L"two"},
        {Step::Disable, 200},
        {Step::Tick, 50000, L"two", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoLayoutClock clock;
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::Enable:
          clock.SetEnabled(true, step.at, step.setup);
          break;
        case Step::Disable:
          clock.SetEnabled(false, step.at, step.setup);
          EXPECT_FALSE(clock.NextDeadline());
          break;
        case Step::Moved:
          clock.WindowsMoved(step.at);
          break;
        case Step::Display:
          clock.DisplayChanged(step.at, step.setup);
          break;
        case Step::Tick:
          EXPECT_EQ(clock.Tick(step.at, step.setup, step.hasLayout), step.expected)
              << "at " << step.at;
          break;
      }
    }
  }
}

TEST(AutoLayoutClock, HoldsNoDeadlineWhileOffAndNamesTheNextOneWhileOn) {
  AutoLayoutClock clock;
  clock.WindowsMoved(5);
  clock.DisplayChanged(6, L"x");
  EXPECT_FALSE(clock.NextDeadline());
  clock.SetEnabled(true, 1000, L"one");
  EXPECT_EQ(clock.NextDeadline(), 1000 + kSettleTime);
  clock.Tick(1000 + kSettleTime, L"one", false);
  EXPECT_FALSE(clock.NextDeadline());
  clock.DisplayChanged(10000, L"two");
  EXPECT_EQ(clock.NextDeadline(), 10000 + kSetupStableTime);
}

// The book's automatic layouts over a fake desktop whose monitors change.
TEST(LayoutBookAutomatic, TakesOneLayoutASetupAndRestoresItWhenTheSetupReturns) {
  using vantrel::testing::FakeProcessTable;
  using vantrel::testing::FakeTextFileStore;
  using vantrel::testing::FakeWindowManager;
  FakeWindowManager windows;
  FakeProcessTable processes;
  FakeTextFileStore files;
  const MonitorArea primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
  const MonitorArea second{{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, false};
  windows.monitors = {primary, second};
  windows.monitorDevices = {L"\\\\.\\DISPLAY1", L"\\\\.\\DISPLAY2"};
  windows.workArea = primary.workArea;
  const WindowHandle w = windows.Add({.title = L"doc", .rect = {2000, 100, 2800, 700}});
  LayoutBook book(windows, processes, files, L"layouts.json", [] { return 77; });
  EXPECT_FALSE(book.NextAutomaticDeadline());

  book.SetAutomatic(true, 0);
  EXPECT_FALSE(book.AutomaticTick(*book.NextAutomaticDeadline()));
  std::vector<LayoutEntry> entries = book.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].automatic);
  EXPECT_EQ(entries[0].name, L"2 monitors, 3840 \u00D7 1080");

  // The second monitor goes: the system moves the window over; that is no layout of ours.
  windows.monitors = {primary};
  windows.SetPos(w, ZOrder::Top, 500, 100, 800, 600, swp::kNoZOrder);
  book.DisplayChanged(10000);
  book.WindowsMoved(10100);
  while (const auto due = book.NextAutomaticDeadline())
    book.AutomaticTick(*due);
  entries = book.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, L"1 monitor, 1920 \u00D7 1080");

  // It comes back: the two-monitor layout is restored after two seconds.
  windows.monitors = {primary, second};
  book.DisplayChanged(30000);
  const auto restored = book.AutomaticTick(30000 + kSetupStableTime);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->status,
            L"Layout \"2 monitors, 3840 \u00D7 1080\": 1 windows put back, 0 not found");
  EXPECT_EQ(windows.Window(w).rect, (Rect{2000, 100, 2800, 700}));
  EXPECT_EQ(book.Entries().size(), 2u);
}

}  // namespace
}  // namespace vantrel::layouts
