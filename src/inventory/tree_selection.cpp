/*
 * Finds the kept window's branch by a linear search on its handle, and falls back to index 0 once
 * an empty list is ruled out.
 */
#include "inventory/tree_selection.h"

namespace vantrel {

std::optional<std::size_t> BranchToSelect(const WindowList& list,
                                          std::optional<WindowHandle> keptWindow) {
  if (list.branches.empty())
    return std::nullopt;
  if (keptWindow) {
    for (std::size_t i = 0; i < list.branches.size(); ++i) {
      if (list.branches[i].handle == *keptWindow)
        return i;
    }
  }
  return 0;
}

}  // namespace vantrel
