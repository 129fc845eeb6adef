// The window commands of the main window's tool bars, each the controller's, and what the
// controller asks of the windows around it.
#include "actions/dlgShowPlaceAndSize.h"
#include "app/dlgMain.h"
#include "app/forms.h"
#include "platform/ui/error_box.h"

namespace vantrel {

void TfrmMain::btnToFrontClick() {
  controller_.ShowSelected();
}

void TfrmMain::btnHideClick() {
  controller_.HideSelected();
}

void TfrmMain::btnMoveClick() {
  controller_.CenterSelected();
}

void TfrmMain::btnHightlightClick() {
  controller_.HighlightSelected();
}

// The overlay holds the rectangle the commands store; without one (a main window made on its
// own) the rectangle is kept by the controller alone.
void TfrmMain::SetTarget(const Rect& target) {
  if (frmShowPlaceAndSize)
    frmShowPlaceAndSize->TargetRect = target;
}

void TfrmMain::ShowOverlay() {
  if (frmShowPlaceAndSize)
    frmShowPlaceAndSize->ShowOverlay();
}

bool TfrmMain::AskYesNo(const std::wstring& question) {
  return ::MessageBoxW(QuestionOwner(), question.c_str(), L"Vantrel",
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

void TfrmMain::Inform(std::wstring_view text) {
  ShowInformationBox(QuestionOwner(), text);
}

void TfrmMain::ShowError(const std::wstring& text) {
  ShowErrorBox(QuestionOwner(), text);
}

}  // namespace vantrel
