#include "inventory/window_rank.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/text_cut.h"

namespace vantrel {
namespace {

constexpr wchar_t kZeroWidthJoiner = 0x200D;
// Letters in order are found at their tightest for words of up to this many letters; a longer
// word (pasted, not typed) takes the first letters found, so a title costs its length once.
constexpr std::size_t kTightestUpTo = 32;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

bool InRange(unsigned c, unsigned first, unsigned last) {
  return c >= first && c <= last;
}

// Marks that belong to the character before them: combining marks of the common scripts,
// variation selectors and the zero-width joiner.
bool IsCombining(wchar_t unit) {
  const auto c = static_cast<unsigned>(unit);
  return InRange(c, 0x0300, 0x036F) || InRange(c, 0x0483, 0x0489) || InRange(c, 0x0591, 0x05BD) ||
         InRange(c, 0x05BF, 0x05C7) || InRange(c, 0x0610, 0x061A) || InRange(c, 0x064B, 0x065F) ||
         c == 0x0670 || InRange(c, 0x06D6, 0x06ED) || InRange(c, 0x0900, 0x0903) ||
         InRange(c, 0x093A, 0x094F) || InRange(c, 0x0951, 0x0957) || InRange(c, 0x0962, 0x0963) ||
         c == 0x0E31 || InRange(c, 0x0E34, 0x0E3A) || InRange(c, 0x0E47, 0x0E4E) ||
         InRange(c, 0x1AB0, 0x1AFF) || InRange(c, 0x1DC0, 0x1DFF) || InRange(c, 0x20D0, 0x20FF) ||
         InRange(c, 0xFE00, 0xFE0F) || InRange(c, 0xFE20, 0xFE2F) || c == kZeroWidthJoiner;
}

// The unit at `at` carries on the character before it: the second half of a surrogate pair, a
// combining mark, an emoji's skin tone, or whatever a zero-width joiner joins on.
bool ContinuesCharacter(std::wstring_view text, std::size_t at) {
  if (at == 0 || at >= text.size())
    return false;
  const wchar_t unit = text[at];
  const wchar_t before = text[at - 1];
  if (IsLowSurrogate(unit) && IsHighSurrogate(before))
    return true;
  if (IsCombining(unit) || before == kZeroWidthJoiner)
    return true;
  // U+1F3FB to U+1F3FF, the skin tones.
  return unit == 0xD83C && at + 1 < text.size() && InRange(text[at + 1], 0xDFFB, 0xDFFF);
}

// Blanks, punctuation and symbols part words; letters, digits and marks do not. Outside the
// ranges named here every character counts as a letter.
bool PartsWords(wchar_t unit) {
  const auto c = static_cast<unsigned>(unit);
  if (c < 0x80) {
    return !(InRange(c, '0', '9') || InRange(c, 'A', 'Z') || InRange(c, 'a', 'z'));
  }
  return InRange(c, 0x80, 0xBF) || c == 0xD7 || c == 0xF7 || InRange(c, 0x2000, 0x206F) ||
         InRange(c, 0x2190, 0x2BFF) || InRange(c, 0x3000, 0x303F) || InRange(c, 0xFF01, 0xFF0F) ||
         InRange(c, 0xFF1A, 0xFF20) || InRange(c, 0xFF3B, 0xFF40) || InRange(c, 0xFF5B, 0xFF65);
}

// Small and capital letters of Latin, Greek and Cyrillic, for the words inside "TeamPlanner".
bool IsSmall(wchar_t unit) {
  const auto c = static_cast<unsigned>(unit);
  return InRange(c, 'a', 'z') || (InRange(c, 0xDF, 0xFF) && c != 0xF7) ||
         InRange(c, 0x3B1, 0x3C9) || InRange(c, 0x430, 0x45F);
}

bool IsCapital(wchar_t unit) {
  const auto c = static_cast<unsigned>(unit);
  return InRange(c, 'A', 'Z') || (InRange(c, 0xC0, 0xDE) && c != 0xD7) ||
         InRange(c, 0x391, 0x3A9) || InRange(c, 0x400, 0x42F);
}

// The span widened to whole characters.
TextSpan Whole(std::wstring_view title, std::size_t start, std::size_t end) {
  while (start > 0 && ContinuesCharacter(title, start))
    --start;
  while (end < title.size() && ContinuesCharacter(title, end))
    ++end;
  return TextSpan{start, end - start};
}

// The character at `at`: a surrogate pair as its code point, any other unit (a lone half too)
// as itself.
char32_t CharAt(std::wstring_view text, std::size_t at, std::size_t units) {
  if (units == 2) {
    return 0x10000 + ((static_cast<char32_t>(text[at]) - 0xD800) << 10) +
           (static_cast<char32_t>(text[at + 1]) - 0xDC00);
  }
  return static_cast<char32_t>(text[at]);
}

struct Scattered {
  std::size_t gaps = 0;
  std::size_t lead = 0;
  std::vector<TextSpan> marks;
};

// The word's letters in the title, in order: the tightest run that holds them, the earliest of
// equally tight ones, and the letters found first inside it. Places are counted in characters.
std::optional<Scattered> FindScattered(std::wstring_view title, std::wstring_view word) {
  std::vector<char32_t> wanted;
  for (std::size_t at = 0; at < word.size();) {
    const std::size_t units = CharUnits(word, at);
    if (word[at] != L' ' && word[at] != L'\t')
      wanted.push_back(CharAt(word, at, units));
    at += units;
  }
  const std::size_t m = wanted.size();
  if (m == 0)
    return std::nullopt;
  struct Place {
    std::size_t index = kNone;  // in characters
    std::size_t at = 0;         // in units
  };
  Place best;
  std::size_t bestGaps = kNone;
  // from[j]: the latest character at which the first j letters can start and all be found by
  // the character now read. A longer word takes the first letters found.
  const bool tightest = m <= kTightestUpTo;
  Place from[kTightestUpTo + 1];
  std::size_t index = 0;
  for (std::size_t at = 0; at < title.size(); ++index) {
    const std::size_t units = CharUnits(title, at);
    const char32_t c = CharAt(title, at, units);
    if (!tightest) {
      if (c == wanted[0]) {
        best = {index, at};
        break;
      }
    } else {
      for (std::size_t j = m; j-- > 0;) {
        if (c != wanted[j])
          continue;
        const Place start = j == 0 ? Place{index, at} : from[j];
        if (start.index == kNone)
          continue;
        from[j + 1] = start;
        if (j + 1 == m && index + 1 - start.index - m < bestGaps) {
          bestGaps = index + 1 - start.index - m;
          best = start;
        }
      }
    }
    at += units;
  }
  if (best.index == kNone)
    return std::nullopt;
  Scattered found;
  found.lead = best.index;
  std::size_t at = best.at;
  index = best.index;
  for (char32_t letter : wanted) {
    for (;;) {
      if (at >= title.size())
        return std::nullopt;
      const std::size_t units = CharUnits(title, at);
      const bool same = CharAt(title, at, units) == letter;
      if (same)
        found.marks.push_back({at, units});
      at += units;
      ++index;
      if (same)
        break;
    }
  }
  found.gaps = index - best.index - m;
  return found;
}

// Sorted, and each run joined with those it touches or overlaps.
std::vector<TextSpan> Joined(std::vector<TextSpan> marks) {
  std::sort(marks.begin(), marks.end(),
            [](const TextSpan& a, const TextSpan& b) { return a.start < b.start; });
  std::vector<TextSpan> joined;
  for (const TextSpan& mark : marks) {
    if (mark.length == 0)
      continue;
    if (!joined.empty() && mark.start <= joined.back().start + joined.back().length) {
      TextSpan& last = joined.back();
      last.length = std::max(last.start + last.length, mark.start + mark.length) - last.start;
    } else {
      joined.push_back(mark);
    }
  }
  return joined;
}

}  // namespace

void RankBestFirst(WindowList& list, const TitleRanker& ranker, const RecencyBook& recency) {
  struct Ranked {
    MatchScore score;
    std::size_t recency = 0;
    std::size_t index = 0;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(list.branches.size());
  for (std::size_t i = 0; i < list.branches.size(); ++i) {
    WindowBranch& branch = list.branches[i];
    TitleMatch match = ranker.Score(branch.title, OwnerProgramOf(branch));
    branch.marks = std::move(match.marks);
    ranked.push_back({match.score, recency.Rank(branch.handle), i});
  }
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (RanksBefore(a.score, b.score))
      return true;
    if (RanksBefore(b.score, a.score))
      return false;
    if (a.recency != b.recency)
      return a.recency < b.recency;
    return a.index < b.index;
  });
  std::vector<WindowBranch> branches;
  branches.reserve(ranked.size());
  for (const Ranked& r : ranked)
    branches.push_back(std::move(list.branches[r.index]));
  list.branches = std::move(branches);
}

