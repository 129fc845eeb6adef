// Capitals for a few scripts, enough to stand in for the system's table in native tests:
// ASCII, Latin-1, Greek and Cyrillic.
#pragma once

#include "platform/case_mapping.h"

namespace vantrel::testing {

class FakeCaseMapping : public CaseMapping {
 public:
  std::wstring Upper(std::wstring_view text) const override {
    std::wstring upper(text);
    for (wchar_t& c : upper)
      c = UpperOf(c);
    return upper;
  }

 private:
  static wchar_t UpperOf(wchar_t c) {
    if ((c >= L'a' && c <= L'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
        (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F)) {
      return static_cast<wchar_t>(c - 0x20);
    }
    if (c >= 0x450 && c <= 0x45F)
      return static_cast<wchar_t>(c - 0x50);
    return c;
  }
};

}  // namespace vantrel::testing
