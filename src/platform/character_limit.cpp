/*
 * Counts and cuts UTF-16 text by character, and holds an edit to a limit by trimming what it
 * inserted. LimitChange takes the insertion to be whatever lies between the beginning and end both
 * texts share. Counting and cutting both rely on IsPair, so an unpaired surrogate is one character
 * in either.
 */
#include "platform/character_limit.h"

#include <algorithm>

#include "platform/text_cut.h"

namespace vantrel {
namespace {

bool IsPair(std::wstring_view text, std::size_t at) {
  return at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1]);
}

}  // namespace

std::size_t CharacterCount(std::wstring_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsPair(text, i))
      ++i;
    ++count;
  }
  return count;
}

std::wstring_view CutToCharacters(std::wstring_view text, std::size_t maxCharacters) {
  std::size_t units = 0;
  for (std::size_t count = 0; units < text.size() && count < maxCharacters; ++count)
    units += IsPair(text, units) ? 2 : 1;
  return text.substr(0, units);
}

std::optional<LimitedText> LimitChange(std::wstring_view before, std::wstring_view after,
                                       std::size_t maxCharacters) {
  if (CharacterCount(after) <= maxCharacters)
    return std::nullopt;
  // What the change kept of the text before it: its common beginning and end, never ending or
  // starting inside a pair.
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t head = 0;
  while (head < shorter && before[head] == after[head])
    ++head;
  if (head > 0 && IsHighSurrogate(after[head - 1]))
    --head;
  std::size_t tail = 0;
  // Stopping at the head keeps the two from overlapping: "aa" changed to "aaa" gives head 2, tail
  // 0 and one inserted "a".
  while (tail < shorter - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  if (tail > 0 && IsLowSurrogate(after[after.size() - tail]))
    --tail;
  const std::wstring_view start = after.substr(0, head);
  const std::wstring_view end = after.substr(after.size() - tail);
  const std::wstring_view inserted = after.substr(head, after.size() - tail - head);
  const std::size_t kept = CharacterCount(start) + CharacterCount(end);
  LimitedText limited;
  if (kept >= maxCharacters) {
    // The cut is a view into the joined temporary, so it must be copied within this statement.
    limited.text =
        std::wstring(CutToCharacters(std::wstring(start) + std::wstring(end), maxCharacters));
    limited.caret = std::min(start.size(), limited.text.size());
    return limited;
  }
  // The subtraction cannot wrap, as kept is below the limit here. With a limit of 5, "XYZ" pasted
  // into the middle of "abcd" leaves "abXcd", caret 3.
  const std::wstring_view fits = CutToCharacters(inserted, maxCharacters - kept);
  limited.text = std::wstring(start) + std::wstring(fits) + std::wstring(end);
  limited.caret = start.size() + fits.size();
  return limited;
}

}  // namespace vantrel
