/*
 * Tests how a process list is built and how a window gets the name of the program that owns it,
 * against fake process and window tables. The Windows version picks the source, a snapshot or a
 * set of identifiers, and BuildProcessList turns it into names. OwnerProcessName and
 * PerWindowOwnerNames look up one window at a time, while PerRefreshOwnerNames shares one list
 * within a refresh and can carry names over in an OwnerNameCache. The per-window lookup is the
 * yardstick: the shared and cached names must equal it.
 */
#include "inventory/myprocessunit.h"

#include <gtest/gtest.h>

#include <functional>

#include "fakes/fake_process_table.h"
#include "fakes/fake_window_manager.h"

namespace vantrel {
namespace {

using testing::FakeProcessTable;
using testing::FakeWindow;
using testing::FakeWindowManager;

constexpr WindowsVersion kNt351{kPlatformNt, 3, 51};
constexpr WindowsVersion kNt4{kPlatformNt, 4, 0};
constexpr WindowsVersion kXp{kPlatformNt, 5, 1};
constexpr WindowsVersion kWin10{kPlatformNt, 10, 0};
constexpr WindowsVersion kWin98{kPlatformWindows9x, 4, 10};

ProcessList Build(const FakeProcessTable& table) {
  ProcessList list;
  EXPECT_TRUE(BuildProcessList(table, list));
  return list;
}

TEST(ChooseProcessListWay, IdentifiersOnNt3AndNt4SnapshotElsewhere) {
  using enum ProcessListWay;
  struct Case {
    WindowsVersion version;
    ProcessListWay way;
  };
  // On NT 3 the minor number decides and is taken as a whole number: 3.1 has minor 1 and uses
  // identifiers, 3.10 has minor 10 and does not. NT 4 uses identifiers with minor 0 and 90 alike,
  // while the same 4.0 and 4.90 on the 95 family use the snapshot.
  const Case cases[] = {
      {{kPlatformNt, 3, 1}, ProcessIds},      {{kPlatformNt, 3, 5}, ProcessIds},
      {{kPlatformNt, 3, 51}, ProcessIds},     {{kPlatformNt, 3, 0}, Snapshot},
      {{kPlatformNt, 3, 10}, Snapshot},       {{kPlatformNt, 4, 0}, ProcessIds},
      {{kPlatformNt, 4, 90}, ProcessIds},     {{kPlatformNt, 5, 0}, Snapshot},
      {{kPlatformNt, 6, 2}, Snapshot},        {{kPlatformNt, 10, 0}, Snapshot},
      {{kPlatformWindows9x, 4, 0}, Snapshot}, {{kPlatformWindows9x, 4, 90}, Snapshot},
      {{kPlatformWin32s, 3, 1}, Snapshot},
  };
  for (const Case& c : cases) {
    const auto label = std::to_string(c.version.platform) + " " + std::to_string(c.version.major) +
                       "." + std::to_string(c.version.minor);
    EXPECT_EQ(ChooseProcessListWay(c.version), c.way) << label;

    // The way chosen is the way the list is built from.
    FakeProcessTable table;
    table.version = c.version;
    table.snapshot = {{100, L"snapshot.exe"}};
    table.ids = {200};
    table.paths = {{200, L"C:\\ids\\listed.exe"}};
    const ProcessList expected = c.way == Snapshot ? ProcessList{{L"snapshot.exe", 100}}
                                                   : ProcessList{{L"C:\\ids\\listed.exe", 200}};
    EXPECT_EQ(Build(table), expected) << label;
  }
}

TEST(BuildProcessList, NamesEachEntryByWayAndVersion) {
  struct Case {
    const char* label;
    WindowsVersion version;
    ProcessList expected;
  };
  const Case cases[] = {
      {"snapshot on NT 5 or later: paths, bare names where a path cannot be read",
       kWin10,
       {{L"System Idle Process", 0},
        {L"System", 2},
        {L"System", 4},
        {L"C:\\Windows\\explorer.exe", 300},
        {L"protected.exe", 400},
        {L"", 500}}},
      {"snapshot on XP",
       kXp,
       {{L"System Idle Process", 0},
        {L"System", 2},
        {L"System", 4},
        {L"C:\\Windows\\explorer.exe", 300},
        {L"protected.exe", 400},
        {L"", 500}}},
      {"snapshot on the 95 family: the executable field unchanged",
       kWin98,
       {{L"System Idle Process", 0},
        {L"System", 2},
        {L"System", 4},
        {L"explorer.exe", 300},
        {L"protected.exe", 400},
        {L"", 500}}},
      {"identifiers on NT 4: 2 is the system process, unreadable ones left out",
       kNt4,
       {{L"System Idle Process", 0}, {L"System Process", 2}, {L"C:\\Windows\\explorer.exe", 300}}},
      {"identifiers on NT 3: 2 is read like any other",
       kNt351,
       {{L"System Idle Process", 0}, {L"C:\\Windows\\explorer.exe", 300}}},
  };
  for (const Case& c : cases) {
    FakeProcessTable table;
    table.version = c.version;
    // The idle entry's own text is replaced by a fixed name under each version tested, the 95
    // family included.
    table.Add(0, L"[System Process]");
    // No path is given, so the versions part here: a snapshot keeps the bare name, NT 4 puts a
    // fixed name on identifier 2, and NT 3 drops it as it drops 4 and 400.
    table.Add(2, L"System");
    table.Add(4, L"System");
    table.Add(300, L"explorer.exe", L"C:\\Windows\\explorer.exe");
    table.Add(400, L"protected.exe");
    table.Add(500, L"");
    EXPECT_EQ(Build(table), c.expected) << c.label;
  }
}

TEST(BuildProcessList, IdentifierTwoWithAPathOnNt3KeepsThePath) {
  FakeProcessTable table;
  table.version = kNt351;
  table.Add(2, L"", L"C:\\nt\\system.exe");
  EXPECT_EQ(Build(table), (ProcessList{{L"C:\\nt\\system.exe", 2}}));
  // Only the version changes, so NT 4 is seen to name identifier 2 without regard to the path the
  // table holds.
  table.version = kNt4;
  EXPECT_EQ(Build(table), (ProcessList{{L"System Process", 2}}));
}

TEST(BuildProcessList, FailsWhenTheEnumerationFails) {
  for (WindowsVersion version : {kWin10, kWin98, kNt4, kNt351}) {
    FakeProcessTable table;
    table.version = version;
    table.Add(300, L"explorer.exe", L"C:\\Windows\\explorer.exe");
    // Both sources fail, so the result does not depend on which one the version picks. The list
    // must stay empty too, although the table has an entry that could have been added.
    table.snapshotFails = true;
    table.idsFail = true;
    ProcessList list;
    EXPECT_FALSE(BuildProcessList(table, list)) << version.major;
    EXPECT_TRUE(list.empty());
  }
}

class OwnerProcessNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    processes_.Add(0, L"[System Process]");
    processes_.Add(300, L"explorer.exe", L"C:\\Windows\\explorer.exe");
    processes_.Add(400, L"protected.exe");
  }
  // Each call adds a new window, also for an identifier used before, and needs no such process in
  // the table; that is how a test gets a window whose process has ended.
  WindowHandle WindowOf(ProcessId id) {
    return windows_.Add(FakeWindow{.title = L"window of " + std::to_wstring(id), .process = id});
  }

