#include "platform/win32_case_mapping.h"

#include <windows.h>

namespace vantrel {

std::wstring Win32CaseMapping::Upper(std::wstring_view text) const {
  std::wstring upper(text);
  if (upper.empty())
    return upper;
  const int length = static_cast<int>(upper.size());
  // The invariant table gives the same capitals whatever the user's language (a Turkish "i"
  // stays "I"); a system without it maps through the user's table in place.
  std::wstring mapped(upper.size(), L'\0');
  if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, upper.c_str(), length, mapped.data(),
                     length) == length) {
    return mapped;
  }
  ::CharUpperBuffW(upper.data(), static_cast<DWORD>(length));
  return upper;
}

}  // namespace vantrel
