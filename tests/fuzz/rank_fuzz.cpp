// Fuzz target: the scorer of best matches first. Any UTF-16 text as the filter and as window
// titles (lone surrogate halves, combining marks, right-to-left letters, any length), under any
// of the search options. Scoring never fails, finds a title exactly when the filter lists it,
// marks whole characters in order inside the title, and the list's order does not depend on
// the order the rows came in.
//
// The input: one byte of options, then UTF-16LE units: the filter text, and after each line
// feed a title, with its program's name after a tab. The recency book sees the rows' handles
// in an order the input also gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fakes/fake_case_mapping.h"
#include "inventory/window_list.h"
#include "inventory/window_rank.h"
#include "inventory/window_recency.h"
#include "platform/text_cut.h"

namespace {

using namespace vantrel;

void Check(bool condition) {
  if (!condition)
    std::abort();
}

// Inside the title, in order, apart, and never through a surrogate pair.
void CheckMarks(std::wstring_view title, const std::vector<TextSpan>& marks) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const TextSpan& mark = marks[i];
    Check(mark.length > 0);
    Check(i == 0 || mark.start > end);
    end = mark.start + mark.length;
    Check(end <= title.size());
    Check(!(mark.start > 0 && IsLowSurrogate(title[mark.start]) &&
            IsHighSurrogate(title[mark.start - 1])));
    Check(!(end < title.size() && IsLowSurrogate(title[end]) && IsHighSurrogate(title[end - 1])));
  }
}

struct Row {
  std::wstring title;
  std::wstring program;
};

WindowList ListOf(const std::vector<Row>& rows, const std::vector<std::size_t>& order) {
  WindowList list;
  for (std::size_t i : order) {
    WindowBranch branch;
    branch.handle = static_cast<WindowHandle>(4 * (i + 1));
    branch.title = rows[i].title;
    branch.lines = {HandleLine(branch.handle), std::wstring(kOwnerProcessPrefix) + rows[i].program};
    list.branches.push_back(std::move(branch));
  }
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  const std::uint8_t flags = data[0];
  const SearchOptions options{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0,
                              (flags & 8) != 0};
  std::wstring units;
  for (std::size_t i = 1; i + 1 < size; i += 2)
    units.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));

  std::vector<std::wstring> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = units.find(L'\n', start);
    lines.push_back(units.substr(start, end == std::wstring::npos ? end : end - start));
    if (end == std::wstring::npos)
      break;
    start = end + 1;
  }
  const std::wstring filter = lines.front();
  std::vector<Row> rows;
  for (std::size_t i = 1; i < lines.size() && rows.size() < 64; ++i) {
    const std::size_t tab = lines[i].find(L'\t');
    rows.push_back({lines[i].substr(0, tab),
                    tab == std::wstring::npos ? std::wstring() : lines[i].substr(tab + 1)});
  }

  const testing::FakeCaseMapping mapping;
  const TitleRanker ranker(filter, options, &mapping);
  const WindowFilter matcher(filter, options, &mapping);
  for (const Row& row : rows) {
    const TitleMatch match = ranker.Score(row.title, row.program);
    Check(match.matched == matcher.Matches(row.title, [&] { return row.program; }));
    CheckMarks(row.title, match.marks);
    const TitleMatch again = ranker.Score(row.title, row.program);
    Check(again.score == match.score && again.marks == match.marks && again.kinds == match.kinds);
  }

  // The same rows in two orders, ranked with one book: one order, the same marks.
  std::vector<std::size_t> forward(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    forward[i] = i;
  const std::vector<std::size_t> backward(forward.rbegin(), forward.rend());
  RecencyBook book;
  std::vector<WindowHandle> zOrder;
  for (std::size_t i : forward)
    zOrder.push_back(static_cast<WindowHandle>(4 * (((i * 7) + flags) % rows.size() + 1)));
  book.Observe(zOrder);
  for (std::size_t i : backward)
    zOrder.push_back(static_cast<WindowHandle>(4 * (i + 1)));
  book.Observe(zOrder);
  std::unordered_map<WindowHandle, bool> seen;
  for (WindowHandle window : book.Order())
    Check(seen.emplace(window, true).second);
  for (WindowHandle window : zOrder)
    Check(seen.contains(window));

  WindowList a = ListOf(rows, forward);
  WindowList b = ListOf(rows, backward);
  RankBestFirst(a, ranker, book);
  RankBestFirst(b, ranker, book);
  Check(a.branches.size() == b.branches.size());
  for (std::size_t i = 0; i < a.branches.size(); ++i) {
    Check(a.branches[i].handle == b.branches[i].handle);
    Check(a.branches[i].marks == b.branches[i].marks);
  }
  return 0;
}
