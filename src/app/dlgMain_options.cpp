// The main window's way into the options dialog.
#include "app/dlgMain.h"
#include "app/forms.h"
#include "settings/dlgOptions.h"

namespace vantrel {

void TfrmMain::Options1Click() {
  if (frmOptions)
    frmOptions->ShowModal();
}

}  // namespace vantrel
