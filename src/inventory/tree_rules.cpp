/*
 * Sorts a tree node into system, invisible or visible from its title and detail lines alone, and
 * maps that category to a colour and a pressed key to an action. CategorizeNode asks
 * IsSystemWindow before it looks at the state line, so a hidden window of the shell is drawn as
 * system, not as invisible. Nothing here keeps state between calls.
 */
#include "inventory/tree_rules.h"

#include <array>

#include "inventory/window_list.h"

namespace vantrel {
namespace {

// Must stay lower case: HasSystemMark lowers the line but not the mark, so a capital here would
// never match.
constexpr std::array<std::wstring_view, 5> kSystemMarks = {L"explorer", L"dexplore", L"rundll",
                                                           L"hh.exe", L"ctfmon.exe"};
constexpr std::wstring_view kInputMethodTitle = L"Default IME";

bool HasSystemMark(std::wstring_view line) {
  const std::wstring lowered = LowerAsciiLetters(line);
  for (std::wstring_view mark : kSystemMarks) {
    if (lowered.find(mark) != std::wstring::npos)
      return true;
  }
  return false;
}

}  // namespace

bool IsSystemWindow(std::wstring_view title, std::span<const std::wstring> detailLines) {
  // Whole title, case-sensitive, unlike the marks below.
  if (title == kInputMethodTitle)
    return true;
  for (const std::wstring& line : detailLines) {
    if (HasSystemMark(line))
      return true;
  }
  return false;
}

std::optional<BranchCategory> CategorizeNode(std::wstring_view title,
                                             std::span<const std::wstring> detailLines) {
  // Also guards back() below, which is undefined on an empty span.
  if (detailLines.empty())
    return std::nullopt;
  if (IsSystemWindow(title, detailLines))
    return BranchCategory::System;
  // The state line is the last detail line; it alone decides.
  const std::wstring& state = detailLines.back();
  const bool invisible = state == std::wstring(kStatePrefix) + std::wstring(kInvisibleState) ||
                         state == std::wstring(kStatePrefix) + std::wstring(kCloakedState);
  return invisible ? BranchCategory::Invisible : BranchCategory::Visible;
}

ColourValue CategoryColour(BranchCategory category, const TreeColours& colours) {
  switch (category) {
    case BranchCategory::Invisible:
      return colours.invisible;
    case BranchCategory::System:
      return colours.system;
    case BranchCategory::Visible:
    default:
      return colours.visible;
  }
}

KeyAction FilterKeyAction(unsigned key, ShiftState shift) {
  if (key == vk::kUp)
    return KeyAction::SelectPrevious;
  if (key == vk::kDown)
    return KeyAction::SelectNext;
  // Exactly this combination hides; Return with any other, or with none, shows.
  if (key == vk::kReturn)
    return shift == ShiftState{false, false, true} ? KeyAction::Hide : KeyAction::Show;
  // Ctrl alone: with Shift it is the default hotkey of the main window.
  if (key == vk::kW && shift == ShiftState{false, true, false})
    return KeyAction::Close;
  return KeyAction::None;
}

}  // namespace vantrel