void MarkMatches(WindowList& list, const TitleRanker& ranker) {
  for (WindowBranch& branch : list.branches)
    branch.marks = ranker.Score(branch.title, OwnerProgramOf(branch)).marks;
}

bool RanksBefore(const MatchScore& a, const MatchScore& b) {
  if (a.scattered != b.scattered)
    return a.scattered < b.scattered;
  if (a.points != b.points)
    return a.points > b.points;
  if (a.gaps != b.gaps)
    return a.gaps < b.gaps;
  return a.lead < b.lead;
}

int PointsOf(MatchKind kind) {
  switch (kind) {
    case MatchKind::Equals:
      return 6;
    case MatchKind::Starts:
      return 5;
    case MatchKind::WordStart:
      return 4;
    case MatchKind::Contains:
      return 3;
    case MatchKind::ProgramName:
      return 2;
    case MatchKind::LettersInOrder:
    case MatchKind::None:
      break;
  }
  return 0;
}

bool IsWordStart(std::wstring_view title, std::size_t at) {
  if (at >= title.size())
    return false;
  if (at == 0)
    return true;
  if (ContinuesCharacter(title, at))
    return false;
  const wchar_t before = title[at - 1];
  return PartsWords(before) || (IsSmall(before) && IsCapital(title[at]));
}

