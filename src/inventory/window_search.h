// Which titled windows a filter text lists. With every option off it is the plain rule: the
// text, its letters A to Z lowered, found anywhere in the title lowered alike. The first three
// options widen it without becoming fuzzy: every word must still appear literally; only
// "letters in order" lets a word's letters stand apart.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/case_mapping.h"

namespace vantrel {

struct SearchOptions {
  bool wordsAnyOrder = false;   // every blank-separated word, anywhere, in any order
  bool programName = false;     // a word may be found in the owner program's file name
  bool ignoreCaseAll = false;   // capitals of every script, by the system's mapping
  bool lettersInOrder = false;  // a word's letters, in order, with anything between them
  bool operator==(const SearchOptions&) const = default;
};

// The file name at the end of a path ("excel.exe" of "C:\Office\excel.exe"); a bare name
// stays as it is.
std::wstring_view FileNamePart(std::wstring_view path);

// A run of a text's UTF-16 units.
struct TextSpan {
  std::size_t start = 0;
  std::size_t length = 0;
  bool operator==(const TextSpan&) const = default;
};

// Whether the characters of `word`, its blanks left out, appear in `title` in the same order,
// anything between them; both folded alike. Characters are compared whole, so half of a
// surrogate pair never stands for a letter. A word of blanks alone has no letters to find.
bool LettersInOrder(std::wstring_view title, std::wstring_view word);

class WindowFilter {
 public:
  // The text is prepared once here, not for every window. The mapping is used only for
  // ignoreCaseAll and must outlive the filter; without one that option lowers A to Z only.
  explicit WindowFilter(std::wstring_view text, SearchOptions options = {},
                        const CaseMapping* mapping = nullptr);

  // Whether a window with this title is listed. program gives the owner program's file name;
  // it is asked only when the title alone leaves a word unfound and the option is on.
  bool Matches(std::wstring_view title, const std::function<std::wstring()>& program) const;
  bool Matches(std::wstring_view title) const { return Matches(title, {}); }

  // The text with its capitals folded as the filter folds them: the system's mapping for
  // ignoreCaseAll, else the letters A to Z lowered. One unit stays one unit.
  std::wstring Fold(std::wstring_view text) const;
  // The folded words a title must hold; none lists every window.
  const std::vector<std::wstring>& Words() const { return words_; }
  const SearchOptions& Options() const { return options_; }

 private:
  SearchOptions options_;
  const CaseMapping* mapping_;
  std::vector<std::wstring> words_;  // folded; none lists every window
};

}  // namespace vantrel
