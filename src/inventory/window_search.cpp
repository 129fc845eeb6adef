/*
 * Decides whether a title, or the owner program's file name, satisfies a filter text. The
 * constructor folds the text into words once; Matches folds each title the same way and needs
 * every word to be found. For each word it tries the cheapest test first: the title, then the
 * program name, then the letters in order.
 */
#include "inventory/window_search.h"

#include <algorithm>

#include "inventory/window_list.h"
#include "platform/text_cut.h"

namespace vantrel {
namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

std::vector<std::wstring> SplitAtBlanks(std::wstring_view text) {
  std::vector<std::wstring> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i]))
      ++i;
    const size_t start = i;
    while (i < text.size() && !IsBlank(text[i]))
      ++i;
    if (i > start)
      words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

// Greedy: each letter takes its first match after the previous one, which leaves the most title
// for the rest. For "ac" in "abc", a matches at 0, b is skipped and c matches at 2.
bool LettersInOrder(std::wstring_view title, std::wstring_view word) {
  bool anyLetter = false;
  std::size_t at = 0;
  for (std::size_t w = 0; w < word.size();) {
    const std::size_t units = CharUnits(word, w);
    const std::wstring_view letter = word.substr(w, units);
    w += units;
    if (IsBlank(letter.front()))
      continue;
    anyLetter = true;
    while (at < title.size() && title.substr(at, CharUnits(title, at)) != letter)
      at += CharUnits(title, at);
    if (at >= title.size())
      return false;
    // The matched title character equals the letter, so it has the same number of units.
    at += units;
  }
  return anyLetter;
}

std::wstring_view FileNamePart(std::wstring_view path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

// mapping_ is kept only for ignoreCaseAll, so Fold need test nothing but the pointer. It is set
// before the body, which already calls Fold.
WindowFilter::WindowFilter(std::wstring_view text, SearchOptions options,
                           const CaseMapping* mapping)
    : options_(options), mapping_(options.ignoreCaseAll ? mapping : nullptr) {
  if (options_.wordsAnyOrder) {
    // Only blanks leave no word, and so list everything, like an empty text.
    for (const std::wstring& word : SplitAtBlanks(text))
      words_.push_back(Fold(word));
  } else if (!text.empty()) {
    // Without wordsAnyOrder the whole text is one word, its blanks included.
    words_.push_back(Fold(text));
  }
}

std::wstring WindowFilter::Fold(std::wstring_view text) const {
  return mapping_ ? mapping_->Upper(text) : LowerAsciiLetters(text);
}

bool WindowFilter::Matches(std::wstring_view title,
                           const std::function<std::wstring()>& program) const {
  if (words_.empty())
    return true;
  const std::wstring foldedTitle = Fold(title);
  std::wstring foldedProgram;
  bool programRead = false;
  return std::all_of(words_.begin(), words_.end(), [&](const std::wstring& word) {
    if (foldedTitle.find(word) != std::wstring::npos)
      return true;
    if (!options_.programName || !program)
      return options_.lettersInOrder && LettersInOrder(foldedTitle, word);
    // Asked for at most once a call, however many words the title leaves unfound.
    if (!programRead) {
      foldedProgram = Fold(FileNamePart(program()));
      programRead = true;
    }
    if (foldedProgram.find(word) != std::wstring::npos)
      return true;
    return options_.lettersInOrder && LettersInOrder(foldedTitle, word);
  });
}

}  // namespace vantrel
