// The one file that knows the host, so that the same program can be linked for another one.
#include "settings/site_addresses.h"

#ifndef VANTREL_SITE_HOST
#error "VANTREL_SITE_HOST names the web server's host; the build sets it"
#endif

namespace vantrel {

const SiteAddresses& Site() {
  static const SiteAddresses site = MakeSiteAddresses(L"" VANTREL_SITE_HOST);
  return site;
}

}  // namespace vantrel
