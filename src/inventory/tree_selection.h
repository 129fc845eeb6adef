// Which branch of the window tree is selected after the tree is built again.
#pragma once

#include <cstddef>
#include <optional>

#include "inventory/window_list.h"
#include "platform/window_manager.h"

namespace vantrel {

// The index of the branch to select in the new list: the branch of keptWindow while that
// window is still listed (the same handle), else the first branch. Empty for an empty list.
// Only a refresh by the timer keeps a window; every other rebuild passes none.
std::optional<std::size_t> BranchToSelect(const WindowList& list,
                                          std::optional<WindowHandle> keptWindow);

}  // namespace vantrel
