#include "inventory/tree_selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fakes/fake_window_manager.h"

namespace vantrel {
namespace {

using testing::FakeWindow;
using testing::FakeWindowManager;

class NoOwnerNames : public OwnerProcessNames {
 public:
  std::wstring OwnerName(WindowHandle) override { return L""; }
};

int Ordinal(std::wstring_view a, std::wstring_view b) {
  return a.compare(b);
}

// A desktop of three windows, changed by each case between the two refreshes.
TEST(TreeSelection, TimerKeepsTheSelectedWindowWhileItIsListed) {
  struct Case {
    const char* name;
    bool timer;  // a refresh by the timer, which keeps the selected window
    std::function<void(FakeWindowManager&, WindowHandle beta)> change;
    std::wstring filter;
    std::optional<std::size_t> expected;
  };
  const Case cases[] = {
      {"still listed", true, [](FakeWindowManager&, WindowHandle) {}, L"", 1},
      {"moved down by a new window", true,
       [](FakeWindowManager& w, WindowHandle) { w.Add({.title = L"Aardvark"}); }, L"", 2},
      {"retitled, same handle", true,
       [](FakeWindowManager& w, WindowHandle beta) { w.Window(beta).title = L"Zeta"; }, L"", 2},
      {"gone", true, [](FakeWindowManager& w, WindowHandle beta) { w.Remove(beta); }, L"", 0},
      {"no longer matching the filter", true,
       [](FakeWindowManager& w, WindowHandle beta) { w.Window(beta).title = L"Omicron"; }, L"a", 0},
      {"another rebuild", false, [](FakeWindowManager&, WindowHandle) {}, L"", 0},
      {"nothing listed", true, [](FakeWindowManager&, WindowHandle) {}, L"no such title",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowManager windows;
    windows.Add({.title = L"Alpha"});
    const WindowHandle beta = windows.Add({.title = L"Beta"});
    windows.Add({.title = L"Gamma"});
    NoOwnerNames owners;
    const WindowList before = CollectWindowList(windows, owners, L"", kListAll, Ordinal);
    ASSERT_EQ(before.branches[1].handle, beta);

    c.change(windows, beta);
    const WindowList after = CollectWindowList(windows, owners, c.filter, kListAll, Ordinal);
    const std::optional<WindowHandle> kept =
        c.timer ? std::optional<WindowHandle>(beta) : std::nullopt;
    EXPECT_EQ(BranchToSelect(after, kept), c.expected);
  }
}

}  // namespace
}  // namespace vantrel
