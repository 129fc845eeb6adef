// The main window's life in the notification area: the tray icon with its menu, and the two
// system-wide hotkeys that show and hide the main window and the quick search box.
#include "platform/ui/control_ids.h"
#include "app/dlgMain.h"
#include "app/forms.h"
#include "app/hotkey_mapping.h"
#include "quicksearch/dlgQSearch.h"

namespace vantrel {
namespace {

static_assert(kHotKeyAlt == MOD_ALT && kHotKeyControl == MOD_CONTROL && kHotKeyShift == MOD_SHIFT);

// The program icon at the small-icon size of dpi (shared: the system keeps one per size).
HICON SmallProgramIcon(int dpi) {
  const int size = ui::SmallIconSize(dpi);
  return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1),
                                         IMAGE_ICON, size, size, LR_SHARED));
}

// The box runs its own show and hide steps on these changes.
void ShowQuickSearchBox() {
  if (!frmQSearch)
    return;
  frmQSearch->Show();
  ::SetForegroundWindow(frmQSearch->Hwnd());
}

void ToggleQuickSearchBox() {
  if (frmQSearch && frmQSearch->IsVisible())
    frmQSearch->Hide();
  else
    ShowQuickSearchBox();
}

void SetMenuCaption(HMENU menu, int id, const wchar_t* caption) {
  ::ModifyMenuW(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_STRING, static_cast<UINT_PTR>(id),
                caption);
}

}  // namespace

void TfrmMain::CreateTrayMenu() {
  pmTray.Reset(::CreatePopupMenu());
  ::AppendMenuW(pmTray.Get(), MF_STRING, ids::kShowVantrel1, L"Show &Vantrel");
  ::AppendMenuW(pmTray.Get(), MF_STRING, ids::kShowQuickSearch1, L"Show &Quick Search");
  ::AppendMenuW(pmTray.Get(), MF_STRING, ids::kShowOptions1, L"Show Options");
  ::AppendMenuW(pmTray.Get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(pmTray.Get(), MF_STRING, ids::kExit1, L"&Exit");
  // The title bar's icon at the size of this DPI, not the class's shrunk large one.
  ::SendMessageW(Hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SmallProgramIcon(Dpi())));
}

// Put up once the list is on screen: the shell's answer is a round trip to another process.
void TfrmMain::AddTrayIcon() {
  CoolTrayIcon1.Add(Hwnd(), ids::kTrayIcon, ids::kTrayIconMessage, SmallProgramIcon(Dpi()),
                    L"Vantrel", ids::kTrayRetryTimer);
}

// Only a right click does something; the menu is opened when the button comes up.
void TfrmMain::CoolTrayIcon1Notify(LPARAM mouseMessage) {
  if (mouseMessage != WM_RBUTTONUP)
    return;
  POINT at{};
  ::GetCursorPos(&at);
  UINT flags = TPM_RIGHTBUTTON;
  flags |= ::GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
  // Without the foreground the menu would stay open after a click elsewhere or Escape, and
  // without the message after it a second opening would close at once.
  ::SetForegroundWindow(Hwnd());
  ::TrackPopupMenuEx(pmTray.Get(), flags, at.x, at.y, Hwnd(), nullptr);
  ::PostMessageW(Hwnd(), WM_NULL, 0, 0);
}

void TfrmMain::ToggleMainWindow() {
  if (IsVisible())
    HideMainWindow();
  else
    ShowMainWindow();
}

void TfrmMain::ShowVantrel1Click() {
  ToggleMainWindow();
  SetMenuCaption(pmTray.Get(), ids::kShowVantrel1, IsVisible() ? L"Hide Vantrel" : L"Show Vantrel");
}

void TfrmMain::ShowQuickSearch1Click() {
  ShowQuickSearchBox();
}

void TfrmMain::ShowOptions1Click() {
  CommandClicked(ids::kOptions1);
}

void TfrmMain::Exit1Click() {
  ExitRequested = true;
  ::SendMessageW(Hwnd(), WM_CLOSE, 0, 0);
}

bool TfrmMain::RegisterGlobalHotKey(std::uint16_t value) {
  const HotKeyRegistration hotKey = HotKeyFor(value);
  ::UnregisterHotKey(Hwnd(), hotKey.identifier);
  return ::RegisterHotKey(Hwnd(), hotKey.identifier, hotKey.modifiers, hotKey.key) != FALSE;
}

// Results are ignored: a combination another program holds does nothing, silently.
void TfrmMain::RegisterGlobalHotKeys() {
  registeredMainHotKey_ = Settings().showMainHotKey;
  registeredSearchHotKey_ = Settings().showSearchHotKey;
  RegisterGlobalHotKey(*registeredMainHotKey_);
  RegisterGlobalHotKey(*registeredSearchHotKey_);
}

void TfrmMain::UnregisterGlobalHotKeys() {
  for (auto* registered : {&registeredMainHotKey_, &registeredSearchHotKey_}) {
    if (*registered)
      ::UnregisterHotKey(Hwnd(), HotKeyFor(**registered).identifier);
    registered->reset();
  }
}

// Compared with the combinations registered at start, not with the values the options hold
// now: a changed hotkey acts only after a restart, and the old one keeps working until then.
// Two equal values act on both windows.
void TfrmMain::WMHotKey(WPARAM identifier) {
  if (registeredMainHotKey_ && identifier == *registeredMainHotKey_)
    ToggleMainWindow();
  if (registeredSearchHotKey_ && identifier == *registeredSearchHotKey_)
    ToggleQuickSearchBox();
}

}  // namespace vantrel
