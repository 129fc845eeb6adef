// The main window's ways into the quick search box and the options dialog.
#include "app/dlgMain.h"
#include "app/forms.h"
#include "quicksearch/dlgQSearch.h"

namespace vantrel {

void TfrmMain::QuickSearch1Click() {
  if (frmQSearch)
    frmQSearch->ShowOrFront();
}

OptionsActions TfrmMain::OptionsDialogActions() {
  return OptionsActions{[this] { controller_.OptionsAccepted(); },
                        [this](bool ticked) { StartupBoxClicked(ticked); }, LayoutsPage()};
}

}  // namespace vantrel
