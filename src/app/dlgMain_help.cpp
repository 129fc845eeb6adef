// The Help menu: the two pages of the maker's web site and the about box.
#include "app/dlgMain.h"

#include "app/dlgAbout.h"
#include "app/forms.h"
#include "platform/system_library.h"
#include "platform/ui/error_box.h"
#include "settings/site_addresses.h"

namespace vantrel {
namespace {

constexpr wchar_t kNoWebSite[] = L"No web site is set for this copy of Vantrel";

}  // namespace

// Hands the address to the user's browser; a page that cannot be opened says nothing. A build
// without a web site says so rather than opening an address that leads nowhere.
void TfrmMain::OpenSiteAddress(const std::wstring& address) const {
  if (!Site().set) {
    ShowInformationBox(Hwnd(), kNoWebSite);
    return;
  }
  ShellOpen(address);
}

void TfrmMain::Onlinehelp1Click() const {
  OpenSiteAddress(Site().onlineHelp);
}

void TfrmMain::Homepage1Click() const {
  OpenSiteAddress(Site().homepage);
}

void TfrmMain::About1Click() const {
  if (!frmAbout)
    return;
  frmAbout->Show();
  ::SetForegroundWindow(frmAbout->Hwnd());
}

}  // namespace vantrel
