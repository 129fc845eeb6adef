/*
 * Parses the text of a spin control's edit field strictly and computes arrow steps, both working
 * in 64 bits so that the range checks come before any narrowing to int.
 */
#include "platform/spin_value.h"

#include <algorithm>
#include <cstdint>

namespace vantrel {
namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

}  // namespace

std::optional<int> SpinTextValue(std::wstring_view text, int minimum, int maximum) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  // Blank text and a lone sign both end here; " -5 " goes on as "5" with negative set.
  if (text.empty())
    return std::nullopt;
  std::int64_t value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9')
      return std::nullopt;
    value = value * 10 + (c - L'0');
    if (value > INT32_MAX)  // far outside any range; stops before the sum can overflow
      return std::nullopt;
  }
  if (negative)
    value = -value;
  if (value < minimum || value > maximum)
    return std::nullopt;
  return static_cast<int>(value);
}

int SpinStep(int position, int delta, int minimum, int maximum) {
  // In int, 2147483647 plus 1 would overflow; here it is clamped to maximum. The clamp needs
  // minimum to be no greater than maximum.
  const std::int64_t next = static_cast<std::int64_t>(position) + delta;
  return static_cast<int>(std::clamp<std::int64_t>(next, minimum, maximum));
}

}  // namespace vantrel
