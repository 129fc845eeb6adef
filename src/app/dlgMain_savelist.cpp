// The list leaving the program (File > Save List As...) and the rescue of windows lost outside
// every screen (View > Bring Off-screen Windows Back), both the controller's.
#include "app/dlgMain.h"
#include "platform/ui/save_dialog.h"

namespace vantrel {
namespace {

constexpr std::wstring_view kListFilters =
    L"CSV (*.csv)\0*.csv\0JSON (*.json)\0*.json\0Text (*.txt)\0*.txt\0";

}  // namespace

void TfrmMain::SaveListAs1Click() {
  controller_.SaveListAs();
}

std::optional<ControllerPort::FileChoice> TfrmMain::AskListFile() {
  const auto choice = ui::AskSavePath(
      Hwnd(), L"Save List As", std::wstring_view(kListFilters.data(), kListFilters.size() + 1),
      L"csv", L"windows.csv");
  if (!choice)
    return std::nullopt;
  return FileChoice{choice->path, choice->filterIndex};
}

void TfrmMain::BringBack1Click() {
  controller_.BringBack();
}

}  // namespace vantrel
