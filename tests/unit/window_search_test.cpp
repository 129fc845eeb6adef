/*
 * Checks which windows a search query lists under three options: words in any order, the owning
 * program's name, and case in alphabets beyond a to z. Tables of cases run through WindowFilter,
 * which gets the title as text and the program's name as a callable, so a test can count how often
 * the name is asked for. One test holds the filter with its options off against MatchesFilter. The
 * last runs the filter through CollectWindowList over a fake desktop, where a counting name source
 * shows when names are looked up.
 */
#include "inventory/window_search.h"

#include <gtest/gtest.h>

#include "fakes/fake_case_mapping.h"
#include "fakes/fake_window_manager.h"
#include "inventory/window_list.h"

namespace vantrel {
namespace {

using testing::FakeCaseMapping;
using testing::FakeWindow;
using testing::FakeWindowManager;

constexpr SearchOptions kOff{};
constexpr SearchOptions kAnyOrder{.wordsAnyOrder = true};
constexpr SearchOptions kProgram{.programName = true};
constexpr SearchOptions kCase{.ignoreCaseAll = true};
constexpr SearchOptions kProgramWords{.wordsAnyOrder = true, .programName = true};
// Filled by position, unlike the sets above: with all three true the order of the fields does not
// matter, but an option added later would keep its default here.
constexpr SearchOptions kAll{true, true, true};

TEST(WindowFilter, ListsByTheOptions) {
  struct Case {
    std::wstring_view query, title, program;
    SearchOptions options;
    bool listed;
  };
  const Case cases[] = {
      // Words in any order.
      {L"mail inbox", L"Inbox - Mail", L"mail.exe", kOff, false},
      {L"mail inbox", L"Inbox - Mail", L"mail.exe", kAnyOrder, true},
      {L"mail  inbox ", L"Inbox - Mail", L"", kAnyOrder, true},
      {L"mail outbox", L"Inbox - Mail", L"", kAnyOrder, false},  // every word must appear
      {L"   ", L"Inbox - Mail", L"", kAnyOrder, true},           // only blanks: everything
      {L"   ", L"Inbox - Mail", L"", kOff, false},               // the plain rule keeps them
      {L"box box", L"Inbox", L"", kAnyOrder, true},
      {L"nbox mai", L"Inbox - Mail", L"", kAnyOrder, true},  // parts of words count
      // The program's file name.
      {L"excel", L"Budget 2026", L"C:\\Office\\EXCEL.EXE", kOff, false},
      {L"excel", L"Budget 2026", L"C:\\Office\\EXCEL.EXE", kProgram, true},
      {L"office", L"Budget 2026", L"C:\\Office\\EXCEL.EXE", kProgram, false},  // name, not path
      {L"excel budget", L"Budget 2026", L"EXCEL.EXE", kProgram, false},  // one text, one place
      {L"excel budget", L"Budget 2026", L"EXCEL.EXE", kProgramWords, true},
      {L"excel word", L"Budget 2026", L"EXCEL.EXE", kProgramWords, false},
      {L"excel", L"Budget 2026", L"", kProgram, false},  // owner unknown
      // Case in every alphabet.
      {L"ÄRGER", L"ärger im Büro", L"", kOff, false},
      {L"ÄRGER", L"ärger im Büro", L"", kCase, true},
      {L"ärger", L"ÄRGER", L"", kCase, true},
      {L"ПОЧТА", L"Почта - входящие", L"", kCase, true},
      {L"почта", L"ПОЧТА", L"", kOff, false},
      {L"ΑΛΦΑ", L"άλφα alpha", L"", kCase, false},  // no accent folding: ά is not α
      {L"notepad", L"Untitled - NOTEPAD", L"", kCase, true},
      // All three.
      {L"почта MAIL.exe", L"Почта", L"C:\\Apps\\mail.exe", kAll, true},
      {L"ärger büro", L"BÜRO: ÄRGER", L"", kAll, true},
      {L"", L"anything", L"", kAll, true},
  };
  const FakeCaseMapping mapping;
  for (const Case& c : cases) {
    const WindowFilter filter(c.query, c.options, &mapping);
    // The table holds views, while the callable hands back an owned string, so the name is copied
    // first and the lambda returns a copy of that.
    const std::wstring program(c.program);
    EXPECT_EQ(filter.Matches(c.title, [&] { return program; }), c.listed)
        << "query #" << (&c - cases);
  }
}

// With every option off the filter is the plain rule, case for case.
TEST(WindowFilter, OffIsThePlainRule) {
  const std::wstring_view texts[] = {
      L"",       L" ",    L"Untitled - Notepad", L"NOTEPAD",    L"pad -",      L"Résumé", L"RÉSUMÉ",
      L"Привет", L"a  b", L"Inbox - Mail",       L"mail inbox", L"\U0001F600x"};
  const FakeCaseMapping mapping;
  // Twelve texts serve both as title and as filter, which gives 144 pairs, among them empty
  // against empty and each text against itself. The mapping is handed over although no option is
  // on, so its mere presence must not change a result.
  for (std::wstring_view title : texts) {
    for (std::wstring_view filter : texts) {
      EXPECT_EQ(WindowFilter(filter, kOff, &mapping).Matches(title), MatchesFilter(title, filter))
          << title.size() << "/" << filter.size();
    }
  }
}

TEST(WindowFilter, AsksForTheProgramOnlyWhenTheTitleLeavesAWord) {
  struct Case {
    std::wstring_view query;
    SearchOptions options;
    int asked;
  };
  const Case cases[] = {
      {L"zzz", kOff, 0},               // option off: never
      {L"", kProgram, 0},              // nothing to find
      {L"note", kProgram, 0},          // the title has it
      {L"zzz", kProgram, 1},           // the title lacks it
      {L"zzz yyy", kProgramWords, 1},  // read once for every word
  };
  for (const Case& c : cases) {
    int asked = 0;
    // Only the number of calls counts here, so the result of Matches is dropped. For "zzz yyy" the
    // title lacks both words, yet the name is fetched once and serves both.
    WindowFilter(c.query, c.options).Matches(L"Notepad", [&] {
      ++asked;
      return std::wstring(L"notepad.exe");
    });
    EXPECT_EQ(asked, c.asked) << "query #" << (&c - cases);
  }
}

TEST(WindowFilter, WithoutAMappingIgnoresCaseOfAToZOnly) {
  EXPECT_TRUE(WindowFilter(L"NOTE", kCase).Matches(L"notepad"));
  // Ä lies outside A to Z, so even with the option on it stays different from ä when no mapping is
  // given.
  EXPECT_FALSE(WindowFilter(L"ÄR", kCase).Matches(L"är"));
}

TEST(FileNamePart, EndOfAPath) {
  EXPECT_EQ(FileNamePart(L"C:\\Office\\excel.exe"), L"excel.exe");
  EXPECT_EQ(FileNamePart(L"/usr/bin/wine"), L"wine");
  EXPECT_EQ(FileNamePart(L"excel.exe"), L"excel.exe");
  // A path that ends in a separator has no file name, so the part after the last one is empty.
  EXPECT_EQ(FileNamePart(L"C:\\dir\\"), L"");
}

// Counts how often the refresh asks for file names, and answers from a table.
class CountingNames : public OwnerProcessNames {
 public:
  std::wstring OwnerName(WindowHandle window) override {
    return window == excel ? L"C:\\Office\\EXCEL.EXE" : L"C:\\Windows\\explorer.exe";
  }
  std::wstring OwnerFileName(WindowHandle window) override {
    ++fileNamesAsked;
    // Counted first, then left to the base class, so the code under test still gets its file name
    // by the usual route.
    return OwnerProcessNames::OwnerFileName(window);
  }
  WindowHandle excel = 0;
  int fileNamesAsked = 0;
};

TEST(CollectWindowList, FindsWindowsByTheirProgramOnlyWithTheOption) {
  FakeWindowManager desktop;
  CountingNames names;
  names.excel = desktop.Add(FakeWindow{.title = L"Budget 2026"});
  desktop.Add(FakeWindow{.title = L"Desktop"});
  desktop.Add(FakeWindow{.title = L""});
  auto ordinal = [](std::wstring_view a, std::wstring_view b) { return a.compare(b); };

  const WindowList off =
      CollectWindowList(desktop, names, WindowFilter(L"excel"), kListAll, ordinal);
  EXPECT_TRUE(off.branches.empty());
  EXPECT_EQ(names.fileNamesAsked, 0);

  // The same counter runs on; it was still 0 after the first list, so the 2 below comes from this
  // one alone.
  const WindowList on =
      CollectWindowList(desktop, names, WindowFilter(L"excel", kProgram), kListAll, ordinal);
  ASSERT_EQ(on.branches.size(), 1u);
  EXPECT_EQ(on.branches[0].title, L"Budget 2026");
  EXPECT_EQ(names.fileNamesAsked, 2);  // the two titled windows, not the untitled one
  EXPECT_EQ(on.enumerated, 3);
}

}  // namespace
}  // namespace vantrel
