// The window list of the main window: rebuilding the tree, the list modes and the filter.
#include "app/control_ids.h"
#include "app/dlgMain.h"
#include "inventory/myprocessunit.h"
#include "platform/win32_handles.h"
#include "platform/win32_text.h"

namespace vantrel {

void TfrmMain::RefreshWindowList(std::wstring_view filter) {
  std::unique_ptr<OwnerProcessNames> owners =
      ownerNames_ ? ownerNames_()
                  : std::make_unique<PerRefreshOwnerNames>(windows_, processes_, &ownerNameCache_);
  const WindowList list = CollectWindowList(windows_, *owners, filter, cbListMode.SelectedIndex(),
                                            CompareTextUserLocale);
  FillTree(list);
  sbMain.SetPanelText(StatusText(list));
}

void TfrmMain::FillTree(const WindowList& list) {
  ::SendMessageW(tvWindows.Hwnd(), WM_SETREDRAW, FALSE, 0);
  tvWindows.Clear();
  ilWindowsIcons.Clear();
  tvWindows.SetImageList(ilWindowsIcons.Get());
  for (const WindowBranch& branch : list.branches) {
    const int image = ilWindowsIcons.AddIcon(reinterpret_cast<HICON>(branch.icon));
    HTREEITEM node = tvWindows.Add(nullptr, branch.title, image);
    for (const std::wstring& line : branch.lines)
      tvWindows.Add(node, line);
  }
  ::SendMessageW(tvWindows.Hwnd(), WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(tvWindows.Hwnd(), nullptr, TRUE);
  SelectBranchAfterRebuild(list);
}

std::optional<WindowHandle> TfrmMain::SelectedWindowHandle() const {
  HTREEITEM node = tvWindows.Selected();
  if (!node)
    return std::nullopt;
  HTREEITEM branch = tvWindows.FirstChild(node) ? node : tvWindows.Parent(node);
  if (!branch)
    return std::nullopt;
  HTREEITEM handleLine = tvWindows.FirstChild(branch);
  if (!handleLine)
    return std::nullopt;
  return ParseHandleLine(tvWindows.ItemText(handleLine));
}

void TfrmMain::btnRefreshListClick() {
  RefreshWindowList(eFilter.Text());
}

void TfrmMain::eFilterChange() {
  btnRefreshListClick();
}

void TfrmMain::cbListModeChange() {
  TickListModeMenu(cbListMode.SelectedIndex());
  btnRefreshListClick();
}

void TfrmMain::AllVisible1Click(int tag) {
  TickListModeMenu(tag);
  cbListMode.SetSelectedIndex(tag);
  cbListModeChange();
}

void TfrmMain::TickListModeMenu(int index) {
  // An index outside the three modes keeps the earlier tick.
  if (index < kListAll || index > kListOnlyHidden)
    return;
  ::CheckMenuRadioItem(MainMenu1, ids::kAllVisible1, ids::kOnlyInvisible1,
                       ids::kAllVisible1 + index, MF_BYCOMMAND);
}

}  // namespace vantrel
