#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "actions/fade_schedule.h"
#include "actions/window_commands.h"
#include "actions/window_geometry.h"
#include "fakes/fake_process_table.h"
#include "fakes/fake_window_manager.h"

namespace vantrel {
namespace {

using testing::FakeCall;
using testing::FakeWindowManager;

TEST(CenteredOrigin, HalvesAreTruncatedSeparately) {
  struct Case {
    Size screen;
    Rect window;
    Point expected;
  };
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

TEST(OverlayPlacement, CoversTheRectangleWhereItLies) {
  EXPECT_EQ(OverlayPlacement({100, 50, 500, 350}), (Placement{100, 50, 400, 300}));
  EXPECT_EQ(OverlayPlacement({-8, -8, 1928, 1048}), (Placement{-8, -8, 1936, 1056}));
  EXPECT_EQ(OverlayPlacement({}), (Placement{0, 0, 0, 0}));
}

TEST(HatchSpacing, StaysCloseOnSmallOverlaysAndKeepsTheShapeWithinBudget) {
  struct Case {
    int width, height, spacing;
  };
  const Case cases[] = {
      {400, 300, 8}, {500, 500, 10}, {0, 0, 8}, {1936, 1056, 85}, {3000, 3000, 600}, {100, 7000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HatchSpacing(c.width, c.height), c.spacing) << c.width << "x" << c.height;
  }
  for (int side : {200, 540, 800, 1280, 1936, 2560, 4000}) {
    const int spacing = HatchSpacing(side, side);
    const int linesPerRow = spacing ? side / spacing + 1 : 0;
    EXPECT_LE(side * (linesPerRow + kFrameRunsPerRow), kShapeRunBudget) << side;
  }
}

TEST(FadeSchedule, RunsFrom210To20ThenClosesAt10OnTheTwentyFirstTick) {
  std::vector<int> opacities;
  std::uint8_t opacity = kFadeStartOpacity;
  int ticks = 0;
  for (;;) {
    const FadeTick tick = NextFadeTick(opacity);
    ++ticks;
    opacity = tick.opacity;
    if (tick.close)
      break;
    opacities.push_back(opacity);
    ASSERT_LT(ticks, 100);
  }
  std::vector<int> expected;
  for (int o = 210; o >= 20; o -= 10)
    expected.push_back(o);
  EXPECT_EQ(opacities, expected);
  EXPECT_EQ(ticks, 21);
  EXPECT_EQ(opacity, 10);
  EXPECT_EQ(ticks * kFadeIntervalMs, 1050u);
}

class WindowCommandsTest : public ::testing::Test {
 protected:
  FakeWindowManager windows_;
  WindowHandle window_ = windows_.Add({.title = L"target", .rect = {10, 20, 811, 621}});
  Rect target_{1, 2, 3, 4};
};

TEST_F(WindowCommandsTest, ShowStoresTheRectangleFirstThenRestoresAndActivates) {
  windows_.Window(window_).visible = false;
  windows_.Window(window_).minimized = true;
  ShowSelectedWindow(windows_, window_, target_);
  EXPECT_EQ(target_, (Rect{10, 20, 811, 621}));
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
  EXPECT_EQ(target_, (Rect{10, 20, 811, 621}));
  EXPECT_EQ(windows_.calls, (std::vector<FakeCall>{{"SetPos", window_, {0, 560, 240, 0, 0, 1}},
                                                   {"Show", window_, {1}},
                                                   {"SetForeground", window_, {}},
                                                   {"SetActive", window_, {}}}));
  EXPECT_EQ(windows_.Window(window_).rect, (Rect{560, 240, 1361, 841}));
  EXPECT_TRUE(windows_.Window(window_).visible);
}

TEST_F(WindowCommandsTest, VanishedWindowLeavesTheStoredRectangle) {
  windows_.Remove(window_);
  ShowSelectedWindow(windows_, window_, target_);
  EXPECT_EQ(target_, (Rect{1, 2, 3, 4}));
  windows_.calls.clear();
  CenterSelectedWindow(windows_, window_, target_);
  EXPECT_EQ(target_, (Rect{1, 2, 3, 4}));
  // The steps still run, centring the size last stored, and fail without effect.
  EXPECT_EQ(windows_.calls, (std::vector<FakeCall>{{"SetPos", window_, {0, 959, 539, 0, 0, 1}},
                                                   {"Show", window_, {1}},
                                                   {"SetForeground", window_, {}},
                                                   {"SetActive", window_, {}}}));
}

TEST_F(WindowCommandsTest, SetTopmostTogglesTheGroupWithoutMovingOrSizing) {
  SetTopmost(windows_, window_, true);
  SetTopmost(windows_, window_, false);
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
  EXPECT_EQ(EndProgramQuestion(L"", 7, L"x"),
            L"End the program (process id 7)?\n\nIt owns the window \"x\". Work not saved in "
            L"that program will be lost.");
  EXPECT_EQ(EndProgramFailed(L"setup.exe", 88, L"Access is denied.\r\n"),
            L"Cannot end the program \"setup.exe\" (process id 88). Access is denied");
}

class EndProgramTest : public ::testing::Test {
 protected:
  EndOutcome Run(WindowHandle window, bool answer) {
    EndProgramDialogs dialogs{
        [&](const std::wstring& question) {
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

  FakeWindowManager windows;
  FakeProcessTable processes;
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
  EXPECT_EQ(processes.ended, std::vector<ProcessId>{kOtherProcess});
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(EndProgramTest, OwnProcessIsRefusedWithoutAQuestion) {
  const WindowHandle ours = windows.Add({.title = L"Vantrel", .process = kOwnProcess});
  EXPECT_EQ(Run(ours, true), EndOutcome::OwnProcess);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"tell: " + std::wstring(kEndOwnProgramRefused)}));
  EXPECT_TRUE(processes.ended.empty());
}

TEST_F(EndProgramTest, TheSystemsRefusalIsReportedWithItsReason) {
  processes.refusals[kOtherProcess] = L"Access is denied.";
  EXPECT_EQ(Run(other, true), EndOutcome::Refused);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1],
            L"fail: " + EndProgramFailed(L"mail.exe", kOtherProcess, L"Access is denied."));
}

TEST_F(EndProgramTest, AWindowGoneBeforeTheQuestionEndsNothingAndSaysNothing) {
  const WindowHandle gone = windows.Add({.title = L"gone", .process = kOtherProcess});
  windows.Remove(gone);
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
         w.AddWithHandle(h, {.title = L"Inbox - Mail", .process = kThirdProcess});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowHandle window = windows.Add({.title = L"Inbox - Mail", .process = kOtherProcess});
    duringQuestion = [&](WindowHandle h) { c.change(windows, h); };
    shown.clear();
    EXPECT_EQ(Run(window, true), EndOutcome::Gone);
    EXPECT_EQ(shown.size(), 1u);  // the question only
    EXPECT_TRUE(processes.ended.empty());
  }
}

}  // namespace
}  // namespace vantrel
