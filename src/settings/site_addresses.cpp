/*
 * Builds the site's addresses from one host name and marks the set as unusable when that host is a
 * placeholder. The addresses are filled in either way, so callers must look at the flag first.
 */
#include "settings/site_addresses.h"

namespace vantrel {
namespace {

bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c + (L'a' - L'A')) : c; };
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

}  // namespace

bool IsPlaceholderHost(std::wstring_view host) {
  // Without a colon, find gives npos and substr keeps the whole host.
  std::wstring_view name = host.substr(0, host.find(L':'));
  while (!name.empty() && name.back() == L'.')
    name.remove_suffix(1);
  if (name.empty())
    return true;
  constexpr std::wstring_view kReserved = L"example";
  const size_t dot = name.rfind(L'.');
  // "shop.example:8080" leaves "example" and matches; "example.com" leaves "com" and does not.
  const std::wstring_view topLevel = dot == std::wstring_view::npos ? name : name.substr(dot + 1);
  return EqualsIgnoringAsciiCase(topLevel, kReserved);
}

SiteAddresses MakeSiteAddresses(std::wstring_view host) {
  const std::wstring root = L"http://" + std::wstring(host);
  // Values go in by position, so their order must match the struct's fields.
  return SiteAddresses{
      !IsPlaceholderHost(host),
      root + L"/version/vantrel.ver",
      root + L"/version/vantrel.news",
      root + L"/files/vtrl_installer.exe",
      root + L"/usercases.php",
      root,
  };
}

}  // namespace vantrel
