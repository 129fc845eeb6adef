/*
 * Tests finding windows that lie off the work areas and bringing them back, with a fake window
 * manager in place of the system. PlanRescue reads the windows and gives a list of moves;
 * CarryOutRescue then applies them and returns those refused. After a successful rescue a second
 * plan has to be empty. IsLost and RescuePlacement are also tested alone, on plain rectangles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actions/offscreen_rescue.h"
#include "fakes/fake_window_manager.h"

namespace vantrel {
namespace {

using testing::FakeCall;
using testing::FakeWindow;
using testing::FakeWindowManager;

// A primary monitor with a task bar below, and a second one to its left.
const std::vector<Rect> kWorkAreas = {{0, 0, 1920, 1040}, {-1280, 0, 0, 1024}};

TEST(IsLost, CountsAWindowShowingLessThanTheMarginEverywhereAsLost) {
  struct Case {
    const char* name;
    Rect window;
    bool minimized;
    bool lost;
  };
  // The margin is 24 pixels. The primary work area ends at 1920, so a left edge of 1897 shows 23
  // and is lost, while 1896 shows 24 and is not. Height counts as well: a top at 1030 shows 1040 -
  // 1030 = 10. Both minimised rows expect not lost, wherever the window is.
  const Case cases[] = {
      {"on the primary monitor", {100, 100, 500, 400}, false, false},
      {"on the monitor to the left", {-1000, 100, -500, 400}, false, false},
      {"across both monitors", {-200, 100, 200, 400}, false, false},
      {"far away", {5000, 5000, 5400, 5300}, false, true},
      {"above every screen", {100, -600, 500, -100}, false, true},
      {"a strip of 23 pixels showing", {1897, 100, 2400, 400}, false, true},
      {"a strip of exactly the margin", {1896, 100, 2400, 400}, false, false},
      {"only its top 10 pixels showing", {100, 1030, 500, 1400}, false, true},
      {"under the task bar only", {100, 1040, 500, 1080}, false, true},
      {"where the monitor to the left ended", {-2000, 0, -1280, 500}, false, true},
      {"minimised far away", {-32000, -32000, -31840, -31973}, true, false},
      {"minimised on screen", {0, 1000, 160, 1027}, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLost(c.window, c.minimized, kWorkAreas), c.lost) << c.name;
  EXPECT_TRUE(IsLost({0, 0, 100, 100}, false, {})) << "no work area at all";
}

TEST(RescuePlacement, CentresInTheWorkAreaAndShrinksToFit) {
  struct Case {
    Rect window;
    Rect workArea;
    Placement place;
  };
  // Rect holds edges, Placement holds position and size. The first row is 400 by 300: (1280 - 400)
  // / 2 = 440 and (1004 - 300) / 2 = 352. With 401 by 301 the halves 439.5 and 351.5 are cut down.
  // An oversized side takes the work area's length, and the area's own origin is added: 100 +
  // (1280 - 800) / 2 = 340.
  const Case cases[] = {
      {{5000, 5000, 5400, 5300}, {0, 0, 1280, 1004}, {440, 352, 400, 300}},
      {{5000, 5000, 5401, 5301}, {0, 0, 1280, 1004}, {439, 351, 401, 301}},
      {{0, 3000, 3000, 3500}, {0, 0, 1280, 1004}, {0, 252, 1280, 500}},
      {{0, 3000, 800, 5000}, {0, 0, 1280, 1004}, {240, 0, 800, 1004}},
      {{0, 3000, 800, 5000}, {100, 50, 1380, 1054}, {340, 50, 800, 1004}},
      {{9000, 9000, 9000, 9000}, {0, 0, 1280, 1004}, {640, 502, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RescuePlacement(c.window, c.workArea), c.place) << c.window.Width();
}

TEST(PlanRescue, MovesOnlyVisibleTitledLostWindowsToThePrimaryWorkArea) {
  FakeWindowManager windows;
  // The primary monitor comes second, so it has to be picked by its flag and not by its place in
  // the list.
  windows.monitors = {
      {{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, false},
      {{0, 0, 1280, 1024}, {0, 0, 1280, 1004}, true},
  };
  // Apart from Lost, each window fails one condition: it is on screen, hidden, without a title,
  // without a size, or minimised with a restore place on screen.
  windows.Add({.title = L"Home", .rect = {100, 100, 500, 400}});
  const WindowHandle lost = windows.Add({.title = L"Lost", .rect = {5000, 5000, 5400, 5300}});
  windows.Add({.title = L"Hidden far", .visible = false, .rect = {5000, 5000, 5400, 5300}});
  windows.Add({.title = L"Minimised",
               .rect = {-32000, -32000, -31840, -31973},
               .minimized = true,
               .normal = Rect{100, 100, 500, 400}});
  windows.Add({.title = L"", .rect = {5000, 5000, 5400, 5300}});
  windows.Add({.title = L"No size", .rect = {5000, 5000, 5000, 5000}});
  windows.Add({.title = L"Left monitor", .rect = {-900, 10, -300, 300}});

  const std::vector<RescueMove> moves = PlanRescue(windows);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], (RescueMove{lost, L"Lost", {5000, 5000, 5400, 5300}, {440, 352, 400, 300}}));

  windows.calls.clear();
  EXPECT_TRUE(CarryOutRescue(windows, moves).empty());
  EXPECT_EQ(windows.calls,
            (std::vector<FakeCall>{
                {"SetPos", lost, {0, 440, 352, 400, 300, swp::kNoZOrder | swp::kNoActivate}}}));
  EXPECT_EQ(windows.Window(lost).rect, (Rect{440, 352, 840, 652}));
  EXPECT_TRUE(PlanRescue(windows).empty());
}

TEST(PlanRescue, UsesThePrimaryScreenWhenNoMonitorIsReported) {
  FakeWindowManager windows;  // the default: the primary screen and its work area
  windows.Add({.title = L"Lost", .rect = {-3000, 10, -2000, 510}});
  const auto moves = PlanRescue(windows);
  ASSERT_EQ(moves.size(), 1u);
  // Centred in 1920 by 1040: (1920 - 1000) / 2 = 460 and (1040 - 500) / 2 = 270.
  EXPECT_EQ(moves[0].to, (Placement{460, 270, 1000, 500}));
}

// A minimised or maximised window is judged by where it would be restored to, and moved there
// by its placement, keeping its state; where the system parks a minimised window says nothing.
TEST(PlanRescue, MinimisedAndMaximisedWindowsGoByTheirRestorePlace) {
  const Rect lostPlace{5000, 5000, 5400, 5300};
  const Rect homePlace{100, 100, 500, 400};
  const Placement centred{440, 352, 400, 300};
  struct Case {
    const char* name;
    FakeWindow window;
    bool moved;
  };
  // A maximised window whose current rectangle is off screen is moved even when its restore place
  // is on screen. A minimised one is moved only for a lost restore place that has a size and is
  // not just its parked rectangle.
  const Case cases[] = {
      {"minimised, restore place lost",
       {.title = L"w", .rect = {0, 984, 160, 1004}, .minimized = true, .normal = lostPlace},
       true},
      {"minimised at -32000, restore place at home",
       {.title = L"w",
        .rect = {-32000, -32000, -31840, -31973},
        .minimized = true,
        .normal = homePlace},
       false},
      {"maximised on a lost monitor",
       {.title = L"w", .rect = {4992, 4992, 6928, 6032}, .maximized = true, .normal = lostPlace},
       true},
      {"maximised on a lost monitor, restore place at home",
       {.title = L"w", .rect = {4992, 4992, 6928, 6032}, .maximized = true, .normal = homePlace},
       true},
      {"maximised at home",
       {.title = L"w", .rect = {-8, -8, 1288, 1012}, .maximized = true, .normal = homePlace},
       false},
      {"minimised, its parked rectangle given as its restore place",
       {.title = L"w", .rect = {-32000, -32000, -31840, -31976}, .minimized = true},
       false},
      {"minimised, restore place of no size",
       {.title = L"w", .minimized = true, .normal = Rect{5000, 5000, 5000, 5000}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowManager windows;
    windows.monitors = {{{0, 0, 1280, 1024}, {0, 0, 1280, 1004}, true}};
    const WindowHandle handle = windows.Add(c.window);
    const auto moves = PlanRescue(windows);
    if (!c.moved) {
      EXPECT_TRUE(moves.empty());
      continue;
    }
    ASSERT_EQ(moves.size(), 1u);
    const ShowState state = c.window.minimized ? ShowState::Minimized : ShowState::Maximized;
    // One case leaves normal unset; it expects no move and has already left the loop body above,
    // so normal holds a value here.
    const Rect normal = *c.window.normal;
    // A restore place on the primary monitor already is kept.
    const Placement to = normal == homePlace ? Placement{100, 100, 400, 300} : centred;
    EXPECT_EQ(moves[0], (RescueMove{handle, L"w", normal, to, state}));
    EXPECT_TRUE(CarryOutRescue(windows, moves).empty());
    // SetPlacement takes edges, so the size is added to the position: 440 + 400 = 840 and 352 +
    // 300 = 652.
    EXPECT_EQ(
        windows.calls.back(),
        (FakeCall{"SetPlacement",
                  handle,
                  {static_cast<long long>(state), to.x, to.y, to.x + to.width, to.y + to.height}}));
    EXPECT_EQ(windows.Window(handle).minimized, c.window.minimized);
    EXPECT_EQ(windows.Window(handle).maximized, c.window.maximized);
    EXPECT_TRUE(PlanRescue(windows).empty());
  }
}

// The window is the one that gave one move in the test without monitors. A refused move comes back
// as it was planned, where a carried-out one leaves nothing in the list.
TEST(CarryOutRescue, AnswersTheMovesTheSystemRefused) {
  FakeWindowManager windows;
  windows.Add({.title = L"Lost", .rect = {-3000, 10, -2000, 510}});
  windows.refuseCommands = true;
  const auto moves = PlanRescue(windows);
  EXPECT_EQ(CarryOutRescue(windows, moves), moves);
}

}  // namespace
}  // namespace vantrel
