// The addresses on the maker's web server. The host is fixed when the program is built.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

struct SiteAddresses {
  // False for a build without a web site of its own: nothing is asked of the network and no
  // address is opened.
  bool set = false;
  std::wstring versionFile;
  std::wstring newsPage;
  std::wstring installer;
  std::wstring onlineHelp;
  std::wstring homepage;
};

// Whether the host (a name with an optional ":port") stands for no web site at all: empty, or
// under the reserved top-level name "example", which never resolves.
bool IsPlaceholderHost(std::wstring_view host);

SiteAddresses MakeSiteAddresses(std::wstring_view host);

// The addresses of the host this program was built for.
const SiteAddresses& Site();

}  // namespace vantrel
