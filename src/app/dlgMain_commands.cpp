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
  if (const auto window = SelectedWindowHandle()) {
    if (!ShowSelectedWindow(windows_, *window, TargetRect()))
      SayCommandFailed(*window, L"Show");
  }
}

void TfrmMain::btnHideClick() {
  if (const auto window = SelectedWindowHandle()) {
    if (!HideSelectedWindow(windows_, *window))
      SayCommandFailed(*window, L"Hide");
  }
}

void TfrmMain::btnMoveClick() {
  if (const auto window = SelectedWindowHandle()) {
    if (!CenterSelectedWindow(windows_, *window, TargetRect()))
      SayCommandFailed(*window, L"To Center");
  }
}

void TfrmMain::btnHightlightClick() {
  const auto window = SelectedWindowHandle();
  if (!window)
    return;
  StoreWindowRect(windows_, *window, TargetRect());
  if (frmShowPlaceAndSize)
    frmShowPlaceAndSize->ShowOverlay();
}

std::wstring TfrmMain::SelectedBranchTitle() const {
  const HTREEITEM node = tvWindows.Selected();
  if (!node)
    return {};
  const HTREEITEM branch = tvWindows.FirstChild(node) ? node : tvWindows.Parent(node);
  return branch ? tvWindows.ItemText(branch) : std::wstring();
}

void TfrmMain::SayCommandFailed(WindowHandle window, std::wstring_view command) {
  const std::wstring text = FailedCommandText(windows_, window, command, SelectedBranchTitle());
  SayInStatusBar(text, !windows_.IsWindow(window));
}

// A refusal changes nothing, so the list stays; a gone window's row goes.
void TfrmMain::SayInStatusBar(const std::wstring& text, bool refreshFirst) {
  if (refreshFirst)
    btnRefreshListClick();
  sbMain.SetPanelText(text);
}

}  // namespace vantrel
