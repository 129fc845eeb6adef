// A limit on a text counted in characters, as people count them: a character past U+FFFF (a
// surrogate pair of UTF-16 units) is one character, and no cut falls inside it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_cut.h"

namespace vantrel {

std::size_t CharacterCount(std::wstring_view text);

// The text's first maxCharacters characters.
std::wstring_view CutToCharacters(std::wstring_view text, std::size_t maxCharacters);

// A field that holds at most maxCharacters characters, after a change (typing, pasting, an input
// method) took its text from `before` to `after`: what the change inserted is cut to the
// characters that still fit, and the caret goes after what is kept of it. Nothing when `after`
// fits.
struct LimitedText {
  std::wstring text;
  std::size_t caret = 0;  // in UTF-16 units
  bool operator==(const LimitedText&) const = default;
};
std::optional<LimitedText> LimitChange(std::wstring_view before, std::wstring_view after,
                                       std::size_t maxCharacters);

}  // namespace vantrel
