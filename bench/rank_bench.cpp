// rank_bench: how long scoring the titles of 1000 windows takes for "best matches first",
// natively, with the texts and options a user types. Target: under 1 ms for 1000 titles.
//
// Usage: rank_bench [--titles 1000] [--rounds 201]
//
// For each case it scores every title (TitleRanker::Score, the scorer alone) and, separately,
// ranks a whole list of that many windows (RankBestFirst: scoring, recency and the sort), and
// prints the median of the rounds in milliseconds per list.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "inventory/window_list.h"
#include "inventory/window_rank.h"
#include "inventory/window_recency.h"

namespace {

using namespace vantrel;

// Titles like a busy desktop's: documents, mail, browser pages, folders, a few in other
// scripts, some long.
std::vector<std::wstring> Titles(int count) {
  const wchar_t* kinds[] = {
      L"Quarterly report %d.docx - Word",
      L"Inbox (%d) - user@example.com - Mail",
      L"Pull request #%d: Plans for the release - Browser",
      L"C:\\Projects\\Planner\\src\\module%d - Explorer",
      L"TeamPlanner%d.xlsx - Excel",
      L"\u041f\u043b\u0430\u043d \u0440\u0430\u0431\u043e\u0442\u044b %d - "
      L"\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442",
      L"Notes on meeting %d with the planning committee about the budget of the next year and "
      L"what it means for the teams - Editor",
      L"Terminal %d - build output",
  };
  std::vector<std::wstring> titles;
  wchar_t buffer[512];
  for (int i = 0; i < count; ++i) {
    std::swprintf(buffer, std::size(buffer), kinds[i % std::size(kinds)], i);
    titles.emplace_back(buffer);
  }
  return titles;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename Work>
double TimeMs(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  int count = 1000;
  int rounds = 201;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--titles") == 0)
      count = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--rounds") == 0)
      rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  const std::vector<std::wstring> titles = Titles(count);
  WindowList list;
  std::vector<WindowHandle> zOrder;
  for (int i = 0; i < count; ++i) {
    WindowBranch branch;
    branch.handle = static_cast<WindowHandle>(4 * (i + 1));
    branch.title = titles[static_cast<std::size_t>(i)];
    branch.lines = {HandleLine(branch.handle), L"Owner Process: C:\\Apps\\app.exe"};
    list.branches.push_back(branch);
    zOrder.push_back(branch.handle);
  }
  std::reverse(zOrder.begin(), zOrder.end());
  RecencyBook book;
  book.Observe(zOrder);

  struct Case {
    const char* name;
    const wchar_t* text;
    SearchOptions options;
  };
  const Case cases[] = {
      {"\"pla\"", L"pla", {}},
      {"\"pla\", letters in order", L"pla", {.lettersInOrder = true}},
      {"\"tmpl\", letters in order", L"tmpl", {.lettersInOrder = true}},
      {"\"plan rep\", words, program",
       L"plan rep",
       {.wordsAnyOrder = true, .programName = true, .lettersInOrder = true}},
      {"\"quarterly report 999\", none", L"quarterly report 999", {.lettersInOrder = true}},
  };
  std::printf("%d titles; medians of %d rounds; target: scoring under 1 ms\n", count, rounds);
  std::printf("%-34s %12s %12s %8s\n", "text", "score ms", "rank ms", "matched");
  bool over = false;
  for (const Case& c : cases) {
    const TitleRanker ranker(c.text, c.options);
    std::vector<double> scoring, ranking;
    int matched = 0;
    for (int round = 0; round < rounds; ++round) {
      int found = 0;
      scoring.push_back(TimeMs([&] {
        for (const std::wstring& title : titles)
          found += ranker.Score(title, L"C:\\Apps\\app.exe").matched ? 1 : 0;
      }));
      matched = found;
      WindowList copy = list;
      ranking.push_back(TimeMs([&] { RankBestFirst(copy, ranker, book); }));
    }
    const double score = Median(scoring);
    over = over || score >= 1.0;
    std::printf("%-34s %12.3f %12.3f %8d\n", c.name, score, Median(ranking), matched);
  }
  std::printf(over ? "over the target\n" : "under the target\n");
  return over ? 1 : 0;
}
