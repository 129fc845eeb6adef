/*
 * Checks the layout commands of the command line in two stages: words parsed into a request, then
 * words run through to an outcome whose exit code, output and error text are compared. The run
 * tests share a fixture with one window of one process and a layouts file held in a fake store, so
 * what one command saves is there for the next command of the same test. Googletest builds the
 * fixture anew for each test, so the order of commands matters within a test but not between
 * tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctl/ctl_arguments.h"
#include "ctl/ctl_run.h"
#include "fakes/fake_process_table.h"
#include "fakes/fake_text_file_store.h"
#include "fakes/fake_window_manager.h"
#include "inventory/myprocessunit.h"

namespace vantrel::ctl {
namespace {

using vantrel::testing::FakeProcessTable;
using vantrel::testing::FakeTextFileStore;
using vantrel::testing::FakeWindowManager;

// Used for failure messages alone, never for a compared value, as it loses text: each code unit
// from 0x80 up becomes '?', so "1920 × 1080" prints as "1920 ? 1080".
std::string Narrow(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text)
    out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

TEST(ParseLayoutArguments, ReadsEachVerbAndRefusesWhatDoesNotFit) {
  // The defaults describe a plain "layout list", so a row names only what differs from it. In a
  // refused row they are not looked at.
  struct Case {
    std::vector<std::wstring> words;
    bool taken;
    LayoutVerb verb = LayoutVerb::List;
    std::wstring name = {};
    bool dryRun = false;
    ListFormat format = ListFormat::Text;
  };
  // The near misses matter most here: "-1" is a name although it starts with a dash, --dry-run may
  // stand on either side of the name but goes with restore and not with delete, and a name of 65
  // characters is refused.
  const Case cases[] = {
      {{L"layout", L"list"}, true},
      {{L"layout", L"list", L"--format", L"csv"},
       true,
       LayoutVerb::List,
       L"",
       false,
       ListFormat::Csv},
      {{L"layout", L"save", L"Work"}, true, LayoutVerb::Save, L"Work"},
      {{L"layout", L"save", L"-1"}, true, LayoutVerb::Save, L"-1"},
      {{L"layout", L"restore", L"Work", L"--dry-run"}, true, LayoutVerb::Restore, L"Work", true},
      {{L"layout", L"restore", L"--dry-run", L"Work"}, true, LayoutVerb::Restore, L"Work", true},
      {{L"layout", L"delete", L"Two words"}, true, LayoutVerb::Delete, L"Two words"},
      {{L"layout"}, false},
      {{L"layout", L"move", L"Work"}, false},
      {{L"layout", L"save"}, false},
      {{L"layout", L"save", L"a", L"b"}, false},
      {{L"layout", L"save", std::wstring(65, L'x')}, false},
      {{L"layout", L"save", L""}, false},
      {{L"layout", L"delete", L"Work", L"--dry-run"}, false},
      {{L"layout", L"list", L"--format", L"xml"}, false},
      {{L"layout", L"list", L"Work"}, false},
  };
  for (const Case& c : cases) {
    const Parsed parsed = ParseArguments(c.words);
    // Has to be an ASSERT, since the lines below dereference the request. It ends the whole test,
    // so rows after a failing one are not run.
    ASSERT_EQ(parsed.request.has_value(), c.taken) << Narrow(c.words.back());
    if (!c.taken) {
      EXPECT_FALSE(parsed.error.empty());
      continue;
    }
    EXPECT_EQ(parsed.request->command, Command::Layout);
    EXPECT_EQ(parsed.request->layoutVerb, c.verb);
    EXPECT_EQ(parsed.request->layoutName, c.name);
    EXPECT_EQ(parsed.request->dryRun, c.dryRun);
    EXPECT_EQ(parsed.request->format, c.format);
  }
}

class LayoutRunTest : public ::testing::Test {
 protected:
  LayoutRunTest() {
    processes.Add(10, L"ed.exe", L"C:\\ed.exe");
    // The process number ties the window to the entry added above. The rectangle holds edges, so
    // the window is 400 wide and 300 high.
    doc = windows.Add({.title = L"doc", .rect = {10, 10, 410, 310}, .process = 10});
  }
  Outcome Words(std::vector<std::wstring> words) { return RunWords(words, services); }

  FakeWindowManager windows;
  FakeProcessTable processes;
  FakeTextFileStore files;
  // Built from the two fakes above, and used in turn by services below. Members are initialised in
  // the order they are declared, so this order has to stay.
  PerRefreshOwnerNames owners{windows, processes};
  WindowHandle doc = 0;
  const std::wstring path = L"C:\\V\\layouts.json";
  // The clock stands still at 1797523200, which is the 2026-12-17T16:00:00Z expected in the
  // listings.
  Services services{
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
      .layoutsPath = path,
      .now = [] { return std::int64_t{1797523200}; }};
};

TEST_F(LayoutRunTest, ExitCodesFollowWhatHappened) {
  struct Case {
    std::vector<std::wstring> words;
    int exitCode;
  };
  // The rows are one story over one file, not separate cases: Desk is missing, then saved,
  // replaced, restored and at last deleted. Moving a row changes what the later ones should
  // return. The "desk" row runs while "Desk" exists, so it shows that case counts in a name.
  const Case cases[] = {
      {{L"layout", L"list"}, kExitDone},
      {{L"layout", L"restore", L"Desk"}, kExitNoMatch},
      {{L"layout", L"delete", L"Desk"}, kExitNoMatch},
      {{L"layout", L"save", L"Desk"}, kExitDone},
      {{L"layout", L"save", L"Desk"}, kExitDone},  // replaces it
      {{L"layout", L"restore", L"Desk"}, kExitDone},
      {{L"layout", L"restore", L"Desk", L"--dry-run"}, kExitDone},
      {{L"layout", L"restore", L"desk"}, kExitNoMatch},
      {{L"layout", L"save", L"bad\tname"}, kExitBadArguments},
      {{L"layout", L"frobnicate"}, kExitBadArguments},
      {{L"layout", L"delete", L"Desk"}, kExitDone},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Words(c.words);
    EXPECT_EQ(outcome.exitCode, c.exitCode)
        << Narrow(c.words[1]) << " " << Narrow(c.words.back()) << ": " << Narrow(outcome.err);
    // Checked in both directions: a failure has to say something, and a success has to stay
    // silent.
    EXPECT_EQ(outcome.err.empty(), c.exitCode == kExitDone) << Narrow(outcome.err);
  }
}

TEST_F(LayoutRunTest, AFileThatCannotBeWrittenIsExitCode4) {
  files.refused.insert(path);
  const Outcome outcome = Words({L"layout", L"save", L"Desk"});
  EXPECT_EQ(outcome.exitCode, kExitRefused);
  EXPECT_NE(outcome.err.find(L"Cannot create file \"" + path + L"\""), std::wstring::npos)
      << Narrow(outcome.err);
}

TEST_F(LayoutRunTest, ADamagedFileIsReportedAndKeptAsideAtTheNextSave) {
  files.files[path] = "{ not json";
  Outcome outcome = Words({L"layout", L"list"});
  EXPECT_EQ(outcome.exitCode, kExitRefused);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // message begins with the text and leaves its ending free.
  EXPECT_EQ(outcome.err.rfind(L"vantrelctl: Cannot read \"" + path + L"\". It is not JSON text", 0),
            0u)
      << Narrow(outcome.err);
  // Refused rather than no match: a file that cannot be read is told apart from one that lacks the
  // layout.
  EXPECT_EQ(Words({L"layout", L"restore", L"Desk"}).exitCode, kExitRefused);
  // Here success comes with error text, as the user has to learn where the damaged file went.
  outcome = Words({L"layout", L"save", L"Desk"});
  EXPECT_EQ(outcome.exitCode, kExitDone);
  EXPECT_NE(outcome.err.find(L"it was kept as \"" + path + L".bad\""), std::wstring::npos);
  EXPECT_EQ(files.files.at(path + L".bad"), "{ not json");
}

TEST_F(LayoutRunTest, ListsNamesSetupsAndWindowCountsInEachFormat) {
  // The comma and the quotes in the name force each format to show its escaping: text leaves them
  // alone, CSV encloses the field and doubles the quotes, JSON puts a backslash before them.
  ASSERT_EQ(Words({L"layout", L"save", L"Desk, \"home\""}).exitCode, kExitDone);
  struct Case {
    std::wstring format;
    std::wstring text;
  };
  const Case cases[] = {
      {L"text",
       L"Desk, \"home\"\t1 monitor, 1920 \u00D7 1080\t1 windows\t2026-12-17T16:00:00Z\r\n"},
      {L"csv",
       L"name,automatic,setup,windows,saved\r\n\"Desk, \"\"home\"\"\",no,\"1 monitor, 1920 \u00D7 "
       L"1080\",1,2026-12-17T16:00:00Z\r\n"},
      {L"json",
       L"[\r\n  {\"name\": \"Desk, \\\"home\\\"\", \"automatic\": false, \"setup\": \"1 monitor, "
       L"1920 \\u00d7 1080\", \"windows\": 1, \"saved\": \"2026-12-17T16:00:00Z\"}\r\n]\r\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Words({L"layout", L"list", L"--format", c.format});
    EXPECT_EQ(outcome.out, c.text) << Narrow(c.format) << "\n" << Narrow(outcome.out);
  }
}

TEST_F(LayoutRunTest, RestorePutsBackAndTheDryRunMovesNothing) {
  ASSERT_EQ(Words({L"layout", L"save", L"Desk"}).exitCode, kExitDone);
  windows.SetPos(doc, ZOrder::Top, 900, 500, 400, 300, swp::kNoZOrder);
  // Drops what was recorded so far, so that the emptiness check below speaks of the dry run alone.
  windows.calls.clear();
  Outcome outcome = Words({L"layout", L"restore", L"Desk", L"--dry-run"});
  EXPECT_NE(outcome.out.find(L"would put back " + std::to_wstring(doc)), std::wstring::npos)
      << Narrow(outcome.out);
  EXPECT_TRUE(windows.calls.empty());
  outcome = Words({L"layout", L"restore", L"Desk"});
  EXPECT_EQ(outcome.out, L"Layout \"Desk\": 1 windows put back, 0 not found\r\n");
  EXPECT_EQ(windows.Window(doc).rect, (Rect{10, 10, 410, 310}));
}

// A window restored onto a monitor of another DPI is placed again once it has taken that DPI,
// before the command ends: vantrelctl looks again a pause apart while windows wait for it.
TEST_F(LayoutRunTest, AWindowRestoredOntoAnotherDpiIsPlacedAgainBeforeTheCommandEnds) {
  windows.monitors = {MonitorArea{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                      MonitorArea{{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, false}};
  windows.monitorDpis = {96, 144};
  // Starts at 2000, right of the border at 1920, so it lies wholly on the second monitor, the one
  // at 144 DPI.
  const Rect saved{2000, 100, 2600, 550};
  windows.SetPos(doc, ZOrder::Top, saved.left, saved.top, saved.Width(), saved.Height(),
                 swp::kNoZOrder);
  // Set by hand, as the window does not scale with DPI yet; the layout is thus saved with the
  // window at 144.
  windows.Window(doc).dpi = 144;
  ASSERT_EQ(Words({L"layout", L"save", L"Desk"}).exitCode, kExitDone);
  // Back on the first monitor, where it took 96 DPI and shrank for it.
  windows.Window(doc).scalesWithDpi = true;
  windows.SetPos(doc, ZOrder::Top, 10, 10, 0, 0, swp::kNoZOrder | swp::kNoSize);
  ASSERT_EQ(windows.Window(doc).dpi, 96u);
  // Only now, after the move back: set earlier, it would hold up the change to 96 that the line
  // above relies on.
  windows.dpiChangesWait = true;
  int pauses = 0;
  // The waiting DPI change is delivered nowhere else, so the window can reach 144 only if the
  // command pauses while it runs.
  services.pause = [&](int) {
    ++pauses;
    windows.DeliverDpiChanges();
  };
  EXPECT_EQ(Words({L"layout", L"restore", L"Desk"}).exitCode, kExitDone);
  // The exact rectangle proves the second placing: a window merely scaled from 96 to 144 would
  // have grown by half from the size it was given.
  EXPECT_EQ(windows.Window(doc).rect, saved);
  EXPECT_EQ(windows.Window(doc).dpi, 144u);
  // A lower bound, so the command is free to look again more often.
  EXPECT_GE(pauses, 1);
}

}  // namespace
}  // namespace vantrel::ctl
