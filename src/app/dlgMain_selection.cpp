// Where the window tree's selection goes when the tree is built again.
#include "app/dlgMain.h"
#include "inventory/tree_selection.h"

namespace vantrel {

// The user's pick survives the timer: a command given just after a tick acts on the window
// the user chose. A detail line cannot be picked by hand (the tree never expands), so a
// selected line keeps only its window's branch.
void TfrmMain::Timer1Timer() {
  keptWindow_ = SelectedWindowHandle();
  btnRefreshListClick();
  keptWindow_.reset();
}

void TfrmMain::SelectBranchAfterRebuild(const WindowList& list) {
  const auto index = BranchToSelect(list, keptWindow_);
  if (!index)
    return;
  HTREEITEM node = tvWindows.Root();
  for (std::size_t i = 0; node && i < *index; ++i)
    node = tvWindows.NextSibling(node);
  if (node)
    tvWindows.Select(node);
}

}  // namespace vantrel
