/*
 * Shortens UTF-16 text to a number of units without leaving half a surrogate pair at its end.
 */
#include "quicksearch/cut_whole.h"

namespace vantrel {
namespace {

bool IsHighSurrogate(wchar_t c) {
  const auto unit = static_cast<unsigned>(c);
  return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

std::wstring CutWhole(std::wstring_view text, std::size_t count) {
  if (count >= text.size())
    return std::wstring(text);
  // With a pair at indexes 2 and 3, a count of 3 becomes 2. A count of 0 has no last unit to look
  // at.
  if (count > 0 && IsHighSurrogate(text[count - 1]))
    --count;
  return std::wstring(text.substr(0, count));
}

}  // namespace vantrel
