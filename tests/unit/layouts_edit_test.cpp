// Deleting and renaming layouts: by the book (the program's Layouts page) and by vantrelctl's
// layout delete, saved and automatic layouts alike, against fakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ctl/ctl_arguments.h"
#include "ctl/ctl_run.h"
#include "fakes/fake_process_table.h"
#include "fakes/fake_text_file_store.h"
#include "fakes/fake_window_manager.h"
#include "inventory/myprocessunit.h"
#include "layouts/layout_book.h"
#include "layouts/layout_json.h"

namespace vantrel::layouts {
namespace {

using vantrel::testing::FakeProcessTable;
using vantrel::testing::FakeTextFileStore;
using vantrel::testing::FakeWindowManager;

std::string Narrow(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text)
    out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

const std::wstring kPath = L"C:\\Vantrel\\layouts.json";

// A layout of one window on the monitors given, saved under the name or automatic.
Layout Stored(std::wstring name, std::int64_t takenAt, bool automatic,
              std::vector<SavedMonitor> monitors) {
  Layout layout;
  layout.takenAt = takenAt;
  layout.automatic = automatic;
  layout.monitors = std::move(monitors);
  layout.name = automatic ? SetupDescription(layout.monitors) : std::move(name);
  SavedWindow window;
  window.program = L"C:\\ed.exe";
  window.className = L"Ed";
  window.title = L"doc";
  window.monitor = layout.monitors.front();
  layout.windows = {window};
  return layout;
}

const std::vector<SavedMonitor> kOne = {{L"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, true}};
// The same screen under another device number, as a dock gives it after a resume.
const std::vector<SavedMonitor> kOneRenumbered = {{L"\\\\.\\DISPLAY3", {0, 0, 1920, 1080}, true}};
const std::vector<SavedMonitor> kTwo = {{L"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, true},
                                        {L"\\\\.\\DISPLAY2", {1920, 0, 3840, 1080}, false}};

class EditTest : public ::testing::Test {
 protected:
  EditTest() {
    processes.Add(10, L"ed.exe", L"C:\\ed.exe");
    windows.Add({.title = L"doc", .rect = {10, 10, 410, 310}, .process = 10, .className = L"Ed"});
    // A saved layout named as the set-up (Save Layout offers that name), two automatic layouts
    // of that set-up and one of another.
    files.files[kPath] =
        SerialiseLayoutFile({Stored(L"1 monitor, 1920 \u00D7 1080", 400, false, kOne),
                             Stored(L"Work", 300, false, kTwo), Stored({}, 200, true, kOne),
                             Stored({}, 150, true, kOneRenumbered), Stored({}, 100, true, kTwo)});
  }
  LayoutBook Book() {
    return LayoutBook(windows, processes, files, kPath, [] { return 999; });
  }
  // Each layout as "name" or "auto:set-up", most recent first.
  std::vector<std::wstring> Listed() {
    std::vector<std::wstring> listed;
    for (const LayoutEntry& entry : Book().Entries())
      listed.push_back(entry.automatic ? L"auto:" + entry.description : entry.name);
    return listed;
  }

  FakeWindowManager windows;
  FakeProcessTable processes;
  FakeTextFileStore files;
};

TEST_F(EditTest, TheBookDeletesALayoutAsTheListShowedIt) {
  LayoutBook book = Book();
  const std::vector<LayoutEntry> entries = book.Entries();
  ASSERT_EQ(entries.size(), 5u);
  // Saved again meanwhile: nothing deleted, the conflict said.
  DeleteOutcome outcome = book.Delete(entries[1].id, entries[1].takenAt + 1);
  EXPECT_TRUE(outcome.conflict);
  EXPECT_FALSE(outcome.deleted);
  EXPECT_EQ(outcome.message, L"the layout \"Work\" was saved again meanwhile; nothing was deleted");
  outcome = book.Delete(entries[1].id, entries[1].takenAt);
  EXPECT_TRUE(outcome.deleted);
  EXPECT_EQ(outcome.message, L"Layout \"Work\" deleted");
  // An automatic layout goes by its set-up's key, whatever a take made of it since; the
  // renumbered screen is the same set-up, so an older file's second layout of it goes too.
  outcome = book.Delete(entries[2].id, 0);
  EXPECT_TRUE(outcome.deleted) << Narrow(outcome.message);
  EXPECT_EQ(outcome.count, 2u);
  EXPECT_EQ(outcome.message, L"Automatic layout of \"1 monitor, 1920 \u00D7 1080\" deleted");
  EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"1 monitor, 1920 \u00D7 1080",
                                                 L"auto:2 monitors, 3840 \u00D7 1080"}));
  outcome = book.Delete(entries[1].id, entries[1].takenAt);
  EXPECT_FALSE(outcome.found);
  EXPECT_EQ(outcome.message, L"no layout is named \"Work\"");
}

TEST_F(EditTest, RenameFollowsTheNameRuleAndReplacesOnlyAsSaveDoes) {
  struct Case {
    const char* name;
    std::wstring from;
    std::int64_t seen;
    std::wstring to;
    Replace replace;
    std::int64_t seenTarget;
    bool renamed;
    std::wstring message;
  };
  const std::wstring setupName = L"1 monitor, 1920 \u00D7 1080";
  const Case cases[] = {
      {"a new name", L"Work", 300, L"Home", Replace::NewOnly, 0, true,
       L"Layout \"Work\" renamed \"Home\""},
      {"a name past U+FFFF counted as the name box counts it",
       L"Work",
       300,
       std::wstring(63, L'x') + L"\xD83D\xDE00",
       Replace::NewOnly,
       0,
       true,
       {}},
      {"too long", L"Work", 300, std::wstring(65, L'x'), Replace::NewOnly, 0, false,
       L"a layout's name can be at most 64 characters long; this one has 65"},
      {"a control character", L"Work", 300, L"a\tb", Replace::NewOnly, 0, false,
       L"a layout's name cannot hold a control character"},
      {"a name that is taken, not to be replaced", L"Work", 300, setupName, Replace::NewOnly, 0,
       false, L"a layout named \"" + setupName + L"\" exists already"},
      {"a name that is taken, replaced as agreed", L"Work", 300, setupName, Replace::Seen, 400,
       true, L"Layout \"Work\" renamed \"" + setupName + L"\""},
      {"a name whose layout was saved again since the question", L"Work", 300, setupName,
       Replace::Seen, 399, false,
       L"a layout named \"" + setupName + L"\" was saved again meanwhile; nothing was renamed"},
      {"the layout saved again since it was listed", L"Work", 299, L"Home", Replace::NewOnly, 0,
       false, L"the layout \"Work\" was saved again meanwhile; nothing was renamed"},
      {"no such layout", L"Gone", 300, L"Home", Replace::NewOnly, 0, false,
       L"no layout is named \"Gone\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = files.files.at(kPath);
    LayoutBook book = Book();
    const RenameOutcome outcome = book.Rename(c.from, c.seen, c.to, c.replace, c.seenTarget);
    EXPECT_EQ(outcome.renamed, c.renamed);
    if (!c.message.empty()) {
      EXPECT_EQ(outcome.message, c.message) << Narrow(outcome.message);
    }
    const std::vector<LayoutEntry> entries = book.Entries();
    if (!c.renamed) {
      EXPECT_EQ(files.files.at(kPath), before);  // nothing written
      continue;
    }
    // The layout keeps its place, time and windows under the new name; a layout it replaced
    // is gone, and the automatic layouts are as they were.
    const auto renamed = std::find_if(entries.begin(), entries.end(),
                                      [&](const LayoutEntry& e) { return e.name == c.to; });
    ASSERT_NE(renamed, entries.end());
    EXPECT_EQ(renamed->takenAt, 300);
    EXPECT_EQ(renamed->description, L"2 monitors, 3840 \u00D7 1080");
    EXPECT_FALSE(book.Exists(c.from));
    EXPECT_EQ(entries.size(), c.replace == Replace::Seen ? 4u : 5u);
    files.files[kPath] = before;
  }
}

// vantrelctl's delete never takes a saved layout for an automatic one, nor the other way round:
// NAME is a saved layout's name, and --automatic names the automatic layouts' set-up as
// layout list shows it.
TEST_F(EditTest, CtlDeletesSavedLayoutsByNameAndAutomaticOnesBySetup) {
  PerRefreshOwnerNames owners{windows, processes};
  ctl::Services services{
      .windows = windows,
      .owners = owners,
      .compare = [](std::wstring_view a, std::wstring_view b) { return a.compare(b); },
      .highlight = nullptr,
      .excluded = {},
      .excludedProcesses = {},
      .files = &files,
      .settingsPath = {},
      .caseMapping = nullptr,
      .processes = &processes,
      .layoutsPath = kPath,
      .now = [] { return std::int64_t{999}; }};
  struct Case {
    std::vector<std::wstring> words;
    int exitCode;
    std::wstring out;
    std::vector<std::wstring> left;
  };
  const std::wstring one = L"1 monitor, 1920 \u00D7 1080";
  const Case cases[] = {
      {{L"layout", L"delete", L"--automatic", L"3 monitors, 5760 x 1080"},
       ctl::kExitNoMatch,
       {},
       {one, L"Work", L"auto:" + one, L"auto:" + one, L"auto:2 monitors, 3840 \u00D7 1080"}},
      {{L"layout", L"delete", L"--automatic", L"1 monitor, 1920 x 1080"},
       ctl::kExitDone,
       L"2 automatic layouts of \"" + one + L"\" deleted\r\n",
       {one, L"Work", L"auto:2 monitors, 3840 \u00D7 1080"}},
      {{L"layout", L"delete", one},
       ctl::kExitDone,
       L"Layout \"" + one + L"\" deleted\r\n",
       {L"Work", L"auto:2 monitors, 3840 \u00D7 1080"}},
      {{L"layout", L"delete", L"2 monitors, 3840 \u00D7 1080"},
       ctl::kExitNoMatch,
       {},
       {L"Work", L"auto:2 monitors, 3840 \u00D7 1080"}},
      {{L"layout", L"delete", L"--automatic", L"Work"},
       ctl::kExitNoMatch,
       {},
       {L"Work", L"auto:2 monitors, 3840 \u00D7 1080"}},
      {{L"layout", L"delete", L"2 monitors, 3840 X 1080", L"--automatic"},
       ctl::kExitDone,
       L"Automatic layout of \"2 monitors, 3840 \u00D7 1080\" deleted\r\n",
       {L"Work"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.words.back()));
    const ctl::Outcome outcome = ctl::RunWords(c.words, services);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << Narrow(outcome.err);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(Listed(), c.left);
  }
  // A set-up given without --automatic says how to reach the automatic layout.
  files.files[kPath] = SerialiseLayoutFile({Stored({}, 100, true, kTwo)});
  const ctl::Outcome hint =
      ctl::RunWords({L"layout", L"delete", L"2 monitors, 3840 \u00D7 1080"}, services);
  EXPECT_EQ(hint.exitCode, ctl::kExitNoMatch);
  EXPECT_NE(hint.err.find(L"is deleted with --automatic"), std::wstring::npos) << Narrow(hint.err);
}

TEST(ParseLayoutDelete, TakesAutomaticOnlyForDelete) {
  struct Case {
    std::vector<std::wstring> words;
    bool taken;
    bool automatic;
  };
  const Case cases[] = {
      {{L"layout", L"delete", L"--automatic", L"1 monitor, 1920 x 1080"}, true, true},
      {{L"layout", L"delete", L"1 monitor, 1920 x 1080", L"--automatic"}, true, true},
      {{L"layout", L"delete", L"Work"}, true, false},
      {{L"layout", L"delete", L"--automatic"}, false, false},
      {{L"layout", L"restore", L"--automatic", L"Work"}, false, false},
      {{L"layout", L"save", L"--automatic", L"Work"}, false, false},
  };
  for (const Case& c : cases) {
    const ctl::Parsed parsed = ctl::ParseArguments(c.words);
    ASSERT_EQ(parsed.request.has_value(), c.taken) << Narrow(c.words[1]);
    if (c.taken) {
      EXPECT_EQ(parsed.request->automatic, c.automatic);
    }
  }
}

}  // namespace
}  // namespace vantrel::layouts
