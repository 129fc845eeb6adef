// The main window's way into the options dialog.
#include "app/dlgMain.h"
#include "app/forms.h"
#include "settings/dlgOptions.h"

namespace vantrel {

// Each opening reads the settings file, so a file that could not be read before shows its
// values, not the defaults.
void TfrmMain::Options1Click() {
  if (!frmOptions)
    return;
  if (!frmOptions->IsVisible())
    controller_.OptionsOpening();
  frmOptions->ShowModal();
}

}  // namespace vantrel
