// The window list of the main window: the tree drawn from the controller's rows, the list
// modes and the filter.
#include <unordered_map>

#include "platform/ui/appearance.h"
#include "platform/ui/control_ids.h"
#include "app/dlgMain.h"
#include "platform/win32_handles.h"

namespace vantrel {

void TfrmMain::RefreshWindowList(std::wstring_view filter) {
  controller_.RefreshFor(filter);
}

// Each node carries its window, so drawing and selecting never go back to the node texts.
void TfrmMain::FillTree() {
  const std::vector<WindowRow>& rows = controller_.Model().Rows();
  filling_ = true;
  tvWindows.SetRedraw(false);
  tvWindows.Clear();
  // The list stays the tree's: set again, it would make the tree measure every row anew.
  ilWindowsIcons.Clear();
  // Many windows share their class's icon: each icon is drawn into the list once.
  std::unordered_map<IconHandle, int> images;
  images.reserve(rows.size());
  rowNodes_.clear();
  rowNodes_.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const WindowRow& row = rows[i];
    auto [known, added] = images.try_emplace(row.icon, -1);
    if (added)
      known->second = ilWindowsIcons.AddIcon(reinterpret_cast<HICON>(row.icon));
    rowNodes_.push_back(
        tvWindows.Add(nullptr, row.title, known->second, static_cast<LPARAM>(row.handle)));
  }
  // The lines once every row is in: under Wine each insert looks its parent up among all the
  // tree's nodes from the first one on, so the rows are found early.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (const std::wstring& line : rows[i].lines)
      tvWindows.Add(rowNodes_[i], line, -1, static_cast<LPARAM>(rows[i].handle));
  }
  tvWindows.SetRedraw(true);
  ShowModelSelection();
  filling_ = false;
}

void TfrmMain::RowsChanged() {
  FillTree();
  FillDetailsPanel();
}

void TfrmMain::SelectionChanged() {
  ShowModelSelection();
  FillDetailsPanel();
}

void TfrmMain::StatusChanged() {
  sbMain.SetPanelText(controller_.StatusText());
}

// The box shows the text the list is built for, also when another view typed it.
void TfrmMain::FilterTextChanged() {
  if (eFilter.Text() != controller_.FilterText())
    eFilter.SetText(controller_.FilterText());
}

// The tree's colours are read at every paint; the moves of other windows are heard only while
// the automatic layouts are on; the theme follows its option.
void TfrmMain::SettingsChanged() {
  ui::Appearance::Instance().SetOption(controller_.Settings().theme);
  if (tvWindows.Hwnd())
    ::InvalidateRect(tvWindows.Hwnd(), nullptr, TRUE);
  if (Hwnd())
    WatchWindowMoves(controller_.AutoLayoutsOn());
}

void TfrmMain::btnRefreshListClick() {
  controller_.Refresh();
}

// Whether more typing is already queued: key presses, or characters posted to us.
bool TfrmMain::MoreTypingWaiting() const {
  MSG msg;
  return ::PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD) ||
         ::PeekMessageW(&msg, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE | PM_NOYIELD);
}

// A timer comes only once the queue is empty.
void TfrmMain::FlushWhenIdle() {
  ::SetTimer(Hwnd(), ids::kFilterBurstTimer, USER_TIMER_MINIMUM, nullptr);
}

void TfrmMain::FilterBurstTimer() {
  ::KillTimer(Hwnd(), ids::kFilterBurstTimer);
  controller_.FlushFilterRebuild();
}

void TfrmMain::eFilterChange() {
  controller_.SetFilterText(eFilter.Text());
}

void TfrmMain::cbListModeChange() {
  TickListModeMenu(cbListMode.SelectedIndex());
  controller_.SetListMode(cbListMode.SelectedIndex());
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