  FakeWindowManager windows_;
  FakeProcessTable processes_;
};

TEST_F(OwnerProcessNameTest, NamesTheProcessThatOwnsTheWindow) {
  EXPECT_EQ(OwnerProcessName(windows_, processes_, WindowOf(300)), L"C:\\Windows\\explorer.exe");
  EXPECT_EQ(OwnerProcessName(windows_, processes_, WindowOf(400)), L"protected.exe");
  EXPECT_EQ(OwnerProcessName(windows_, processes_, WindowOf(0)), L"System Idle Process");
}

TEST_F(OwnerProcessNameTest, EmptyForEndedProcessInvalidWindowOrFailedEnumeration) {
  // Two separate reasons for an empty name: 999 was never added as a process, while 300 is still
  // listed and only its window goes.
  const WindowHandle ended = WindowOf(999);
  const WindowHandle gone = WindowOf(300);
  windows_.Remove(gone);
  EXPECT_EQ(OwnerProcessName(windows_, processes_, ended), L"");
  EXPECT_EQ(OwnerProcessName(windows_, processes_, gone), L"");

  const WindowHandle live = WindowOf(300);
  processes_.snapshotFails = true;
  EXPECT_EQ(OwnerProcessName(windows_, processes_, live), L"");
  processes_.version = kNt4;
  processes_.idsFail = true;
  EXPECT_EQ(OwnerProcessName(windows_, processes_, live), L"");
}

