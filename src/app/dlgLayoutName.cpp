#include "app/dlgLayoutName.h"

#include "layouts/layout.h"
#include "platform/character_limit.h"
#include "platform/ui/control_ids.h"
#include "platform/ui/dpi.h"

namespace vantrel {
namespace {

constexpr int kClientWidth = 300;
constexpr int kClientHeight = 96;

}  // namespace

bool TfrmLayoutName::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmLayoutName";
  args.caption = L"Save Layout";
  args.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  args.exStyle = WS_EX_DLGMODALFRAME;
  args.width = kClientWidth;
  args.height = kClientHeight;
  args.clientSize = true;
  args.parent = owner;
  if (!CreateForm(args))
    return false;
  const HFONT font = ui::FormFont(Dpi());
  // Alt+N reaches the box from anywhere in the dialog.
  lName.Create(Hwnd(), ids::kLLayoutName, L"&Name of the layout:", 10, 10, true);
  lName.SetFont(font);
  eName.Create(Hwnd(), ids::kELayoutName);
  eName.PlaceScaled({10, 28, 280, 21});
  eName.SetFont(font);
  eName.onTextChanged = [this] { eNameChange(); };
  btnOK.Create(Hwnd(), ids::kBtnLayoutNameOK, L"OK", {134, 62, 75, 25});
  btnOK.SetFont(font);
  btnOK.onClick = [this] { Close(true); };
  btnCancel.Create(Hwnd(), ids::kBtnLayoutNameCancel, L"Cancel", {215, 62, 75, 25});
  btnCancel.SetFont(font);
  btnCancel.onClick = [this] { Close(false); };
  return true;
}

// The edit's own limit counts UTF-16 units and may cut a character past U+FFFF in two; the box
// takes what it is given and then keeps, of what a change inserted, the whole characters that
// fit.
void TfrmLayoutName::eNameChange() {
  if (limiting_)
    return;
  const std::wstring text = eName.Text();
  const auto limited = LimitChange(shownName_, text, layouts::kMaxNameCharacters);
  if (!limited) {
    shownName_ = text;
    return;
  }
  limiting_ = true;
  eName.SetText(limited->text);
  ::SendMessageW(eName.Hwnd(), EM_SETSEL, limited->caret, static_cast<LPARAM>(limited->caret));
  limiting_ = false;
  shownName_ = limited->text;
  ::MessageBeep(MB_OK);
}

void TfrmLayoutName::Close(bool accepted) {
  accepted_ = accepted;
  Hide();
}

std::optional<std::wstring> TfrmLayoutName::Ask(HWND owner, const std::wstring& offered,
                                                std::wstring_view caption) {
  if (!Hwnd() && !Create(owner))
    return std::nullopt;
  if (IsVisible())
    return std::nullopt;
  // Owned by the window it stands over this time (the main window, or the options dialog).
  if (owner && ::GetWindow(Hwnd(), GW_OWNER) != owner)
    ::SetWindowLongPtrW(Hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  SetText(caption);
  accepted_ = false;
  shownName_.clear();
  eName.SetText(offered);
  ::SendMessageW(eName.Hwnd(), EM_SETSEL, 0, -1);
  // Over the middle of the owner.
  RECT around{};
  ::GetWindowRect(owner, &around);
  const RECT self = WindowRect();
  const int width = self.right - self.left;
  const int height = self.bottom - self.top;
  ::SetWindowPos(Hwnd(), nullptr, around.left + (around.right - around.left - width) / 2,
                 around.top + (around.bottom - around.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (owner)
    ::EnableWindow(owner, FALSE);
  Show();
  ::SetForegroundWindow(Hwnd());
  ::SetFocus(eName.Hwnd());
  MSG msg;
  while (IsVisible()) {
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop ends the program
      break;
    }
    if (::IsDialogMessageW(Hwnd(), &msg))
      continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (owner && ::IsWindow(owner)) {
    ::EnableWindow(owner, TRUE);
    ::SetForegroundWindow(owner);
  }
  if (!accepted_)
    return std::nullopt;
  return eName.Text();
}

LRESULT TfrmLayoutName::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // The dialog keys: Enter is OK, Escape is Cancel.
      if (lParam == 0 && LOWORD(wParam) == IDOK) {
        Close(true);
        return 0;
      }
      if (lParam == 0 && LOWORD(wParam) == IDCANCEL) {
        Close(false);
        return 0;
      }
      break;
    case WM_CLOSE:
      Close(false);
      return 0;
    // A label's access key moves the focus with this message, which only the system's dialog
    // class would handle: without it Alt+N does nothing.
    case WM_NEXTDLGCTL: {
      HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : ::GetNextDlgTabItem(Hwnd(), ::GetFocus(), wParam != 0);
      if (next)
        ::SetFocus(next);
      return 0;
    }
    default:
      break;
  }
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

}  // namespace vantrel
