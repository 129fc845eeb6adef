/*
 * Checks the rules that sort and colour the window tree and answer its keys. A node's title and
 * detail lines give its category, the category picks one of three configurable colours, and that
 * colour value is decoded as either a system index or a fixed RGB. The key rules stand apart and
 * depend only on the key and the modifiers held.
 */
#include "inventory/tree_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// Builds the detail lines in the form the rules search: the owner path and the state each follow a
// label on a line of their own.
std::vector<std::wstring> Lines(std::wstring owner, std::wstring state = L"Visible on desktop") {
  return {L"Handle: 65552", L"Owner Process: " + owner, L"Position: 10x20 - Primary Monitor",
          L"State: " + state};
}

TEST(TreeRules, SystemWindowsByOwnerLineOrInputMethodTitle) {
  struct Case {
    std::wstring title;
    std::wstring owner;
    bool system;
  };
  // Owner names are found anywhere in the line and in any case, so hh.exe.bak counts, but
  // hhexe.exe does not, as it lacks "hh.exe". The input method title is stricter: it must match
  // exactly, including case and trailing spaces.
  const Case cases[] = {
      {L"Program Manager", L"C:\\WINDOWS\\EXPLORER.EXE", true},
      {L"Help", L"C:\\Windows\\DExplore.exe", true},
      {L"Run", L"C:\\Windows\\System32\\RunDll32.exe", true},
      {L"HTML Help", L"C:\\Windows\\HH.EXE", true},
      {L"CTF", L"ctfmon.exe", true},
      {L"Editor", L"D:\\tools\\explorer-addons\\edit.exe", true},  // a folder name counts
      {L"Default IME", L"C:\\Apps\\app.exe", true},
      {L"default ime", L"C:\\Apps\\app.exe", false},
      {L"Default IME ", L"C:\\Apps\\app.exe", false},
      {L"Explorer", L"C:\\Apps\\app.exe", false},  // only the detail lines are searched
      {L"Hh", L"C:\\Apps\\hh.exe.bak", true},
      {L"Notes", L"C:\\Apps\\hhexe.exe", false},
      {L"Notes", L"", false},
  };
  for (const Case& c : cases) {
    const auto lines = Lines(c.owner);
    EXPECT_EQ(IsSystemWindow(c.title, lines), c.system) << c.title << " / " << c.owner.size();
  }
}

TEST(TreeRules, StateLineChoosesVisibleOrInvisibleAndSystemWins) {
  struct Case {
    std::wstring title;
    std::wstring owner;
    std::wstring state;
    BranchCategory category;
  };
  // The state is compared with case, so "invisible" in small letters leaves the node visible. The
  // system rule comes before the state, which is why a hidden explorer.exe window is System.
  const Case cases[] = {
      {L"Notes", L"C:\\Apps\\notes.exe", L"Visible on desktop", BranchCategory::Visible},
      {L"Notes", L"C:\\Apps\\notes.exe", L"Invisible", BranchCategory::Invisible},
      {L"Notes", L"C:\\Apps\\notes.exe", L"invisible", BranchCategory::Visible},
      {L"Shell", L"C:\\Windows\\explorer.exe", L"Invisible", BranchCategory::System},
      {L"Default IME", L"C:\\Apps\\notes.exe", L"Invisible", BranchCategory::System},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CategorizeNode(c.title, Lines(c.owner, c.state)), c.category) << c.state.size();
  }
}

// No detail lines means no category, even for a title that would otherwise make the window a
// system one.
TEST(TreeRules, NodeWithoutDetailLinesKeepsTreeColours) {
  EXPECT_EQ(CategorizeNode(L"Default IME", {}), std::nullopt);
}

TEST(TreeRules, ColourPerCategory) {
  const TreeColours defaults;
  EXPECT_EQ(CategoryColour(BranchCategory::Visible, defaults), -16777208);
  EXPECT_EQ(CategoryColour(BranchCategory::Invisible, defaults), -16777199);
  EXPECT_EQ(CategoryColour(BranchCategory::System, defaults), 255);

  // The colours are given in the order visible, invisible, system; three different values reveal a
  // mix-up between them.
  const TreeColours chosen{0x00FF00, 0x808080, 0xFF0000};
  EXPECT_EQ(CategoryColour(BranchCategory::Visible, chosen), 0x00FF00);
  EXPECT_EQ(CategoryColour(BranchCategory::Invisible, chosen), 0x808080);
  EXPECT_EQ(CategoryColour(BranchCategory::System, chosen), 0xFF0000);
}

TEST(ColourValue, DecodesRgbAndSystemColours) {
  struct Case {
    ColourValue value;
    DecodedColour decoded;
  };
  // -16777208 is 0xFF000008: the top byte 0xFF marks a system colour and the low byte is index 8.
  // Another top byte, such as 0x02, is simply dropped.
  const Case cases[] = {
      {-16777208, {true, 8, 0}},   // window text
      {-16777199, {true, 17, 0}},  // grey text
      {255, {false, 0, 0x0000FF}}, {0x00123456, {false, 0, 0x123456}},
      {0, {false, 0, 0}},          {0x02123456, {false, 0, 0x123456}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeColour(c.value), c.decoded) << c.value;
}

TEST(TreeRules, KeyTable) {
  // The flags stand in the order Shift, Ctrl, Alt.
  constexpr ShiftState none{};
  constexpr ShiftState shift{true, false, false};
  constexpr ShiftState ctrl{false, true, false};
  constexpr ShiftState alt{false, false, true};
  constexpr ShiftState altShift{true, false, true};
  constexpr ShiftState ctrlAlt{false, true, true};
  struct Case {
    unsigned key;
    ShiftState shift;
    KeyAction action;
  };
  // The arrows ignore modifiers. Return hides only with Alt alone; adding Shift or Ctrl makes it
  // show again. W needs Ctrl alone, so that Ctrl+Shift+W stays free for the main window.
  const Case cases[] = {
      {vk::kUp, none, KeyAction::SelectPrevious},
      {vk::kUp, shift, KeyAction::SelectPrevious},
      {vk::kUp, ctrlAlt, KeyAction::SelectPrevious},
      {vk::kDown, none, KeyAction::SelectNext},
      {vk::kDown, alt, KeyAction::SelectNext},
      {vk::kReturn, alt, KeyAction::Hide},
      {vk::kReturn, none, KeyAction::Show},
      {vk::kReturn, ctrl, KeyAction::Show},
      {vk::kReturn, shift, KeyAction::Show},
      {vk::kReturn, altShift, KeyAction::Show},
      {vk::kReturn, ctrlAlt, KeyAction::Show},
      {vk::kEscape, none, KeyAction::None},
      {0x25, none, KeyAction::None},  // Left
      {0x41, alt, KeyAction::None},
      {vk::kW, ctrl, KeyAction::Close},  // Close Window
      {vk::kW, none, KeyAction::None},
      {vk::kW, ctrlAlt, KeyAction::None},
      {vk::kW, ShiftState{true, true, false}, KeyAction::None},  // the main window's hotkey
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilterKeyAction(c.key, c.shift), c.action) << c.key;
}

}  // namespace
}  // namespace vantrel
