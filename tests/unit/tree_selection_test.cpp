// The selection across two real rebuilds of a desktop: the window, not its place or title, is
// what a refresh the user did not ask for keeps.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "fakes/fake_window_manager.h"
#include "inventory/window_list.h"
#include "inventory/window_list_model.h"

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

// A desktop of three windows with the second selected, changed by each case between the two
// rebuilds.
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
      {"gone", true, [](FakeWindowManager& w, WindowHandle beta) { w.Remove(beta); }, L"",
       std::nullopt},
      {"no longer matching the filter", true,
       [](FakeWindowManager& w, WindowHandle beta) { w.Window(beta).title = L"Omicron"; }, L"a",
       std::nullopt},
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
    WindowListModel model;
    model.Rebuild(CollectWindowList(windows, owners, L"", kListAll, Ordinal), false);
    ASSERT_TRUE(model.Select(beta));
    ASSERT_EQ(model.SelectedIndex(), 1u);

    c.change(windows, beta);
    model.Rebuild(CollectWindowList(windows, owners, c.filter, kListAll, Ordinal), c.timer);
    EXPECT_EQ(model.SelectedIndex(), c.expected);
  }
}

}  // namespace
}  // namespace vantrel
