// The addresses on the maker's web server. The host is fixed when the program is built.
#pragma once

#include <string>

namespace vantrel {

struct SiteAddresses {
  std::wstring versionFile;
  std::wstring newsPage;
  std::wstring installer;
  std::wstring onlineHelp;
  std::wstring homepage;
};

const SiteAddresses& Site();

}  // namespace vantrel
