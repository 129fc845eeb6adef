// How the branches of the window tree look and how the keys of the filter box and the tree
// drive it, stated on the node texts alone.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/colour_value.h"

namespace vantrel {

enum class BranchCategory { Visible, Invisible, System };

// The desktop shell and the help viewers, found anywhere in a detail line, and the input
// method windows every GUI thread owns.
bool IsSystemWindow(std::wstring_view title, std::span<const std::wstring> detailLines);

// The category a node is drawn in. A node without detail lines has none and keeps the tree's
// own colours.
std::optional<BranchCategory> CategorizeNode(std::wstring_view title,
                                             std::span<const std::wstring> detailLines);

struct TreeColours {
  ColourValue visible = kWindowTextColour;
  ColourValue invisible = kGrayTextColour;
  ColourValue system = kPureRed;
};

ColourValue CategoryColour(BranchCategory category, const TreeColours& colours);

enum class KeyAction { None, SelectPrevious, SelectNext, Hide, Show, Close };

// What a key pressed in the filter box, the tree or the quick search controls does.
KeyAction FilterKeyAction(unsigned key, ShiftState shift);

}  // namespace vantrel
