/*
 * Checks a command-line tool from its words to its exit code, with fakes in place of the desktop,
 * the files, the process table and the output streams. ParseArguments turns words into a Request
 * or a one-line error; RunWords acts through the interfaces in Services and returns an Outcome of
 * exit code, output and error text; Deliver writes that Outcome to two streams and may replace the
 * code. The fakes keep their state between the runs of one test, so recorded calls and stored
 * files are cleared wherever a later check would otherwise see those of an earlier run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ctl/ctl_arguments.h"
#include "ctl/ctl_run.h"
#include "fakes/fake_case_mapping.h"
#include "fakes/fake_process_table.h"
#include "fakes/fake_text_file_store.h"
#include "fakes/fake_window_manager.h"
#include "inventory/list_format.h"

namespace vantrel::ctl {
namespace {

using vantrel::testing::FakeCall;
using vantrel::testing::FakeCaseMapping;
using vantrel::testing::FakeProcessTable;
using vantrel::testing::FakeTextFileStore;
using vantrel::testing::FakeWindowManager;

// The limit is the 32-bit range: 4294967295 is 0xFFFFFFFF and is taken, 4294967296 is one more and
// is refused rather than wrapped to 0. The whole text must be a number, so a sign, a leading space
// or trailing letters refuse it. "0" parses to the handle 0, which is not the same as no handle.
TEST(ParseHandle, TakesDecimalAndHexOf32Bits) {
  struct Case {
    std::wstring text;
    std::optional<WindowHandle> handle;
  };
  const Case cases[] = {
      {L"65552", 65552u},           {L"0x10010", 0x10010u},        {L"0XfFfF", 0xFFFFu},
      {L"4294967295", 0xFFFFFFFFu}, {L"4294967296", std::nullopt}, {L"0x100000000", std::nullopt},
      {L"0x", std::nullopt},        {L"", std::nullopt},           {L"12ab", std::nullopt},
      {L"-5", std::nullopt},        {L" 5", std::nullopt},         {L"0", 0u},
  };
  // Copying wide characters one by one into a narrow string is enough for the message, as the
  // texts in this table are plain ASCII.
  for (const Case& c : cases)
    EXPECT_EQ(ParseHandle(c.text), c.handle) << std::string(c.text.begin(), c.text.end());
}

TEST(ParseArguments, ReadsEveryCommandAndItsOptions) {
  // Uses EXPECT, since the ASSERT macros return without a value and cannot stand in a lambda that
  // returns a Request. After a failed parse, value_or hands back a default Request, so the checks
  // that follow still run instead of reading an empty optional.
  auto parse = [](std::vector<std::wstring> words) {
    const Parsed parsed = ParseArguments(words);
    EXPECT_TRUE(parsed.request) << std::string(parsed.error.begin(), parsed.error.end());
    return parsed.request.value_or(Request{});
  };
  Request list = parse({L"list"});
  EXPECT_EQ(list.command, Command::List);
  EXPECT_EQ(list.listMode, kListOnlyVisible);
  EXPECT_EQ(list.format, ListFormat::Text);

  // "Note pad" is one word here: the splitting of the command line comes before ParseArguments, so
  // a space inside a word is part of the filter.
  list = parse({L"list", L"--hidden", L"--filter", L"Note pad", L"--format", L"json"});
  EXPECT_EQ(list.listMode, kListOnlyHidden);
  EXPECT_EQ(list.filter, L"Note pad");
  EXPECT_EQ(list.format, ListFormat::Json);
  EXPECT_EQ(parse({L"list", L"--all"}).listMode, kListAll);
  // A filter alone does not ask for the best matches first; the flag has to be given as well.
  EXPECT_FALSE(list.bestFirst);
  EXPECT_TRUE(parse({L"list", L"--filter", L"pla", L"--best-first"}).bestFirst);

  // --output: the file's extension chooses the format unless --format is given.
  struct OutputCase {
    std::vector<std::wstring> words;
    std::wstring path;
    ListFormat format;
  };
  // The extension is compared without regard to case (W.JSON gives Json), and a name with no
  // extension gives Text. --format wins on either side of --output: in the last row csv is read
  // first and w.txt must not turn it back to Text, so the parser has to know that a format was
  // asked for, not just which one is set.
  const OutputCase outputs[] = {
      {{L"list", L"--output", L"w.csv"}, L"w.csv", ListFormat::Csv},
      {{L"list", L"--output", L"C:\\out\\W.JSON"}, L"C:\\out\\W.JSON", ListFormat::Json},
      {{L"list", L"--output", L"w.txt"}, L"w.txt", ListFormat::Text},
      {{L"list", L"--output", L"windows"}, L"windows", ListFormat::Text},
      {{L"list", L"--output", L"w.csv", L"--format", L"json"}, L"w.csv", ListFormat::Json},
      {{L"list", L"--format", L"csv", L"--output", L"w.txt"}, L"w.txt", ListFormat::Csv},
  };
  for (const OutputCase& c : outputs) {
    const Request request = parse(c.words);
    EXPECT_EQ(request.outputPath, c.path);
    EXPECT_EQ(request.format, c.format) << std::string(c.path.begin(), c.path.end());
  }
  EXPECT_EQ(parse({L"list"}).outputPath, L"");

  const Request hide = parse({L"hide", L"--title", L"Editor", L"--all-matches"});
  EXPECT_EQ(hide.command, Command::Hide);
  EXPECT_EQ(hide.title, L"Editor");
  EXPECT_TRUE(hide.allMatches);

  const Request close = parse({L"close", L"0x1f"});
  EXPECT_EQ(close.command, Command::Close);
  EXPECT_EQ(close.handle, 0x1Fu);
  EXPECT_EQ(parse({L"center", L"12"}).command, Command::Center);
  EXPECT_EQ(parse({L"highlight", L"12"}).command, Command::Highlight);
  EXPECT_EQ(parse({L"show", L"12"}).command, Command::Show);
  EXPECT_TRUE(parse({L"rescue", L"--dry-run"}).dryRun);
  EXPECT_EQ(parse({L"--version"}).command, Command::Version);
  EXPECT_EQ(parse({L"--help"}).command, Command::Help);
  // --help after a command replaces that command, so nothing is listed.
  EXPECT_EQ(parse({L"list", L"--help"}).command, Command::Help);
}

TEST(ParseArguments, RefusesBadWordsWithAOneLineReason) {
  struct Case {
    std::vector<std::wstring> words;
    std::wstring reasonHolds;
  };
  // Far longer than the 160 characters allowed below for a reason, so the error has to give the
  // word's length instead of quoting it.
  const std::wstring longWord(30000, L'x');
  // Each row pairs refused words with a part of the reason, which leaves the rest of the wording
  // free. Options belong to commands: --output is known to list but unknown to close, and
  // --dry-run is refused by list. A TARGET is either one handle or one --title, so giving both, or
  // two handles, is refused. 99999999999 is made of digits only but lies above 4294967295.
  const Case cases[] = {
      {{}, L"no command"},
      {{L"lsit"}, L"unknown command \"lsit\""},
      {{L"list", L"--colour"}, L"unknown option \"--colour\""},
      {{L"list", L"--format"}, L"--format needs"},
      {{L"list", L"--format", L"xml"}, L"unknown format \"xml\""},
      {{L"list", L"--filter"}, L"--filter needs a text"},
      {{L"list", L"--output"}, L"--output needs a file name"},
      {{L"list", L"--output", L""}, L"--output needs a file name"},
      {{L"list", L"--output", L"a.csv", L"--output", L"b.csv"}, L"--output is given twice"},
      {{L"close", L"12", L"--output", L"a.csv"}, L"unknown option \"--output\""},
      {{L"list", L"--all", L"--hidden"}, L"only one of"},
      {{L"list", L"--filter", L"a\tb"}, L"control character"},
      {{L"list", L"--filter", std::wstring(L"a\x1b[2J")}, L"control character"},
      {{L"list", L"--dry-run"}, L"unknown option"},
      {{L"hide"}, L"needs a TARGET"},
      {{L"hide", L"--all-matches"}, L"needs a TARGET"},
      {{L"show", L"--title"}, L"--title needs a text"},
      {{L"show", L"--title", L""}, L"not empty"},
      {{L"show", L"12", L"--title", L"x"}, L"one TARGET"},
      {{L"show", L"12", L"13"}, L"one TARGET"},
      {{L"close", L"0xZZ"}, L"not a window handle"},
      {{L"close", L"99999999999"}, L"not a window handle"},
      {{L"rescue", L"12"}, L"unknown option"},
      {{L"show", L"--title", longWord}, L"30000 characters long"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = ParseArguments(c.words);
    EXPECT_FALSE(parsed.request);
    EXPECT_NE(parsed.error.find(c.reasonHolds), std::wstring::npos)
        << std::string(parsed.error.begin(), parsed.error.end());
    // The reason must stay on one line even when it quotes a word from the user.
    EXPECT_EQ(parsed.error.find_first_of(L"\r\n"), std::wstring::npos);
    EXPECT_LT(parsed.error.size(), 160u);
  }
}

// Gives every window the same program path, so that no result in the tests using it can depend on
// the owner. The CSV check in ListWritesTheFormatAsked expects this very path.
class NoOwners : public OwnerProcessNames {
 public:
  std::wstring OwnerName(WindowHandle) override { return L"C:\\app.exe"; }
};

// Orders by the value of the code units: negative, zero or positive as in
// std::wstring_view::compare. The order is the same on every machine, whatever its language
// settings, but capitals sort before small letters.
int Compare(std::wstring_view a, std::wstring_view b) {
  return a.compare(b);
}

// A desktop of four windows and the Services that act on it. GoogleTest builds a new fixture for
// each test, so hiding or removing a window in one test does not reach the next.
class RunTest : public ::testing::Test {
 protected:
  // The titles are chosen for how many windows a word finds when case is ignored: "notes" finds
  // one, "editor" finds two, and "hidden" finds the hidden tool and also the console, whose title
  // repeats the command line.
  RunTest() {
    editor =
        windows.Add({.title = L"Editor - notes.txt", .rect = {10, 10, 410, 310}, .process = 5});
    second = windows.Add({.title = L"Second EDITOR", .rect = {20, 20, 220, 120}, .process = 6});
    hidden = windows.Add({.title = L"Hidden tool", .visible = false, .process = 7});
    console = windows.Add({.title = L"vantrelctl hide --title Hidden", .process = 8});
  }

  Outcome Words(std::vector<std::wstring> words) { return RunWords(words, services); }

  // These members must stay above services: members are initialized in the order they are
  // declared, and services refers to the window manager, the files and the owners.
  FakeWindowManager windows;
  FakeTextFileStore files;
  NoOwners owners;
  std::vector<Rect> highlighted;
  WindowHandle editor = 0, second = 0, hidden = 0, console = 0;
  // The highlight callback only records the rectangle it is given, so a test can compare it with
  // the window's own. It captures this, so services must not outlive the fixture.
  Services services{.windows = windows,
                    .owners = owners,
                    .compare = Compare,
                    .highlight = [this](const Rect& rect) { highlighted.push_back(rect); },
                    .excluded = {},
                    .excludedProcesses = {},
                    .files = &files,
                    .settingsPath = {},
                    .caseMapping = nullptr,
                    .processes = nullptr,
                    .layoutsPath = {},
                    .now = nullptr};
};

TEST_F(RunTest, ExitCodesFollowWhatHappened) {
  // Without this, "hidden" would match both the hidden tool and the console, and that row would
  // give kExitSeveralMatched instead of kExitDone.
  services.excluded = {console};
  struct Case {
    std::vector<std::wstring> words;
    int exitCode;
  };
  // The rows run in order on the same desktop. The editor hidden by the "notes" row is still
  // counted by the later "editor" rows, so a title also finds windows that are not visible. A list
  // whose filter finds nothing is a success, while a command whose TARGET finds nothing gives
  // kExitNoMatch.
  const Case cases[] = {
      {{L"list"}, kExitDone},
      {{L"list", L"--filter", L"nothing like it"}, kExitDone},
      {{L"--version"}, kExitDone},
      {{L"hide", L"--title", L"notes"}, kExitDone},
      {{L"hide", L"--title", L"hidden"}, kExitDone},  // the console's own title is not counted
      {{L"hide", L"--title", L"no such window"}, kExitNoMatch},
      {{L"hide", L"12345"}, kExitNoMatch},  // a handle that is not a window
      {{L"hide", L"--title", L"editor"}, kExitSeveralMatched},
      {{L"hide", L"--title", L"editor", L"--all-matches"}, kExitDone},
      {{L"bogus"}, kExitBadArguments},
      {{L"rescue", L"--dry-run"}, kExitDone},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Words(c.words);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << std::string(outcome.err.begin(), outcome.err.end());
    // Holds in both directions: success prints no error text, and any other code comes with some.
    EXPECT_EQ(outcome.err.empty(), c.exitCode == kExitDone);
  }
}

// The matches must be counted before the first one is acted on. The empty call list proves it:
// closing while still searching would have left a PostClose for the editor.
TEST_F(RunTest, SeveralMatchesNameEveryMatchAndTouchNothing) {
  const Outcome outcome = Words({L"close", L"--title", L"EDITOR"});
  EXPECT_EQ(outcome.exitCode, kExitSeveralMatched);
  // The error gives each match as its decimal handle, two spaces and the title; a decimal handle
  // is a form that ParseHandle accepts, so it can be used as the next TARGET.
  EXPECT_NE(outcome.err.find(std::to_wstring(editor) + L"  Editor - notes.txt"),
            std::wstring::npos);
  EXPECT_NE(outcome.err.find(std::to_wstring(second) + L"  Second EDITOR"), std::wstring::npos);
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(RunTest, CommandsAreTheMainWindowsCommands) {
  EXPECT_EQ(Words({L"hide", std::to_wstring(editor)}).exitCode, kExitDone);
  EXPECT_FALSE(windows.Window(editor).visible);
  EXPECT_EQ(Words({L"show", L"--title", L"notes"}).exitCode, kExitDone);
  EXPECT_TRUE(windows.Window(editor).visible);
  // Showing a window also activates it, and the activation has to be the last call.
  EXPECT_EQ(windows.calls.back(), (FakeCall{"SetActive", editor, {}}));

  windows.calls.clear();
  EXPECT_EQ(Words({L"center", L"--title", L"notes"}).exitCode, kExitDone);
  ASSERT_FALSE(windows.calls.empty());
  // The editor is 400 by 300. At 760, 390 its margins are equal in an area of 1920 by 1080 that
  // starts at 0, 0: 760 + 400 + 760 = 1920 and 390 + 300 + 390 = 1080. The size is passed as 0, 0
  // together with kNoSize, so the window keeps its own.
  EXPECT_EQ(windows.calls[0], (FakeCall{"SetPos", editor, {0, 760, 390, 0, 0, swp::kNoSize}}));

  windows.calls.clear();
  EXPECT_EQ(Words({L"close", L"--title", L"editor", L"--all-matches"}).exitCode, kExitDone);
  // With --all-matches each match gets one PostClose, in the order the windows were added. The
  // fake keeps both windows afterwards, which is why the highlight below still finds the second
  // one.
  EXPECT_EQ(windows.calls,
            (std::vector<FakeCall>{{"PostClose", editor, {}}, {"PostClose", second, {}}}));

  EXPECT_EQ(Words({L"highlight", L"--title", L"second"}).exitCode, kExitDone);
  EXPECT_EQ(highlighted, (std::vector<Rect>{{20, 20, 220, 120}}));
}

// A window that stopped answering is shown by Windows as a ghost of its own: close goes to the
// hung window, as the program's Close Window does; a ghost whose window has gone is itself.
TEST_F(RunTest, CloseOnAGhostReachesTheHungWindow) {
  // The ghost has a process of its own and is tied to the editor only through hungWindow, so the
  // PostClose below can reach the editor only by following that link.
  const WindowHandle ghost = windows.Add({.title = L"Editor - notes.txt (Not Responding)",
                                          .process = 9,
                                          .className = L"Ghost",
                                          .hungWindow = editor});
  EXPECT_EQ(Words({L"close", std::to_wstring(ghost)}).exitCode, kExitDone);
  EXPECT_EQ(windows.calls, (std::vector<FakeCall>{{"PostClose", editor, {}}}));

  windows.calls.clear();
  // The ghost still names the editor as its hung window. The command therefore has to check that
  // this window exists before sending the close there, and fall back to the ghost when it does
  // not.
  windows.Remove(editor);
  EXPECT_EQ(Words({L"close", std::to_wstring(ghost)}).exitCode, kExitDone);
  EXPECT_EQ(windows.calls, (std::vector<FakeCall>{{"PostClose", ghost, {}}}));
}

TEST_F(RunTest, ARefusalGivesExitCode4WithTheSystemsReason) {
  windows.refuseCommands = true;
  windows.refusal = L"Access is denied.";
  const Outcome outcome = Words({L"hide", std::to_wstring(editor)});
  EXPECT_EQ(outcome.exitCode, kExitRefused);
  // The whole text is compared: the action, the handle, the system's reason and the line break.
  EXPECT_EQ(outcome.err, L"the system refused to hide window " + std::to_wstring(editor) +
                             L": Access is denied.\r\n");

  // Rescue acts only on off-screen windows, so one has to be added before there is a move to
  // refuse. With the fixture's windows alone it would have nothing to do.
  windows.Add({.title = L"Far", .rect = {5000, 5000, 5400, 5300}});
  EXPECT_EQ(Words({L"rescue"}).exitCode, kExitRefused);
}

// The order of the runs matters: first with nothing off-screen, then a dry run, then the real
// move. The dry run and the move must print the same line after their first words, which holds
// only if the dry run left the window at 5000, 5000.
TEST_F(RunTest, RescueSaysWhatItMovesOrWouldMove) {
  EXPECT_EQ(Words({L"rescue"}).out, L"No window is off-screen.\r\n");
  const WindowHandle far = windows.Add({.title = L"Far", .rect = {5000, 5000, 5400, 5300}});
  // The size comes from the edges: 5400 - 5000 = 400 and 5300 - 5000 = 300. The new place has
  // equal margins in an area of 1920 by 1040, as 370 + 300 + 370 = 1040; that is 40 less in height
  // than the area used by center.
  const std::wstring line =
      std::to_wstring(far) + L" \"Far\" from 5000, 5000 to 760, 370 (400 x 300)\r\n";
  EXPECT_EQ(Words({L"rescue", L"--dry-run"}).out, L"would move " + line);
  EXPECT_EQ(windows.Window(far).rect.left, 5000);
  EXPECT_EQ(Words({L"rescue"}).out, L"moved " + line);
  EXPECT_EQ(windows.Window(far).rect, (Rect{760, 370, 1160, 670}));
}

// The hidden tool is in the CSV only because of --all, since list takes visible windows by
// default. Its row runs title, process id, program path, visible.
TEST_F(RunTest, ListWritesTheFormatAsked) {
  const Outcome json = Words({L"list", L"--filter", L"notes", L"--format", L"json"});
  EXPECT_EQ(json.exitCode, kExitDone);
  EXPECT_NE(json.out.find(L"\"title\": \"Editor - notes.txt\""), std::wstring::npos);
  const Outcome csv = Words({L"list", L"--all", L"--format", L"csv"});
  EXPECT_NE(csv.out.find(L"Hidden tool,7,C:\\app.exe,false"), std::wstring::npos);
}

TEST_F(RunTest, OutputWritesTheWholeFileOrNothing) {
  struct Case {
    std::vector<std::wstring> words;
    std::wstring path;
    std::string start;  // what the file's bytes begin with
  };
  // CSV and text files start with the UTF-8 byte order mark EF BB BF, while JSON starts directly
  // with its bracket.
  const Case cases[] = {
      {{L"list", L"--output", L"w.csv"}, L"w.csv", "\xEF\xBB\xBFhandle,title,"},
      {{L"list", L"--output", L"w.txt"}, L"w.txt", "\xEF\xBB\xBFHandle  "},
      {{L"list", L"--output", L"w.json"}, L"w.json", "[\r\n  {\"handle\": "},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Words(c.words);
    EXPECT_EQ(outcome.exitCode, kExitDone);
    EXPECT_EQ(outcome.out, L"");  // the list goes to the file alone
    EXPECT_EQ(outcome.err, L"");
    // Has to come before the lookups below and stop the test: indexing with a path that is not
    // there would add an empty entry and hide that the file was never written.
    ASSERT_TRUE(files.files.contains(c.path));
    EXPECT_TRUE(files.files[c.path].starts_with(c.start)) << files.files[c.path];
    EXPECT_NE(files.files[c.path].find("notes.txt"), std::string::npos);
  }

  // Makes the fake store refuse this one path. The run must then report the refusal, print nothing
  // on the output in place of the file, and leave no entry behind.
  files.refused.insert(L"locked.csv");
  const Outcome refused = Words({L"list", L"--output", L"locked.csv"});
  EXPECT_EQ(refused.exitCode, kExitRefused);
  EXPECT_EQ(refused.out, L"");
  EXPECT_EQ(refused.err,
            L"vantrelctl: cannot write the file \"locked.csv\": Access is denied.\r\n");
  EXPECT_FALSE(files.files.contains(L"locked.csv"));
}

TEST_F(RunTest, TitleNeverMatchesTheWindowsOfWhereItRunsButAHandleStillActs) {
  // Process 8 is the terminal vantrelctl runs in, its window titled with the command line.
  services.excludedProcesses = {99, 8};
  struct Case {
    std::vector<std::wstring> words;
    int exitCode;
    std::vector<FakeCall> calls;
  };
  // Only the console's title holds "vantrelctl hide", so leaving out its process leaves no match
  // at all. "hidden" is in two titles, yet only the tool is closed. A handle names its window
  // exactly, so the exclusion does not apply to it.
  const Case cases[] = {
      {{L"close", L"--title", L"vantrelctl hide", L"--all-matches"}, kExitNoMatch, {}},
      {{L"close", L"--title", L"hidden", L"--all-matches"}, kExitDone, {{"PostClose", hidden, {}}}},
      {{L"close", std::to_wstring(console)}, kExitDone, {{"PostClose", console, {}}}},
  };
  for (const Case& c : cases) {
    windows.calls.clear();
    const Outcome outcome = Words(c.words);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << std::string(outcome.err.begin(), outcome.err.end());
    EXPECT_EQ(windows.calls, c.calls);
  }
}

// Each window's program by its process, so that a word can be found in the program's name.
class ProgramByProcess : public OwnerProcessNames {
 public:
  // Keeps a reference, so the window manager must outlive this object; the test declares it first.
  explicit ProgramByProcess(const WindowManager& windows) : windows_(windows) {}
  std::wstring OwnerName(WindowHandle window) override {
    // The program depends on the process alone. "scribble" occurs in no title, only in the path
    // for process 2, so a window found by that word was matched through its program.
    switch (windows_.OwnerProcessId(window)) {
      case 1:
        return L"C:\\Mail\\postbox.exe";
      case 2:
        return L"C:\\Tools\\scribble.exe";
      default:
        return L"C:\\Viewer\\viewer.exe";
    }
  }

 private:
  const WindowManager& windows_;
};

// What list needs: the desktop, the owners, and the settings file beside vantrelctl.exe.
Services ListServices(FakeWindowManager& windows, OwnerProcessNames& owners,
                      FakeTextFileStore& files, const CaseMapping* capitals) {
  // The windows, owners and files stay the caller's and must outlive the result. A caller may pass
  // no case mapping, as the best-first test does. The settings path is also the key under which
  // the tests store their file.
  return Services{.windows = windows,
                  .owners = owners,
                  .compare = Compare,
                  .highlight = {},
                  .excluded = {},
                  .excludedProcesses = {},
                  .files = &files,
                  .settingsPath = L"C:\\Vantrel\\options.conf",
                  .caseMapping = capitals,
                  .processes = nullptr,
                  .layoutsPath = {},
                  .now = nullptr};
}

TEST(ListFilter, MatchesWithTheSearchOptionsOfTheSettingsFile) {
  FakeWindowManager windows;
  windows.Add({.title = L"Inbox - Mail", .process = 1});
  windows.Add({.title = L"Notes", .process = 2});
  // "ALPHA" in Greek capitals: only the system's mapping folds it.
  windows.Add({.title = L"\u0391\u039B\u03A6\u0391 report", .process = 3});
  ProgramByProcess owners(windows);
  FakeTextFileStore files;
  FakeCaseMapping capitals;
  Services services = ListServices(windows, owners, files, &capitals);
  const std::wstring greek = L"\u03B1\u03BB\u03C6\u03B1";  // "alpha" in small Greek letters
  struct Case {
    std::optional<std::string> file;  // none: no settings file
    std::wstring filter;
    std::vector<std::wstring> listed;
  };
  // "mail inbox" is not in "Inbox - Mail" as one phrase, but both of its words are. "inbox  notes"
  // finds nothing even in any order, because its words stand in two different titles. "notes
  // scribble" needs both options together: one word is in the title and the other in the program
  // name, and as a single phrase it is in neither.
  const Case cases[] = {
      {std::nullopt, L"mail inbox", {}},
      {"[Search]\r\nWordsAnyOrder=1\r\n", L"mail inbox", {L"Inbox - Mail"}},
      {"[Search]\r\nWordsAnyOrder=0\r\n", L"mail inbox", {}},
      {"[Search]\r\nWordsAnyOrder=1\r\n", L"inbox  notes", {}},  // every word must be found
      {std::nullopt, L"scribble", {}},
      {"[Search]\r\nMatchProgramName=1\r\n", L"scribble", {L"Notes"}},
      {"[Search]\r\nMatchProgramName=1\r\nWordsAnyOrder=1\r\n", L"notes scribble", {L"Notes"}},
      {"[Search]\r\nMatchProgramName=1\r\n", L"notes scribble", {}},  // one word, not found
      {std::nullopt, greek, {}},
      {"[Search]\r\nIgnoreCaseAllAlphabets=1\r\n", greek, {L"\u0391\u039B\u03A6\u0391 report"}},
      // The keys count only in their own section.
      {"[General]\r\nWordsAnyOrder=1\r\n", L"mail inbox", {}},
      {"not a settings file at all", L"mail inbox", {}},
  };
  for (const Case& c : cases) {
    // Drops the settings of the row before; otherwise a row with no file would still be read with
    // them.
    files.files.clear();
    if (c.file)
      files.files[services.settingsPath] = *c.file;
    const Outcome outcome =
        RunWords({L"list", L"--filter", c.filter, L"--format", L"csv"}, services);
    ASSERT_EQ(outcome.exitCode, kExitDone);
    // Collects the titles found in the CSV as a whole field between two commas. They are gathered
    // in the order of the desktop, not of the output, so this test checks which windows are listed
    // and not how they are sorted.
    std::vector<std::wstring> listed;
    for (const WindowHandle handle : windows.EnumerateWindows()) {
      const std::wstring title = windows.WindowTitle(handle);
      if (outcome.out.find(L"," + title + L",") != std::wstring::npos)
        listed.push_back(title);
    }
    EXPECT_EQ(listed, c.listed) << (c.file ? *c.file : "no file") << " / "
                                << std::string(c.filter.begin(), c.filter.end());
  }
  EXPECT_EQ(files.replaceCalls, 0) << "the settings file is only read";
}

// The order of the main list: the best matches first when options.conf says so or --best-first
// asks, the window highest in the z-order first among equals; else alphabetical.
TEST(ListFilter, BestMatchesFirstWhenTheSettingsFileOrTheFlagAsks) {
  // "pla" opens "Plans 2027.docx", stands at the inner capital of "TeamPlanner", opens the third
  // word of "Notes on plans" and lies inside a word in "Explained". The windows are added in an
  // order that is neither of the two expected ones, so neither can come about by chance.
  FakeWindowManager windows;
  windows.Add({.title = L"TeamPlanner.xlsx", .process = 1});
  windows.Add({.title = L"Notes on plans", .process = 1});
  windows.Add({.title = L"Explained \u2013 Mail", .process = 1});
  windows.Add({.title = L"Plans 2027.docx", .process = 1});
  NoOwners owners;
  FakeTextFileStore files;
  Services services = ListServices(windows, owners, files, nullptr);
  const std::vector<std::wstring> alphabetical = {L"Explained \u2013 Mail", L"Notes on plans",
                                                  L"Plans 2027.docx", L"TeamPlanner.xlsx"};
  const std::vector<std::wstring> best = {L"Plans 2027.docx", L"TeamPlanner.xlsx",
                                          L"Notes on plans", L"Explained \u2013 Mail"};
  struct Case {
    std::optional<std::string> file;
    std::vector<std::wstring> words;
    std::vector<std::wstring> expected;
  };
  // "tmpl" is nowhere as one piece, so --best-first alone lists nothing: it sorts and does not
  // widen the match. With LettersInOrder it finds TeamPlanner, which has t, m, p and l in that
  // order; no other title has both a t and an m.
  const Case cases[] = {
      {std::nullopt, {L"list", L"--filter", L"pla"}, alphabetical},
      {"[Search]\r\nBestFirst=1\r\n", {L"list", L"--filter", L"pla"}, best},
      {"[Search]\r\nBestFirst=0\r\n", {L"list", L"--filter", L"pla"}, alphabetical},
      {std::nullopt, {L"list", L"--filter", L"pla", L"--best-first"}, best},
      {std::nullopt, {L"list", L"--filter", L"tmpl", L"--best-first"}, {}},
      {"[Search]\r\nLettersInOrder=1\r\n",
       {L"list", L"--filter", L"tmpl", L"--best-first"},
       {L"TeamPlanner.xlsx"}},
      // No text: the whole list, alphabetical.
      {"[Search]\r\nBestFirst=1\r\n", {L"list"}, alphabetical},
  };
  for (const Case& c : cases) {
    files.files.clear();
    if (c.file)
      files.files[services.settingsPath] = *c.file;
    std::vector<std::wstring> words = c.words;
    words.insert(words.end(), {L"--format", L"csv"});
    const Outcome outcome = RunWords(words, services);
    ASSERT_EQ(outcome.exitCode, kExitDone);
    // Recovers the order of the output: each listed title is stored with its position in the CSV,
    // and sorting the pairs puts the titles in the order of their rows.
    std::vector<std::pair<std::size_t, std::wstring>> found;
    for (const std::wstring& title : alphabetical) {
      const std::size_t at = outcome.out.find(L"," + title + L",");
      if (at != std::wstring::npos)
        found.emplace_back(at, title);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::wstring> listed;
    for (const auto& [at, title] : found)
      listed.push_back(title);
    // The message shows the filter text, the third word of a row, or the first word for the row
    // holding just "list", where index 2 would be out of range.
    EXPECT_EQ(listed, c.expected) << (c.file ? *c.file : "no file") << " / "
                                  << std::string(c.words[c.words.size() > 2 ? 2 : 0].begin(),
                                                 c.words[c.words.size() > 2 ? 2 : 0].end());
  }
}

TEST(ListFilter, ASettingsFileThatCannotBeReadGivesTheDefaultOptions) {
  FakeTextFileStore files;
  const std::wstring path = L"C:\\Vantrel\\options.conf";
  files.files[path] = "[Search]\r\nWordsAnyOrder=1\r\nMatchProgramName=1\r\n";
  // Shows first that this file does change the options; without that, the checks below for the
  // defaults would pass even if the file were never read.
  EXPECT_EQ(StoredSearchOptions(&files, path), (SearchOptions{true, true, false}));
  // The contents stay in the fake, so only the failed read can bring back the defaults.
  files.unreadable[path] = L"Access is denied.";
  EXPECT_EQ(StoredSearchOptions(&files, path), SearchOptions{});
  EXPECT_EQ(StoredSearchOptions(&files, L"C:\\elsewhere\\options.conf"), SearchOptions{});
  EXPECT_EQ(StoredSearchOptions(&files, L""), SearchOptions{});
  EXPECT_EQ(StoredSearchOptions(nullptr, path), SearchOptions{});
  EXPECT_EQ(files.replaceCalls + files.moveCalls, 0);
}

// Each link is a process and its parent. The chain starts with the process itself and stops before
// the shell. Processes 60 and 70 hang off the same tree but are not ancestors of 10, so they must
// not appear.
TEST(ProcessAndAncestors, WalksUpToTheDesktopShellAndNoFurther) {
  // 50 explorer (the desktop shell) > 40 terminal > 30 console host > 20 shell > 10 vantrelctl
  const std::vector<ProcessLink> tree = {
      {50, 4}, {40, 50}, {30, 40}, {20, 30}, {10, 20}, {60, 20}, {70, 50},
  };
  struct Case {
    const char* name;
    // No value stands for a snapshot that could not be taken, which is different from a snapshot
    // lacking the process; both give a chain of just the process itself.
    std::optional<std::vector<ProcessLink>> links;
    // A process absent from this map is one whose start time cannot be read.
    std::map<ProcessId, std::uint64_t> started;
    ProcessId shell;
    std::vector<ProcessId> chain;
  };
  // A parent must not have started after its child: with 20 started at 400 and 30 at 450, 30 is a
  // later process that took over the id, and the chain ends at 20. If either time is missing, the
  // link is kept. With no shell known the walk reaches 50 and ends there, as its parent 4 is not
  // in the snapshot. In the loop, 30 leads back to 10, which is already in the chain, so the walk
  // ends instead of going round forever.
  const Case cases[] = {
      {"up to the shell", tree, {}, 50, {10, 20, 30, 40}},
      {"no shell known", tree, {}, 0, {10, 20, 30, 40, 50}},
      {"start times in order",
       tree,
       {{10, 500}, {20, 400}, {30, 300}, {40, 200}},
       50,
       {10, 20, 30, 40}},
      {"a parent's id taken by a later process",
       tree,
       {{10, 500}, {20, 400}, {30, 450}},
       50,
       {10, 20}},
      {"a start time that cannot be read", tree, {{10, 500}, {30, 300}}, 50, {10, 20, 30, 40}},
      {"a parent that has ended", std::vector<ProcessLink>{{10, 20}, {20, 77}}, {}, 0, {10, 20}},
      {"a loop of reused ids",
       std::vector<ProcessLink>{{10, 20}, {20, 30}, {30, 10}},
       {},
       0,
       {10, 20, 30}},
      {"not in the snapshot", std::vector<ProcessLink>{{20, 30}}, {}, 0, {10}},
      {"no snapshot", std::nullopt, {}, 50, {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProcessTable table;
    table.parents = c.links;
    table.startTimes = c.started;
    EXPECT_EQ(ProcessAndAncestors(table, 10, c.shell), c.chain);
  }
}

// A standard stream that takes at most so much per call, refuses every write once it holds so
// much, and may refuse its flush.
class FakeStream : public OutputStream {
 public:
  bool console = false;
  std::size_t perCall = 1u << 20;
  // The default of 1048576 is far above what these tests write, so a stream has no limit in
  // practice unless a test sets one. It counts characters on a console and bytes elsewhere.
  std::size_t capacity = 1u << 20;
  bool flushFails = false;
  std::wstring reason = L"There is not enough space on the disk.";
  std::wstring text;  // what a console took
  std::string bytes;  // what anything else took

  bool IsConsole() const override { return console; }
  // Returns how much of the piece was taken, which may be less than offered, or no value on
  // failure. The caller has to offer the rest again.
  std::optional<std::size_t> WriteText(std::wstring_view piece) override {
    const std::optional<std::size_t> taken = Take(piece.size(), text.size());
    if (taken)
      text.append(piece.substr(0, *taken));
    return taken;
  }
  std::optional<std::size_t> WriteBytes(std::string_view piece) override {
    const std::optional<std::size_t> taken = Take(piece.size(), bytes.size());
    if (taken)
      bytes.append(piece.substr(0, *taken));
    return taken;
  }
  // Sets the failure anew, so a flush that succeeds wipes out the reason of an earlier failed
  // write. The reason has to be read before any such flush.
  bool Flush() override {
    failed_ = flushFails;
    return !flushFails;
  }
  std::wstring LastFailure() const override { return failed_ ? reason : L""; }

 private:
  // With perCall 4 and capacity 10, a long text goes in as 4, 4 and 2, and the next call fails
  // because 10 is already held. With perCall 0 the result is 0 and no failure is noted, so
  // LastFailure has no reason to give.
  std::optional<std::size_t> Take(std::size_t offered, std::size_t held) {
    if (held >= capacity) {
      failed_ = true;
      return std::nullopt;
    }
    return std::min({offered, perCall, capacity - held});
  }
  bool failed_ = false;
};

TEST(Deliver, OutputThatCannotBeWrittenWholeGivesExitCode4AndTheReason) {
  // A title beyond the first plane and one in Hebrew, so that UTF-8 is longer than UTF-16.
  const std::wstring out =
      L"Handle  Title\r\n65552   Smile \U0001F600 \u05e9\u05dc\u05d5\u05dd\r\n";
  const std::string utf8 = EncodeUtf8(out);
  const std::wstring diskFull =
      L"vantrelctl: cannot write the output: There is not enough space on the disk.\r\n";
  struct Case {
    const char* name;
    bool console;
    std::size_t perCall;
    std::size_t capacity;
    bool flushFails;
    std::wstring reason;
    bool written;  // the whole output arrived and the run's own code stands
  };
  // A take of 3 bytes cannot hold the emoji, which is 4 bytes in UTF-8, so delivery has to carry
  // on from inside a character. In the last row all the bytes arrive and only the flush fails,
  // which must still count as output not written.
  const Case cases[] = {
      {"takes everything", false, 1u << 20, 1u << 20, false, L"", true},
      {"takes a few bytes per call", false, 3, 1u << 20, false, L"", true},
      {"console takes a few characters per call", true, 5, 1u << 20, false, L"", true},
      {"fails at the first byte", false, 1u << 20, 0, false, diskFull, false},
      {"fails midway", false, 1u << 20, 10, false, diskFull, false},
      {"fails after short writes", false, 4, 10, false, diskFull, false},
      {"console fails midway", true, 1u << 20, 10, false, diskFull, false},
      {"flush fails", false, 1u << 20, 1u << 20, true, diskFull, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStream stdOut, stdErr;
    stdOut.console = c.console;
    stdOut.perCall = c.perCall;
    stdOut.capacity = c.capacity;
    stdOut.flushFails = c.flushFails;
    const int exitCode = Deliver(Outcome{kExitDone, out, {}}, stdOut, stdErr);
    EXPECT_EQ(exitCode, c.written ? kExitDone : kExitRefused);
    // The error stream is not a console here, so the message is expected as UTF-8 bytes. Rows that
    // succeed expect nothing on it.
    EXPECT_EQ(stdErr.bytes, EncodeUtf8(c.reason));
    // After a failure part of the output may already be in the stream, so its contents are
    // compared only for the rows that succeed.
    if (c.written) {
      EXPECT_EQ(stdOut.text, c.console ? out : L"");
      EXPECT_EQ(stdOut.bytes, c.console ? "" : utf8);
    }
  }
}

// A stream that takes 0 without failing must end the delivery, since simply offering the rest
// again would never finish. The run's own message comes first on the error stream, followed by the
// one about the output.
TEST(Deliver, KeepsTheRunsOwnMessageAndCodeAndNamesAStreamThatTookNothing) {
  FakeStream stdOut, stdErr;
  stdOut.perCall = 0;  // takes nothing, and says no reason
  const Outcome outcome{kExitRefused, L"moved 1\r\n", L"the system refused to move window 2\r\n"};
  EXPECT_EQ(Deliver(outcome, stdOut, stdErr), kExitRefused);
  EXPECT_EQ(stdErr.bytes,
            "the system refused to move window 2\r\n"
            "vantrelctl: cannot write the output: the system took no more of it\r\n");

  // A run with nothing to print succeeds on a closed output; a failed standard error cannot be
  // told and leaves the code.
  FakeStream closed, refusingErr;
  // With capacity 0 even an empty piece is refused, so an empty output must not lead to a write
  // whose failure would change the code to kExitRefused.
  closed.capacity = 0;
  refusingErr.capacity = 0;
  EXPECT_EQ(
      Deliver(Outcome{kExitNoMatch, L"", L"no window has the handle 1\r\n"}, closed, refusingErr),
      kExitNoMatch);
}

}  // namespace
}  // namespace vantrel::ctl
