// The window commands of the main window's tool bars.
#include "app/dlgMain.h"

namespace vantrel {

void TfrmMain::btnToFrontClick() {}
void TfrmMain::btnHideClick() {}
void TfrmMain::btnMoveClick() {}
void TfrmMain::btnHightlightClick() {}

}  // namespace vantrel
