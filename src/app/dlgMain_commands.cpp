// The window commands of the main window's tool bars. Each starts from the tree's selection
// and does nothing without one.
#include "actions/dlgShowPlaceAndSize.h"
#include "actions/window_commands.h"
#include "app/dlgMain.h"
#include "app/forms.h"

namespace vantrel {
namespace {

// The overlay holds the rectangle the commands store; without one (a main window made on its
// own) the rectangle is still taken but kept nowhere.
Rect& TargetRect() {
  static Rect scratch;
  return frmShowPlaceAndSize ? frmShowPlaceAndSize->TargetRect : scratch;
}

}  // namespace

void TfrmMain::btnToFrontClick() {
  if (const auto window = SelectedWindowHandle())
    ShowSelectedWindow(windows_, *window, TargetRect());
}

void TfrmMain::btnHideClick() {
  if (const auto window = SelectedWindowHandle())
    HideSelectedWindow(windows_, *window);
}

void TfrmMain::btnMoveClick() {
  if (const auto window = SelectedWindowHandle())
    CenterSelectedWindow(windows_, *window, TargetRect());
}

void TfrmMain::btnHightlightClick() {
  const auto window = SelectedWindowHandle();
  if (!window)
    return;
  StoreWindowRect(windows_, *window, TargetRect());
  if (frmShowPlaceAndSize)
    frmShowPlaceAndSize->ShowOverlay();
}

}  // namespace vantrel
