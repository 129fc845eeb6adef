// Cutting UTF-16 text to a number of code units without splitting a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace vantrel {

inline bool IsHighSurrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

inline bool IsLowSurrogate(wchar_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The units of the character that starts at `at`: two for a whole surrogate pair, else one (a
// lone half counts as a character of its own).
inline std::size_t CharUnits(std::wstring_view text, std::size_t at) {
  return at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]) ? 2 : 1;
}

// The first maxUnits units of the text, one fewer when the last of them would be the first
// half of a surrogate pair: a cut falls before a pair, never through it.
inline std::wstring_view CutWhole(std::wstring_view text, std::size_t maxUnits) {
  if (text.size() <= maxUnits)
    return text;
  if (maxUnits > 0 && IsHighSurrogate(text[maxUnits - 1]))
    --maxUnits;
  return text.substr(0, maxUnits);
}

}  // namespace vantrel
