// Best matches first: how a title is scored, which letters are marked, how equal matches are
// ordered by recency, and the recency book itself.
#include "inventory/window_rank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_case_mapping.h"
#include "fakes/narrow_text.h"
#include "inventory/window_recency.h"

namespace vantrel {
namespace {

using testing::FakeCaseMapping;
using vantrel::testing::Narrow;

constexpr SearchOptions kPlain{};
constexpr SearchOptions kLetters{.lettersInOrder = true};
constexpr SearchOptions kWords{.wordsAnyOrder = true};
constexpr SearchOptions kWordsLetters{.wordsAnyOrder = true, .lettersInOrder = true};
constexpr SearchOptions kProgram{.programName = true, .lettersInOrder = true};
constexpr SearchOptions kCase{.ignoreCaseAll = true};

// Written as UTF-16 units, as the program holds text on Windows.
const std::wstring kEmoji = L"\xD83D\xDE00";       // U+1F600, two units
const std::wstring kOtherEmoji = L"\xD83D\xDE01";  // U+1F601

// The marked texts of a title, for reading the expectations.
std::vector<std::wstring> Marked(std::wstring_view title, const std::vector<TextSpan>& marks) {
  std::vector<std::wstring> texts;
  for (const TextSpan& mark : marks)
    texts.emplace_back(title.substr(mark.start, mark.length));
  return texts;
}

// One window per title, title i with handle 4 * (i + 1), in the order given (all of them when
// none is given).
WindowList ListOf(const std::vector<std::wstring>& titles, std::vector<std::size_t> order = {}) {
  if (order.empty()) {
    for (std::size_t i = 0; i < titles.size(); ++i)
      order.push_back(i);
  }
  WindowList list;
  for (std::size_t i : order) {
    WindowBranch branch;
    branch.handle = static_cast<WindowHandle>(4 * (i + 1));
    branch.title = titles[i];
    list.branches.push_back(branch);
  }
  return list;
}

std::vector<WindowHandle> HandlesOf(const WindowList& list) {
  std::vector<WindowHandle> handles;
  for (const WindowBranch& branch : list.branches)
    handles.push_back(branch.handle);
  return handles;
}

TEST(TitleRanker, FindsEachKindOfMatchAndMarksItsLetters) {
  struct Case {
    std::wstring text, title, program;
    SearchOptions options;
    std::vector<MatchKind> kinds;
    std::vector<std::wstring> marked;
  };
  using K = MatchKind;
  const Case cases[] = {
      {L"plans 2027.docx", L"Plans 2027.docx", L"", kPlain, {K::Equals}, {L"Plans 2027.docx"}},
      {L"pla", L"Plans 2027.docx", L"", kPlain, {K::Starts}, {L"Pla"}},
      {L"pla", L"Notes on plans", L"", kPlain, {K::WordStart}, {L"pla"}},
      // A small letter followed by a capital starts a word.
      {L"pla", L"TeamPlanner.xlsx", L"", kPlain, {K::WordStart}, {L"Pla"}},
      {L"pla", L"Explained \u2013 Mail", L"", kPlain, {K::Contains}, {L"pla"}},
      {L"lan", L"TeamPlanner.xlsx", L"", kPlain, {K::Contains}, {L"lan"}},
      // After punctuation and a dash; the first occurrence that starts a word is marked.
      {L"xlsx", L"TeamPlanner.xlsx", L"", kPlain, {K::WordStart}, {L"xlsx"}},
      {L"mail", L"Explained \u2013 Mail", L"", kPlain, {K::WordStart}, {L"Mail"}},
      {L"an", L"Plan an", L"", kPlain, {K::WordStart}, {L"an"}},
      {L"an", L"Planner", L"", kPlain, {K::Contains}, {L"an"}},
      // Two capitals in a row are one word ("XMLParser" has no word at "ML").
      {L"ml", L"XMLParser", L"", kPlain, {K::Contains}, {L"ML"}},
      {L"excel", L"Budget 2026", L"C:\\Office\\EXCEL.EXE", kProgram, {K::ProgramName}, {}},
      {L"tmpl", L"TeamPlanner.xlsx", L"", kLetters, {K::LettersInOrder}, {L"T", L"mPl"}},
      // The program's name before letters in order.
      {L"tmpl", L"TeamPlanner.xlsx", L"tmpl.exe", kProgram, {K::ProgramName}, {}},
      {L"tmpl", L"TeamPlanner.xlsx", L"", kPlain, {K::None}, {}},
      // The blanks of the text are no letters.
      {L"tm pl", L"TeamPlanner.xlsx", L"", kLetters, {K::LettersInOrder}, {L"T", L"mPl"}},
      {L"   ", L"TeamPlanner", L"", kLetters, {K::None}, {}},
      // Words in any order: each word its own kind, its own marks.
      {L"mail inbox", L"Inbox - Mail", L"", kWords, {K::WordStart, K::Starts}, {L"Inbox", L"Mail"}},
      {L"mail ibx",
       L"Inbox - Mail",
       L"",
       kWordsLetters,
       {K::WordStart, K::LettersInOrder},
       {L"I", L"b", L"x", L"Mail"}},
      // Case folding as the filter folds: A to Z, or every script with the option.
      {L"\u00C4RGER", L"\u00E4rger im B\u00FCro", L"", kPlain, {K::None}, {}},
      {L"\u00C4RGER", L"\u00E4rger im B\u00FCro", L"", kCase, {K::Starts}, {L"\u00E4rger"}},
      {L"\u043C\u0438\u0440",
       L"\u041F\u0440\u0438\u0432\u0435\u0442\u041C\u0438\u0440",
       L"",
       kCase,
       {K::WordStart},
       {L"\u041C\u0438\u0440"}},
      // Right-to-left text: a word after a blank.
      {L"\u05E2\u05D5",
       L"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
       L"",
       kPlain,
       {K::WordStart},
       {L"\u05E2\u05D5"}},
      // Marks hold whole characters: the combining accent stays with its letter, a surrogate
      // pair stays whole, and a letter is never half a pair.
      {L"cafe", L"Cafe\u0301 plans", L"", kPlain, {K::Starts}, {L"Cafe\u0301"}},
      {L"pla", kEmoji + L" plans", L"", kPlain, {K::WordStart}, {L"pla"}},
      {kEmoji + L"x", L"a" + kEmoji + L"x", L"", kPlain, {K::Contains}, {kEmoji + L"x"}},
      {L"\xD83D", L"a" + kEmoji + L"x", L"", kPlain, {K::Contains}, {kEmoji}},
      {kEmoji + L"x", kOtherEmoji + L"\xDE00x", L"", kLetters, {K::None}, {}},
      {kEmoji + L"x",
       kOtherEmoji + kEmoji + L"-x",
       L"",
       kLetters,
       {K::LettersInOrder},
       {kEmoji, L"x"}},
  };
  const FakeCaseMapping mapping;
  for (const Case& c : cases) {
    const TitleRanker ranker(c.text, c.options, &mapping);
    const TitleMatch match = ranker.Score(c.title, c.program);
    const std::string name = Narrow(c.text) + " in " + Narrow(c.title);
    EXPECT_EQ(match.kinds, c.kinds) << name;
    EXPECT_EQ(match.matched, c.kinds.front() != K::None) << name;
    EXPECT_EQ(Marked(c.title, match.marks), c.marked) << name;
    // What the ranker finds is what the filter lists.
    const WindowFilter filter(c.text, c.options, &mapping);
    EXPECT_EQ(filter.Matches(c.title, [&] { return c.program; }), match.matched) << name;
  }
}

// The order of whole lists: the best kind first, letters in order after every match of the
// whole text (however tight), the tighter and then the earlier among them, and the sums of
// the words' points with words in any order. Equal matches keep the order they came in here,
// as the recency book knows none of them.
TEST(RankBestFirst, OrdersByHowWellTheTitlesMatch) {
  struct Case {
    std::wstring_view text;
    SearchOptions options;
    std::vector<std::wstring> titles;    // in the order they came in
    std::vector<std::wstring> expected;  // best first
  };
  const Case cases[] = {
      {L"pla",
       kPlain,
       {L"Explained \u2013 Mail", L"Notes on plans", L"Plans 2027.docx", L"TeamPlanner.xlsx"},
       {L"Plans 2027.docx", L"Notes on plans", L"TeamPlanner.xlsx", L"Explained \u2013 Mail"}},
      {L"notes",
       kPlain,
       {L"My notes", L"Notes on plans", L"notes", L"Footnotes"},
       {L"notes", L"Notes on plans", L"My notes", L"Footnotes"}},
      // A tight scatter never passes a loose whole-text match.
      {L"tmpl",
       kLetters,
       {L"Temple", L"T-m-p-l", L"Old tmpl", L"Attmpl", L"tmpl notes"},
       {L"tmpl notes", L"Old tmpl", L"Attmpl", L"Temple", L"T-m-p-l"}},
      // Among letters in order: tighter first, then earlier.
      {L"tmpl",
       kLetters,
       {L"T m p l", L"xx Tm pl", L"Tm pl", L"TeamPlanner.xlsx"},
       {L"Tm pl", L"xx Tm pl", L"TeamPlanner.xlsx", L"T m p l"}},
      // Words in any order: the sum of the words' points.
      {L"mail inbox",
       kWords,
       {L"Xinbox xmail", L"Old inbox mail", L"Inbox - Mail", L"Mail inbox"},
       {L"Inbox - Mail", L"Mail inbox", L"Old inbox mail", L"Xinbox xmail"}},
      // ... so a second word matched better lifts a title whose first word matched alike.
      {L"mail inbox", kWords, {L"Mail xinbox", L"Mail inbox"}, {L"Mail inbox", L"Mail xinbox"}},
      // A word found only as letters in order puts the title after those with none, even when
      // its other words score more.
      {L"mail inb",
       kWordsLetters,
       {L"Mail i-n-b", L"Xmail xinb", L"Mail inbox"},
       {L"Mail inbox", L"Xmail xinb", L"Mail i-n-b"}},
      {L"ma bo ca inb",
       kWordsLetters,
       {L"Ma bo ca i-n-b", L"xmaxboxcaxinb"},
       {L"xmaxboxcaxinb", L"Ma bo ca i-n-b"}},
  };
  for (const Case& c : cases) {
    WindowList list = ListOf(c.titles);
    RankBestFirst(list, TitleRanker(c.text, c.options), RecencyBook{});
    std::vector<std::wstring> ranked;
    for (const WindowBranch& branch : list.branches)
      ranked.push_back(branch.title);
    EXPECT_EQ(ranked, c.expected) << Narrow(c.text);
    for (const WindowBranch& branch : list.branches)
      EXPECT_FALSE(branch.marks.empty()) << Narrow(branch.title);
  }
}

TEST(RankBestFirst, EqualMatchesGoByRecencyWhateverTheirOrderBefore) {
  // Four equally good matches ("pla" at a word start); handles 4, 8, 12, 16.
  const std::vector<std::wstring> titles = {L"A plan", L"B plan", L"C plan", L"D plan"};
  auto ranked = [&](const RecencyBook& book, bool reversed) {
    WindowList list = ListOf(titles, reversed ? std::vector<std::size_t>{3, 2, 1, 0}
                                              : std::vector<std::size_t>{0, 1, 2, 3});
    RankBestFirst(list, TitleRanker(L"pla", kPlain), book);
    return HandlesOf(list);
  };
  RecencyBook book;
  book.Observe({99, 12, 4, 16, 8});  // the z-order, the top first
  EXPECT_EQ(ranked(book, false), (std::vector<WindowHandle>{12, 4, 16, 8}));
  EXPECT_EQ(ranked(book, true), (std::vector<WindowHandle>{12, 4, 16, 8}));
  book.Used(8);  // the program brought it forward; the z-order has not followed yet
  book.Observe({99, 12, 4, 16, 8});
  EXPECT_EQ(ranked(book, false), (std::vector<WindowHandle>{8, 12, 4, 16}));
  // A better match still goes first, whatever its recency: the book knows nothing of 20.
  WindowList list = ListOf({L"A plan", L"B plan", L"C plan", L"D plan", L"Plan E"}, {1, 4});
  RankBestFirst(list, TitleRanker(L"pla", kPlain), book);
  EXPECT_EQ(HandlesOf(list), (std::vector<WindowHandle>{20, 8}));
}

TEST(RecencyBook, LearnsFromTheZOrderAndFromWhatTheProgramBroughtForward) {
  struct Step {
    std::vector<WindowHandle> zOrder;  // observed; none for a step that brings a window
    WindowHandle used = 0;
    std::vector<WindowHandle> expected;  // the book's order after the step
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"the first z-order is taken as it is", {{{1, 2, 3, 4}, 0, {1, 2, 3, 4}}}},
      {"a window activated rises to the top",
       {{{1, 2, 3, 4}, 0, {1, 2, 3, 4}}, {{3, 1, 2, 4}, 0, {3, 1, 2, 4}}}},
      // Window 1 is kept on top: activating 3 puts it only under 1, yet 3 is the most recent.
      {"under a window kept on top",
       {{{1, 2, 3, 4}, 0, {1, 2, 3, 4}}, {{1, 3, 2, 4}, 0, {3, 1, 2, 4}}}},
      {"a minimised window sinks and keeps its place",
       {{{1, 2, 3, 4}, 0, {1, 2, 3, 4}}, {{1, 3, 4, 2}, 0, {1, 2, 3, 4}}}},
      {"new windows are recent, gone ones forgotten",
       {{{1, 2, 3, 4}, 0, {1, 2, 3, 4}}, {{5, 1, 2, 4}, 0, {5, 1, 2, 4}}}},
      {"brought forward before the z-order follows",
       {{{1, 2, 3, 4}, 0, {1, 2, 3, 4}},
        {{}, 4, {4, 1, 2, 3}},
        {{1, 2, 3, 4}, 0, {4, 1, 2, 3}},
        {{4, 1, 2, 3}, 0, {4, 1, 2, 3}}}},
      {"brought forward, then another activated by the user",
       {{{1, 2, 3, 4}, 0, {1, 2, 3, 4}}, {{}, 4, {4, 1, 2, 3}}, {{3, 4, 1, 2}, 0, {3, 4, 1, 2}}}},
      {"brought forward before the first rebuild", {{{}, 3, {3}}, {{1, 2, 3, 4}, 0, {3, 1, 2, 4}}}},
      {"each window once", {{{1, 2, 1, 3}, 0, {1, 2, 3}}}},
  };
  for (const Case& c : cases) {
    RecencyBook book;
    for (const Step& step : c.steps) {
      if (step.used)
        book.Used(step.used);
      else
        book.Observe(step.zOrder);
      EXPECT_EQ(book.Order(), step.expected) << c.name;
    }
    for (std::size_t i = 0; i < book.Order().size(); ++i)
      EXPECT_EQ(book.Rank(book.Order()[i]), i) << c.name;
    EXPECT_EQ(book.Rank(1000), book.Order().size()) << c.name << ": unknown windows go last";
  }
}

TEST(TitleRanker, LongTitlesScoreWithoutSplittingACharacter) {
  std::wstring title;
  for (int i = 0; i < 20000; ++i)
    title += i % 3 == 0 ? kEmoji : L"t\u0301 ";
  title += L"TeamPlanner";
  const TitleRanker ranker(L"tmpl", kLetters);
  const TitleMatch match = ranker.Score(title);
  ASSERT_TRUE(match.matched);
  EXPECT_EQ(Marked(title, match.marks), (std::vector<std::wstring>{L"T", L"mPl"}));
  // A pasted text longer than the tightest search covers still finds its letters in order.
  const std::wstring pasted(100, L'a');
  const TitleMatch whole = TitleRanker(pasted, kLetters).Score(std::wstring(300, L'a') + L"b");
  ASSERT_TRUE(whole.matched);
  EXPECT_EQ(whole.kinds.front(), MatchKind::Starts);
  const TitleMatch scattered =
      TitleRanker(pasted, kLetters).Score(std::wstring(150, L'a').insert(75, L"-b-"));
  EXPECT_EQ(scattered.kinds.front(), MatchKind::LettersInOrder);
}

TEST(MarksWithin, KeepsTheMarksOfTheLettersLeftInSight) {
  const std::vector<TextSpan> marks = {{0, 3}, {5, 4}, {12, 2}};
  EXPECT_EQ(MarksWithin(marks, 20), marks);
  EXPECT_EQ(MarksWithin(marks, 7), (std::vector<TextSpan>{{0, 3}, {5, 2}}));
  EXPECT_EQ(MarksWithin(marks, 5), (std::vector<TextSpan>{{0, 3}}));
  EXPECT_EQ(MarksWithin(marks, 0), std::vector<TextSpan>{});
}

}  // namespace
}  // namespace vantrel
