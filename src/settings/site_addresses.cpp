#include "settings/site_addresses.h"

#ifndef VANTREL_SITE_HOST
#error "VANTREL_SITE_HOST names the web server's host; the build sets it"
#endif

namespace vantrel {
namespace {

constexpr wchar_t kRoot[] = L"http://" VANTREL_SITE_HOST;

}  // namespace

const SiteAddresses& Site() {
  static const SiteAddresses site{
      std::wstring(kRoot) + L"/version/vantrel.ver",
      std::wstring(kRoot) + L"/version/vantrel.news",
      std::wstring(kRoot) + L"/files/vtrl_installer.exe",
      std::wstring(kRoot) + L"/usercases.php",
      kRoot,
  };
  return site;
}

}  // namespace vantrel
