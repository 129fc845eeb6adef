// The window tree's menu (Show, Hide, Highlight, To Center, Close Window, End Program...) and
// the two commands that only it and Ctrl+W reach.
#include <windowsx.h>

#include <string>

#include "actions/window_commands.h"
#include "app/control_ids.h"
#include "app/dlgMain.h"
#include "inventory/window_search.h"
#include "platform/ui/error_box.h"

namespace vantrel {
namespace {

// Long enough for a program that closes at once to be gone from the next enumeration.
constexpr UINT kAfterCloseDelayMs = 500;
constexpr wchar_t kTitle[] = L"Vantrel";

// The branch a command acts on: the node itself when it has detail lines, else its parent.
HTREEITEM BranchOf(const ui::TreeView& tree, HTREEITEM node) {
  return tree.FirstChild(node) ? node : tree.Parent(node);
}

// The file name in the branch's "Owner Process: " line, as the user saw it.
std::wstring OwnerFileOf(const ui::TreeView& tree, HTREEITEM branch) {
  for (HTREEITEM line = tree.FirstChild(branch); line; line = tree.NextSibling(line)) {
    const std::wstring text = tree.ItemText(line);
    if (text.starts_with(kOwnerProcessPrefix))
      return std::wstring(FileNamePart(std::wstring_view(text).substr(kOwnerProcessPrefix.size())));
  }
  return {};
}

}  // namespace

void TfrmMain::CreateWindowMenu() {
  pmWindow.Reset(::CreatePopupMenu());
  const HMENU menu = pmWindow.Get();
  ::AppendMenuW(menu, MF_STRING, ids::kBtnToFront, L"&Show");
  ::AppendMenuW(menu, MF_STRING, ids::kBtnHide, L"&Hide");
  ::AppendMenuW(menu, MF_STRING, ids::kBtnHightlight, L"High&light");
  ::AppendMenuW(menu, MF_STRING, ids::kBtnMove, L"To &Center");
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING, ids::kCloseWindow1, L"&Close Window\tCtrl+W");
  ::AppendMenuW(menu, MF_STRING, ids::kEndProgram1, L"&End Program...");
}

// A right click selects the row under the mouse first, so the menu acts on what it points at.
void TfrmMain::tvWindowsRightClick() {
  const DWORD position = ::GetMessagePos();
  const POINT screen{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  TVHITTESTINFO hit{};
  hit.pt = screen;
  ::ScreenToClient(tvWindows.Hwnd(), &hit.pt);
  const HTREEITEM node = TreeView_HitTest(tvWindows.Hwnd(), &hit);
  if (!node || !(hit.flags & (TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)))
    return;
  if (node != tvWindows.Selected())
    MoveTreeSelection(node);
  tvWindowsContextPopup(MAKELPARAM(screen.x, screen.y));
}

void TfrmMain::tvWindowsContextPopup(LPARAM screenPoint) {
  const HTREEITEM node = tvWindows.Selected();
  if (!node)
    return;
  POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  if (at.x == -1 && at.y == -1) {  // from the keyboard: under the selected row
    TreeView_EnsureVisible(tvWindows.Hwnd(), node);
    RECT row{};
    if (TreeView_GetItemRect(tvWindows.Hwnd(), node, &row, TRUE)) {
      at = {row.left, row.bottom};
      ::ClientToScreen(tvWindows.Hwnd(), &at);
    } else {
      const RECT tree = tvWindows.WindowRect();
      at = {tree.left, tree.top};
    }
  }
  ::TrackPopupMenuEx(pmWindow.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y,
                     Hwnd(), nullptr);
}

void TfrmMain::CloseWindow1Click() {
  const auto window = SelectedWindowHandle();
  if (!window)
    return;
  switch (CloseSelectedWindow(windows_, *window, ::GetCurrentProcessId())) {
    case CloseOutcome::Hidden:
    case CloseOutcome::Posted:
      RefreshSoonAfterClose();
      break;
    case CloseOutcome::Gone:
      SayInStatusBar(GoneText(L"Close Window", SelectedBranchTitle()), true);
      break;
    case CloseOutcome::Refused:
      SayCommandFailed(*window, L"Close Window");
      break;
  }
}

void TfrmMain::EndProgram1Click() {
  const auto window = SelectedWindowHandle();
  if (!window)
    return;
  const HTREEITEM branch = BranchOf(tvWindows, tvWindows.Selected());
  const std::wstring title = tvWindows.ItemText(branch);
  const EndProgramDialogs dialogs{
      [this](const std::wstring& question) {
        return ::MessageBoxW(Hwnd(), question.c_str(), kTitle,
                             MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
      },
      [this](std::wstring_view text) { ShowInformationBox(Hwnd(), text); },
      [this](const std::wstring& text) { ShowErrorBox(Hwnd(), text); }};
  switch (EndSelectedProgram(windows_, processes_, *window, ::GetCurrentProcessId(),
                             OwnerFileOf(tvWindows, branch), title, dialogs)) {
    case EndOutcome::Ended:
      RefreshSoonAfterClose();
      break;
    case EndOutcome::Gone:
      SayInStatusBar(EndProgramGoneText(title), true);
      break;
    default:
      break;
  }
}

// One refresh a moment later, not at once: the window closes when its own program gets to it.
void TfrmMain::RefreshSoonAfterClose() {
  ::SetTimer(Hwnd(), ids::kTimerAfterClose, kAfterCloseDelayMs, nullptr);
}

// An open quick search box follows the rebuilt tree, as at every rebuild.
void TfrmMain::AfterCloseTimer() {
  ::KillTimer(Hwnd(), ids::kTimerAfterClose);
  btnRefreshListClick();
}

}  // namespace vantrel