TEST_F(OwnerProcessNameTest, FirstOfTwoEqualIdentifiersWins) {
  // Drops the fixture's entries so that the two for 700 stand alone. Both lookups must stop at the
  // first; a map filled by overwriting would answer second.exe.
  processes_.Clear();
  processes_.Add(700, L"first.exe");
  processes_.Add(700, L"second.exe");
  const WindowHandle window = WindowOf(700);
  EXPECT_EQ(OwnerProcessName(windows_, processes_, window), L"first.exe");
  PerRefreshOwnerNames perRefresh(windows_, processes_);
  EXPECT_EQ(perRefresh.OwnerName(window), L"first.exe");
}

// A refresh that builds one list must name every window exactly as the per-window lookup.
TEST_F(OwnerProcessNameTest, PerRefreshNamesEqualPerWindowLookup) {
  processes_.Add(2, L"System");
  // The first 500 has an empty executable field and a path, the second only a name. On the 95
  // family the field is taken unchanged, so the first entry's name is empty, and both lookups must
  // treat that alike.
  processes_.Add(500, L"", L"C:\\Program Files\\app.exe");
  processes_.Add(500, L"duplicate.exe");
  std::vector<WindowHandle> handles;
  for (ProcessId id : {300u, 400u, 0u, 2u, 500u, 999u, 300u, 400u})
    handles.push_back(WindowOf(id));
  windows_.Remove(handles[6]);  // destroyed after the enumeration

  struct Case {
    const char* label;
    WindowsVersion version;
    bool enumerationFails;
  };
  const Case cases[] = {
      {"snapshot", kWin10, false}, {"95 family", kWin98, false}, {"NT 4", kNt4, false},
      {"NT 3", kNt351, false},     {"failing", kWin10, true},    {"failing NT 4", kNt4, true},
  };
  for (const Case& c : cases) {
    processes_.version = c.version;
    processes_.snapshotFails = processes_.idsFail = c.enumerationFails;
    PerRefreshOwnerNames perRefresh(windows_, processes_);
    PerWindowOwnerNames perWindow(windows_, processes_);
    for (WindowHandle handle : handles)
      EXPECT_EQ(perRefresh.OwnerName(handle), perWindow.OwnerName(handle)) << c.label << handle;

    auto same = [](std::wstring_view a, std::wstring_view b) { return a.compare(b); };
    const WindowList fromOneList = CollectWindowList(windows_, perRefresh, L"", kListAll, same);
    const WindowList fromEachWindow = CollectWindowList(windows_, perWindow, L"", kListAll, same);
    ASSERT_EQ(fromOneList.branches.size(), fromEachWindow.branches.size());
    for (size_t i = 0; i < fromOneList.branches.size(); ++i)
      EXPECT_EQ(fromOneList.branches[i].lines, fromEachWindow.branches[i].lines) << c.label;
  }
}

TEST_F(OwnerProcessNameTest, EachRefreshSeesTheProcessesRunningThen) {
  const WindowHandle window = WindowOf(800);
  {
    // The window exists before its process is listed, so this refresh finds no name. The miss must
    // end with this object and not reach the next one.
    PerRefreshOwnerNames refresh(windows_, processes_);
    EXPECT_EQ(refresh.OwnerName(window), L"");
  }
  processes_.Add(800, L"late.exe", L"C:\\late.exe");
  PerRefreshOwnerNames next(windows_, processes_);
  EXPECT_EQ(next.OwnerName(window), L"C:\\late.exe");
}

