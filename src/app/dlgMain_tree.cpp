// The window tree's drawing and keys, and the details panel with its Copy command.
#include <windowsx.h>

#include <string>
#include <vector>

#include "app/button_images.h"
#include "platform/ui/control_ids.h"
#include "app/dlgMain.h"
#include "inventory/details_panel.h"
#include "inventory/tree_rules.h"
#include "platform/ui/appearance.h"
#include "platform/win32_clipboard.h"

namespace vantrel {
namespace {

int Height(const RECT& r) {
  return r.bottom - r.top;
}

}  // namespace

bool TfrmMain::WinInfoOpen() const {
  // The panel's own state, also while the main window is hidden.
  return (::GetWindowLongW(pnWinInfo.Hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

// A row's category was worked out at the rebuild; a detail line keeps the tree's colours.
void TfrmMain::tvWindowsCustomDrawItem(HTREEITEM /*node*/, NMTVCUSTOMDRAW& draw) const {
  if (draw.iLevel != 0)
    return;
  const WindowListModel& model = controller_.Model();
  const auto index = model.IndexOf(static_cast<WindowHandle>(draw.nmcd.lItemlParam));
  if (!index)
    return;
  // Read at every draw, so a colour changed in the options shows at the next repaint.
  const SettingsValues& settings = controller_.Settings();
  const TreeColours colours{settings.visColor, settings.invisColor, settings.systemColor};
  // On the row's own background, the selection's for a selected row.
  draw.clrText = ui::Appearance::Instance().UserColourOn(
      CategoryColour(model.Rows()[*index].category, colours), draw.clrTextBk);
}

bool TfrmMain::tvWindowsExpanding(HTREEITEM /*node*/) const {
  return false;  // the tree reads as a flat list of titles
}

void TfrmMain::eFilterKeyDown(HWND sender, unsigned& key, ShiftState shift) {
  const KeyAction action = FilterKeyAction(key, shift);
  if (action != KeyAction::None)
    controller_.FlushFilterRebuild();
  switch (action) {
    case KeyAction::SelectPrevious:
    case KeyAction::SelectNext:
      controller_.Step(action == KeyAction::SelectPrevious ? -1 : 1);
      // The step is taken; the tree's own arrow handling would add a second one.
      if (sender == tvWindows.Hwnd())
        key = 0;
      break;
    case KeyAction::Hide:
      btnHideClick();
      break;
    case KeyAction::Show:
      btnToFrontClick();
      break;
    case KeyAction::Close:
      CloseWindow1Click();
      key = 0;
      break;
    case KeyAction::None:
      break;
  }
}

void TfrmMain::tvWindowsClick() {
  FillDetailsPanel(true);
}

// The selected window's lines, after every rebuild and every change of the selection; an
// empty list leaves the panel its blank design lines, never a window no longer listed. A
// rebuild runs at every keystroke, so the panel is touched only when its lines or its height
// change; a click (or a new DPI) lays it out in any case.
void TfrmMain::FillDetailsPanel(bool layOut) {
  std::vector<std::wstring> lines = controller_.Model().DetailsLines();
  if (lines.empty())
    lines.assign(kDesignDetailsLines.begin(), kDesignDetailsLines.end());
  if (lines != shownDetails_) {
    lWinInfo.Clear();
    for (const std::wstring& line : lines)
      lWinInfo.AddItem(line);
    shownDetails_ = std::move(lines);
  }
  const int height = DetailsPanelHeight(static_cast<int>(shownDetails_.size()),
                                        lWinInfo.ItemHeight());
  const RECT panel = pnWinInfo.WindowRect();
  if (panel.bottom - panel.top == height && !layOut)
    return;
  ::SetWindowPos(pnWinInfo.Hwnd(), nullptr, 0, 0, panel.right - panel.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (WinInfoOpen()) {
    SetMinimumHeight(MainMinimumHeight(true, height, Scaled(kMainMinHeight)));
    Layout();
  }
}

void TfrmMain::tbExpandInfoClick() {
  tvWindowsClick();
  const bool open = !WinInfoOpen();
  if (open) {
    pnWinInfo.Show();
  } else {
    pnWinInfo.Hide();
  }
  controller_.NoteDetailsOpen(open);
  tbMain.SetImage(ids::kTbExpandInfo, open ? kImageInfoOpen : kImageInfoClosed);
  ::CheckMenuItem(MainMenu1, ids::kTbExpandInfo, MF_BYCOMMAND | (open ? MF_CHECKED : 0));
  SetMinimumHeight(MainMinimumHeight(open, Height(pnWinInfo.WindowRect()), Scaled(kMainMinHeight)));
  Layout();
}

void TfrmMain::SetMinimumHeight(int height) {
  minHeight_ = height;
  // Like a size constraint: a window already lower than the new minimum grows to it.
  const RECT frame = WindowRect();
  if (Height(frame) < height && !::IsZoomed(Hwnd()) && !::IsIconic(Hwnd())) {
    ::SetWindowPos(Hwnd(), nullptr, 0, 0, frame.right - frame.left, height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TfrmMain::CreateWinInfoMenu() {
  pmWinInfo.Reset(::CreatePopupMenu());
  ::AppendMenuW(pmWinInfo.Get(), MF_STRING, ids::kCopy1, L"&Copy");
}

void TfrmMain::ShowWinInfoMenu(LPARAM screenPoint) const {
  POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  if (at.x == -1 && at.y == -1) {  // from the keyboard: at the list's corner
    const RECT list = lWinInfo.WindowRect();
    at = {list.left, list.top};
  }
  ::TrackPopupMenuEx(pmWinInfo.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y,
                     Hwnd(), nullptr);
}

void TfrmMain::Copy1Click() {
  CopySelectedLines(lWinInfo, kCopyBufferSize, false);
}

void TfrmMain::CopySelectedLines(const ui::ListBox& list, std::size_t bufferSize,
                                 bool allLines) const {
  std::vector<PanelLine> lines;
  const int count = list.Count();
  lines.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i)
    lines.push_back({list.ItemText(i), list.IsSelected(i)});
  // A clipboard held by another program leaves it as it was; there is nothing to tell.
  Win32Clipboard clipboard(Hwnd());
  ::vantrel::CopySelectedLines(lines, list.MultiSelect(), bufferSize, allLines, clipboard);
}

}  // namespace vantrel
