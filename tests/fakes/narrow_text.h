// Test messages in ASCII: gtest prints wide strings as escapes, which hide the words.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::testing {

// The text with every character past ASCII shown as '?'.
inline std::string Narrow(std::wstring_view text) {
  std::string narrow;
  for (wchar_t c : text)
    narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

}  // namespace vantrel::testing