// Refreshes with a cache name every window as a refresh without one, while processes start,
// end and hand their identifiers on between refreshes; only the list-taking differs.
TEST_F(OwnerProcessNameTest, CacheNamesAsAFreshListAndTakesItOnlyForUnknownProcesses) {
  // The cache tells processes apart by identifier and start time together, so each process needs a
  // time here to be recognised at the next refresh.
  processes_.startTimes = {{300, 1}, {400, 1}};
  const WindowHandle explorer = WindowOf(300);
  std::vector<WindowHandle> listed = {explorer, WindowOf(400), explorer};
  OwnerNameCache cache;

  // Steps build on each other: the tables, the listed windows and the cache carry over, so their
  // order matters.
  struct Step {
    const char* label;
    std::function<void()> change;
    bool takesList;
  };
  const Step steps[] = {
      {"first refresh", [] {}, true},
      {"all known", [] {}, false},
      {"a new program's window", [&] {
         processes_.Add(800, L"late.exe", L"C:\\late.exe");
         processes_.startTimes[800] = 5;
         listed.push_back(WindowOf(800));
       }, true},
      {"all known again", [] {}, false},
      {"identifier reused by another program", [&] {
         // Add keeps duplicates and the first one wins, so the old 400 has to be cleared away
         // before other.exe can take its identifier. Its start time goes from 1 to 9, so the name
         // cached for 400 at 1 no longer fits, while 300 and 800 keep their times.
         processes_.Clear();
         processes_.Add(300, L"explorer.exe", L"C:\\Windows\\explorer.exe");
         processes_.Add(400, L"other.exe", L"C:\\other.exe");
         processes_.Add(800, L"late.exe", L"C:\\late.exe");
         processes_.startTimes = {{300, 1}, {400, 9}, {800, 5}};
       }, true},
      {"start time cannot be read", [&] { processes_.startTimes.erase(800); }, true},
      {"process ended", [&] {
         // The windows of 400 and 800 stay in listed though their processes are gone, so a list is
         // taken to look for them.
         processes_.Clear();
         processes_.Add(300, L"explorer.exe", L"C:\\Windows\\explorer.exe");
         processes_.startTimes = {{300, 1}};
       }, true},
  };
  for (const Step& step : steps) {
    step.change();
    // Reset after the change, and checked before the uncached lookup below reads the same table,
    // so the count covers the cached refresh alone.
    processes_.listsTaken = 0;
    PerRefreshOwnerNames cached(windows_, processes_, &cache);
    std::vector<std::wstring> names;
    for (WindowHandle window : listed)
      names.push_back(cached.OwnerName(window));
    EXPECT_EQ(processes_.listsTaken, step.takesList ? 1 : 0) << step.label;
    PerWindowOwnerNames fresh(windows_, processes_);
    for (size_t i = 0; i < listed.size(); ++i)
      EXPECT_EQ(names[i], fresh.OwnerName(listed[i])) << step.label << i;
  }
}

TEST_F(OwnerProcessNameTest, CacheKeepsOnlyFoundNames) {
  processes_.startTimes = {{300, 1}, {999, 2}};  // 999 runs but was not in the list taken
  const WindowHandle missing = WindowOf(999);
  OwnerNameCache cache;
  // Both rounds must take a list. Had the first stored its empty answer for 999 at start time 2,
  // the second would take none.
  for (int refresh = 0; refresh < 2; ++refresh) {
    processes_.listsTaken = 0;
    PerRefreshOwnerNames names(windows_, processes_, &cache);
    EXPECT_EQ(names.OwnerName(missing), L"");
    EXPECT_EQ(processes_.listsTaken, 1) << refresh;
  }
  EXPECT_EQ(cache.Find(999, 2), nullptr);
  processes_.listsTaken = 0;
  PerRefreshOwnerNames names(windows_, processes_, &cache);
  EXPECT_EQ(names.OwnerName(WindowOf(300)), L"C:\\Windows\\explorer.exe");
  ASSERT_NE(cache.Find(300, 1), nullptr);
  EXPECT_EQ(cache.Find(300, 2), nullptr);
}

}  // namespace
}  // namespace vantrel
