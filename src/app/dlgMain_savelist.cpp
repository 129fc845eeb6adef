// The list leaving the program (File > Save List As...) and the rescue of windows lost outside
// every screen (View > Bring Off-screen Windows Back).
#include "actions/offscreen_rescue.h"
#include "actions/window_commands.h"
#include "app/dlgMain.h"
#include "inventory/list_format.h"
#include "inventory/myprocessunit.h"
#include "inventory/window_records.h"
#include "platform/ui/error_box.h"
#include "platform/ui/save_dialog.h"
#include "platform/win32_text.h"

namespace vantrel {
namespace {

constexpr std::wstring_view kListFilters =
    L"CSV (*.csv)\0*.csv\0JSON (*.json)\0*.json\0Text (*.txt)\0*.txt\0";

}  // namespace

void TfrmMain::SaveListAs1Click() {
  const auto choice = ui::AskSavePath(
      Hwnd(), L"Save List As", std::wstring_view(kListFilters.data(), kListFilters.size() + 1),
      L"csv", L"windows.csv");
  if (!choice)
    return;
  const SaveTarget target = ChooseSaveTarget(choice->path, choice->filterIndex);
  // The list as it stands now, by the mode and filter it is shown with.
  std::unique_ptr<OwnerProcessNames> owners =
      ownerNames_ ? ownerNames_()
                  : std::make_unique<PerRefreshOwnerNames>(windows_, processes_, &ownerNameCache_);
  const std::vector<WindowRecord> records = CollectWindowRecords(
      windows_, *owners, eFilter.Text(), cbListMode.SelectedIndex(), CompareTextUserLocale);
  const std::string bytes = ListFileBytes(FormatWindowList(records, target.format), target.format);
  if (const auto reason = fileStore_.Replace(target.path, bytes))
    ShowErrorBox(Hwnd(), L"Cannot write the file \"" + target.path + L"\". " + *reason);
}

void TfrmMain::BringBack1Click() {
  const std::vector<RescueMove> moves = PlanRescue(windows_);
  const std::vector<RescueMove> refused = CarryOutRescue(windows_, moves);
  btnRefreshListClick();
  if (moves.empty()) {
    sbMain.SetPanelText(L"No window is off-screen.");
  } else if (!refused.empty()) {
    // The reason is the last refusal's, the one the window manager still holds.
    const RescueMove& last = refused.back();
    std::wstring text = FailedCommandText(windows_, last.handle, L"Bring Back", last.title);
    if (refused.size() > 1)
      text += L" " + std::to_wstring(refused.size()) + L" windows stayed where they were.";
    sbMain.SetPanelText(text);
  }
}

}  // namespace vantrel
