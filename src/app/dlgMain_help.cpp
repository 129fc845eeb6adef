// The Help menu: the two pages of the maker's web site and the about box.
#include "app/dlgMain.h"

#include <shellapi.h>

#include "app/dlgAbout.h"
#include "app/forms.h"
#include "settings/site_addresses.h"

namespace vantrel {
namespace {

// Hands the address to the user's browser; a page that cannot be opened says nothing.
void OpenAddress(const std::wstring& address) {
  ::ShellExecuteW(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void TfrmMain::Onlinehelp1Click() const {
  OpenAddress(Site().onlineHelp);
}

void TfrmMain::Homepage1Click() const {
  OpenAddress(Site().homepage);
}

void TfrmMain::About1Click() const {
  if (!frmAbout)
    return;
  frmAbout->Show();
  ::SetForegroundWindow(frmAbout->Hwnd());
}

}  // namespace vantrel
