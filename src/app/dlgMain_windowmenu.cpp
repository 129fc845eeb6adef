// The window tree's menu (Show, Hide, Highlight, To Center, Close Window, End Program...).
#include <windowsx.h>

#include <optional>
#include <string>

#include "platform/ui/control_ids.h"
#include "app/dlgMain.h"

namespace vantrel {
namespace {

// Long enough for a program that closes at once to be gone from the next enumeration.
constexpr UINT kAfterCloseDelayMs = 500;

std::optional<WindowCommand> WindowMenuCommand(UINT id) {
  switch (id) {
    case ids::kBtnToFront:
      return WindowCommand::Show;
    case ids::kBtnHide:
      return WindowCommand::Hide;
    case ids::kBtnHightlight:
      return WindowCommand::Highlight;
    case ids::kBtnMove:
      return WindowCommand::Center;
    case ids::kCloseWindow1:
      return WindowCommand::Close;
    case ids::kEndProgram1:
      return WindowCommand::EndProgram;
    default:
      return std::nullopt;
  }
}

}  // namespace

void TfrmMain::CreateWindowMenu() {
  pmWindow.Reset(::CreatePopupMenu());
  const HMENU menu = pmWindow.Get();
  ::AppendMenuW(menu, MF_STRING, ids::kBtnToFront, L"&Show");
  ::AppendMenuW(menu, MF_STRING, ids::kBtnHide, L"&Hide");
  ::AppendMenuW(menu, MF_STRING, ids::kBtnHightlight, L"High&light");
  // "C" is Close Window's, as in every window's own menu.
  ::AppendMenuW(menu, MF_STRING, ids::kBtnMove, L"To Ce&nter");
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
    tvWindows.Select(node);  // the controller's selection follows the tree's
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
  // The window is taken as the menu opens: timers go on while it is open, and a rebuild may
  // drop the row or change the selection before a command is chosen.
  const std::optional<ChosenWindow> chosen = controller_.ChooseSelected();
  if (!chosen)
    return;
  const UINT id = static_cast<UINT>(::TrackPopupMenuEx(
      pmWindow.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
      at.x, at.y, Hwnd(), nullptr));
  if (const auto command = WindowMenuCommand(id))
    controller_.Run(*command, *chosen);
}

void TfrmMain::CloseWindow1Click() {
  controller_.CloseSelected();
}

void TfrmMain::EndProgram1Click() {
  controller_.EndSelectedProgram();
}

// One refresh a moment later, not at once: the window closes when its own program gets to it.
void TfrmMain::RefreshSoon() {
  ::SetTimer(Hwnd(), ids::kTimerAfterClose, kAfterCloseDelayMs, nullptr);
}

void TfrmMain::AfterCloseTimer() {
  ::KillTimer(Hwnd(), ids::kTimerAfterClose);
  controller_.RefreshKeepingSelection();
}

}  // namespace vantrel
