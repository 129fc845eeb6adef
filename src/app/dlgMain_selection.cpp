// The tree's selection as a view of the controller's: the tree shows the selected row, and a
// row the user picks in the tree becomes the selected one.
#include "app/dlgMain.h"

namespace vantrel {

void TfrmMain::Timer1Timer() {
  controller_.TimerRefresh();
}

void TfrmMain::ShowModelSelection() {
  const auto index = controller_.Model().SelectedIndex();
  if (!index || *index >= rowNodes_.size()) {
    if (tvWindows.Selected())
      tvWindows.Select(nullptr);
    return;
  }
  if (tvWindows.Selected() != rowNodes_[*index])
    tvWindows.Select(rowNodes_[*index]);
}

// Clicks, the tree's own keys (Home, End, Page Down, a typed letter) and the quick list's rows
// all end here or in the controller; a detail line cannot be picked (the tree never expands).
void TfrmMain::tvWindowsSelectionChanged() {
  if (filling_)
    return;
  const HTREEITEM node = tvWindows.Selected();
  if (!node)
    return controller_.ClearSelection();
  controller_.Select(static_cast<WindowHandle>(tvWindows.ItemData(node)));
}

}  // namespace vantrel