std::vector<TextSpan> MarksWithin(const std::vector<TextSpan>& marks, std::size_t kept) {
  std::vector<TextSpan> within;
  for (const TextSpan& mark : marks) {
    if (mark.start >= kept)
      break;
    within.push_back({mark.start, std::min(mark.length, kept - mark.start)});
  }
  return within;
}

TitleRanker::TitleRanker(std::wstring_view text, SearchOptions options, const CaseMapping* mapping)
    : filter_(text, options, mapping) {}

TitleMatch TitleRanker::Score(std::wstring_view title, std::wstring_view program) const {
  TitleMatch match;
  match.matched = true;
  const std::vector<std::wstring>& words = filter_.Words();
  if (words.empty())
    return match;
  const SearchOptions& options = filter_.Options();
  const std::wstring folded = filter_.Fold(title);
  std::wstring foldedProgram;
  bool programRead = false;
  std::vector<TextSpan> marks;
  for (const std::wstring& word : words) {
    MatchKind kind = MatchKind::None;
    if (folded == word) {
      kind = MatchKind::Equals;
      marks.push_back(Whole(title, 0, title.size()));
    } else if (folded.starts_with(word)) {
      kind = MatchKind::Starts;
      marks.push_back(Whole(title, 0, word.size()));
    } else if (const std::size_t first = folded.find(word); first != std::wstring::npos) {
      kind = MatchKind::Contains;
      std::size_t at = first;
      for (; at != std::wstring::npos; at = folded.find(word, at + 1)) {
        if (IsWordStart(title, at)) {
          kind = MatchKind::WordStart;
          break;
        }
      }
      const std::size_t start = kind == MatchKind::WordStart ? at : first;
      marks.push_back(Whole(title, start, start + word.size()));
    } else {
      if (options.programName && !program.empty()) {
        if (!programRead) {
          foldedProgram = filter_.Fold(FileNamePart(program));
          programRead = true;
        }
        if (foldedProgram.find(word) != std::wstring::npos)
          kind = MatchKind::ProgramName;
      }
      if (kind == MatchKind::None && options.lettersInOrder) {
        if (auto scattered = FindScattered(folded, word)) {
          kind = MatchKind::LettersInOrder;
          ++match.score.scattered;
          match.score.gaps += scattered->gaps;
          match.score.lead += scattered->lead;
          // The folded title has the original's units, so its places are the original's.
          for (const TextSpan& mark : scattered->marks)
            marks.push_back(Whole(title, mark.start, mark.start + mark.length));
        }
      }
    }
    if (kind == MatchKind::None)
      match.matched = false;
    match.score.points += PointsOf(kind);
    match.kinds.push_back(kind);
  }
  match.marks = Joined(std::move(marks));
  return match;
}

}  // namespace vantrel
