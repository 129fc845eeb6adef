// Cutting UTF-16 text without splitting a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// The first `count` UTF-16 units of `text`, one fewer when the cut would fall between the two
// halves of a surrogate pair.
std::wstring CutWhole(std::wstring_view text, std::size_t count);

}  // namespace vantrel
