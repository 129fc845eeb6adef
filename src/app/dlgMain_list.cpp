// The window list of the main window: rebuilding the tree, the list modes and the filter.
#include <unordered_map>

#include "app/control_ids.h"
#include "app/dlgMain.h"
#include "app/forms.h"
#include "inventory/myprocessunit.h"
#include "platform/win32_handles.h"
#include "platform/win32_text.h"
#include "quicksearch/dlgQSearch.h"

namespace vantrel {

void TfrmMain::RefreshWindowList(std::wstring_view filter) {
  std::unique_ptr<OwnerProcessNames> owners =
      ownerNames_ ? ownerNames_()
                  : std::make_unique<PerRefreshOwnerNames>(windows_, processes_, &ownerNameCache_);
  const WindowFilter matcher(filter, CurrentSearchOptions(), &caseMapping_);
  const WindowList list = CollectWindowList(windows_, *owners, matcher, cbListMode.SelectedIndex(),
                                            CompareTextUserLocale);
  FillTree(list);
  sbMain.SetPanelText(StatusText(list));
  // An open quick search box shows the list as it is now, never rows of an earlier one.
  if (frmQSearch)
    frmQSearch->MainListRebuilt();
}

void TfrmMain::FillTree(const WindowList& list) {
  tvWindows.SetRedraw(false);
  tvWindows.Clear();
  // The list stays the tree's: set again, it would make the tree measure every row anew.
  ilWindowsIcons.Clear();
  // Many windows share their class's icon: each icon is drawn into the list once.
  std::unordered_map<IconHandle, int> images;
  images.reserve(list.branches.size());
  // Each node carries its window, so a view drawn from the tree finds it without the texts.
  for (const WindowBranch& branch : list.branches) {
    auto [known, added] = images.try_emplace(branch.icon, -1);
    if (added)
      known->second = ilWindowsIcons.AddIcon(reinterpret_cast<HICON>(branch.icon));
    const int image = known->second;
    const auto window = static_cast<LPARAM>(branch.handle);
    HTREEITEM node = tvWindows.Add(nullptr, branch.title, image, window);
    for (const std::wstring& line : branch.lines)
      tvWindows.Add(node, line, -1, window);
  }
  tvWindows.SetRedraw(true);
  SelectBranchAfterRebuild(list);
}

std::optional<WindowHandle> TfrmMain::SelectedWindowHandle() {
  FlushFilterRebuild();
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

SearchOptions TfrmMain::CurrentSearchOptions() const {
  return SearchOptions{settings_.wordsAnyOrder, settings_.matchProgramName,
                       settings_.ignoreCaseAll};
}

void TfrmMain::btnRefreshListClick() {
  if (filterRebuildWaiting_) {
    filterRebuildWaiting_ = false;
    ::KillTimer(Hwnd(), ids::kFilterBurstTimer);
  }
  RefreshWindowList(eFilter.Text());
}

namespace {

// Whether more typing is already queued: key presses, or characters posted to us.
bool MoreTypingWaiting() {
  MSG msg;
  return ::PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD) ||
         ::PeekMessageW(&msg, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE | PM_NOYIELD);
}

}  // namespace

// A rebuild can take longer than the gap between two typed characters. While more typing is
// queued, the rebuild waits for it: a timer, which comes only once the queue is empty, rebuilds
// once for the last text, and a key or command that needs the list rebuilds at once.
void TfrmMain::eFilterChange() {
  if (MoreTypingWaiting()) {
    if (!filterRebuildWaiting_) {
      filterRebuildWaiting_ = true;
      ::SetTimer(Hwnd(), ids::kFilterBurstTimer, USER_TIMER_MINIMUM, nullptr);
    }
    return;
  }
  btnRefreshListClick();
}

void TfrmMain::FlushFilterRebuild() {
  if (filterRebuildWaiting_)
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
