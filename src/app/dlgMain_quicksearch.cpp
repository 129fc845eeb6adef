// What the main window offers the quick search box and its list.
#include "app/dlgMain.h"
#include "app/forms.h"
#include "quicksearch/dlgQSearch.h"

namespace vantrel {

void TfrmMain::QuickSearch1Click() {
  frmQSearch->ShowOrFront();
}

const ui::TreeView& TfrmMain::WindowTree() const {
  return tvWindows;
}

HIMAGELIST TfrmMain::WindowIcons() const {
  return ilWindowsIcons.Get();
}

const ui::Edit& TfrmMain::FilterBox() const {
  return eFilter;
}

}  // namespace vantrel
