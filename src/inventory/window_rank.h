// How well a listed window's title answers the filter text, so that the best matches can come
// first, and which of its letters answered. Matching itself stays the filter's: a title scored
// here is one the filter lists, and the same words, folded alike, are looked for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/window_list.h"
#include "inventory/window_recency.h"
#include "inventory/window_search.h"
#include "platform/case_mapping.h"

namespace vantrel {

// How a word was found in a title, from the weakest to the best.
enum class MatchKind {
  None,
  LettersInOrder,  // its letters in order, with gaps
  ProgramName,     // in the owner program's file name, not in the title
  Contains,        // anywhere in the title
  WordStart,       // at the start of one of the title's words
  Starts,          // at the start of the title
  Equals,          // the whole title
};

struct MatchScore {
  int scattered = 0;     // words found only as letters in order
  int points = 0;        // the kinds of the other words, summed
  std::size_t gaps = 0;  // letters in order: characters between the first and the last, less theirs
  std::size_t lead = 0;  // letters in order: characters before the first letter
  bool operator==(const MatchScore&) const = default;
};

// Whether a title scored a ranks before one scored b. A title that needed letters in order for
// fewer words comes first, so such a match never passes one of the whole text; then the more
// points; then, among letters in order, the tighter and then the earlier.
bool RanksBefore(const MatchScore& a, const MatchScore& b);

struct TitleMatch {
  bool matched = false;
  MatchScore score;
  std::vector<MatchKind> kinds;  // per word of the filter, in its order
  // The title's characters that answered: sorted, apart from one another, and whole
  // characters (a surrogate pair, a letter with its combining marks).
  std::vector<TextSpan> marks;
};

class TitleRanker {
 public:
  // The text is split and folded once, as the filter with these options does; the mapping
  // must outlive the ranker.
  TitleRanker(std::wstring_view text, SearchOptions options, const CaseMapping* mapping = nullptr);

  // No words: every title matches, none better than another.
  bool Empty() const { return filter_.Words().empty(); }

  // The score of one title; program is the owner program's file name. It depends on nothing
  // but its arguments and the ranker's text and options.
  TitleMatch Score(std::wstring_view title, std::wstring_view program = {}) const;

 private:
  WindowFilter filter_;
};

// Puts the listed windows with the best matches first and, among equal matches, the one used
// most recently first. Each branch gets the marks of its title. One score per branch: the
// order does not depend on the order the branches came in, unless the book ranks two alike.
void RankBestFirst(WindowList& list, const TitleRanker& ranker, const RecencyBook& recency);
// Only the marks; the order stays.
void MarkMatches(WindowList& list, const TitleRanker& ranker);

// The points a word found in this way adds.
int PointsOf(MatchKind kind);

// Whether a word of the title starts at `at`: at its start, after a blank or punctuation, or
// at a capital that follows a small letter ("Planner" in "TeamPlanner").
bool IsWordStart(std::wstring_view title, std::size_t at);

// The marks that stay in sight when the title shows only its first `kept` units.
std::vector<TextSpan> MarksWithin(const std::vector<TextSpan>& marks, std::size_t kept);

}  // namespace vantrel
