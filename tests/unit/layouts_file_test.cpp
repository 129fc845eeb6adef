/*
 * Checks how layouts are described, named, written as JSON and kept in one file. The first tests
 * work on plain values: the key and description of a monitor set-up, the rule for names, and the
 * JSON writer and reader, which must undo each other and refuse a bad text with a precise reason.
 * The BookTest cases then run a LayoutBook over fake windows, processes and files owned by the
 * fixture, so books made in one test share the same file and clock. The book's beforeWrite hook
 * lets a test change the file between the book's read and its write, which is how competing
 * writers are played without threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_process_table.h"
#include "fakes/fake_text_file_store.h"
#include "fakes/fake_window_manager.h"
#include "layouts/layout.h"
#include "layouts/layout_book.h"
#include "layouts/layout_file.h"
#include "layouts/layout_json.h"

namespace vantrel::layouts {
namespace {

using vantrel::testing::FakeProcessTable;
using vantrel::testing::FakeTextFileStore;
using vantrel::testing::FakeWindowManager;

// Used for failure messages only; the expectations compare the wide text itself. It gives one '?'
// per unit, so a surrogate pair shows as two.
std::string Narrow(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text)
    out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

const std::wstring kPath = L"C:\\Vantrel\\layouts.json";
// U+1F600 as UTF-16, as the program's texts hold it on every system.
const std::wstring kPair = L"\xD83D\xDE00";
// Where the tests expect a damaged layouts file to be kept: the same path with .bad added.
const std::wstring kAside = L"C:\\Vantrel\\layouts.json.bad";

// A layout whose values sit at awkward edges, so that a round trip would show a field that is
// narrowed, read as signed or passed through a double. The monitors are filled in before the
// window, because the window copies the second of them.
Layout Sample(std::wstring name, std::int64_t takenAt) {
  Layout layout;
  layout.name = std::move(name);
  layout.takenAt = takenAt;
  layout.monitors = {{L"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, true},
                     {L"\\\\.\\DISPLAY2", {1920, -200, 3840, 880}, false}};
  SavedWindow window;
  window.program = L"C:\\Programme\\\u00C9diteur\\ed.exe";
  window.className = L"Ed";
  // A title with a character past U+FFFF (a surrogate pair) and a quote and a backslash.
  window.title = kPair + L" r\u00E9sum\u00E9 \"draft\" \\ \u65E5\u672C";
  window.placement = {ShowState::Maximized, {-5, 7, 1205, 907}};
  window.monitor = layout.monitors[1];
  window.dpi = 144;
  window.zOrder = 3;
  // The largest handle the reader takes; 4294967296, one more, is refused as out of range in the
  // test of reasons below.
  window.handle = 0xFFFFFFFFu;
  window.processId = 4242;
  // The largest unsigned 64-bit number. A double holds only 53 bits of precision, so reading it
  // through one would not give the same value back.
  window.processStarted = 0xFFFFFFFFFFFFFFFFull;
  layout.windows = {window};
  return layout;
}

// The key rests on each monitor's rectangle and on which one is primary, not on device names or
// list order, so a set-up is still recognised after its screens are renumbered.
TEST(SetupKey, IsTheSameForTheSameMonitorsInAnyOrderWhateverTheirNames) {
  const SavedMonitor a{L"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, true};
  const SavedMonitor b{L"\\\\.\\DISPLAY2", {1920, 0, 3840, 1080}, false};
  const SavedMonitor aRenumbered{L"\\\\.\\DISPLAY7", {0, 0, 1920, 1080}, true};
  // Takes the device name that the other monitor had, so a key that matched monitors by name would
  // pair the wrong ones.
  const SavedMonitor bRenumbered{L"\\\\.\\DISPLAY1", {1920, 0, 3840, 1080}, false};
  EXPECT_EQ(SetupKey({a, b}), SetupKey({bRenumbered, aRenumbered}));
  // Same size as b but to the left of the first monitor: position alone must change the key.
  const SavedMonitor bMoved{L"\\\\.\\DISPLAY2", {-1920, 0, 0, 1080}, false};
  const SavedMonitor bPrimary{L"\\\\.\\DISPLAY2", {1920, 0, 3840, 1080}, true};
  EXPECT_EQ(SetupKey({a, b}), SetupKey({b, a}));
  EXPECT_NE(SetupKey({a, b}), SetupKey({a}));
  EXPECT_NE(SetupKey({a, b}), SetupKey({a, bMoved}));
  EXPECT_NE(SetupKey({a, b}), SetupKey({a, bPrimary}));
}

TEST(SetupDescription, CountsTheMonitorsAndMeasuresTheirUnion) {
  struct Case {
    std::vector<SavedMonitor> monitors;
    std::wstring description;
  };
  // The size is that of the rectangle around the monitors, not a sum of their sizes. In the last
  // case it runs from -1280 to 1920 across and from -300 to 1080 down, which gives 3200 by 1380.
  const Case cases[] = {
      {{{L"A", {0, 0, 1920, 1080}, true}}, L"1 monitor, 1920 \u00D7 1080"},
      {{{L"A", {0, 0, 1920, 1080}, true}, {L"B", {1920, 0, 3840, 1080}, false}},
       L"2 monitors, 3840 \u00D7 1080"},
      {{{L"A", {0, 0, 1920, 1080}, true}, {L"B", {-1280, -300, 0, 724}, false}},
       L"2 monitors, 3200 \u00D7 1380"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SetupDescription(c.monitors), c.description);
}

TEST(NameProblem, TakesOneTo64CharactersWithoutControlCharacters) {
  const std::wstring pair = kPair;  // one character, two UTF-16 units
  struct Case {
    std::wstring name;
    bool taken;
  };
  // The limit counts characters, not UTF-16 units: 64 surrogate pairs are 128 units and still
  // pass, while 65 plain letters do not. Control characters are refused in both ranges, below
  // U+0020 with U+007F, and from U+0080 on, as with U+0085.
  const Case cases[] = {
      {L"Work", true},
      {L"x", true},
      {std::wstring(64, L'a'), true},
      {std::wstring(65, L'a'), false},
      {[&] {
         std::wstring s;
         for (int i = 0; i < 64; ++i)
           s += pair;
         return s;
       }(),
       true},
      {L"", false},
      {L"tab\there", false},
      {L"line\nbreak", false},
      {L"del\x7F", false},
      {L"c1\x85", false},
      {L"2 monitors, 3840 \u00D7 1080", true},
  };
  // NameProblem returns a text only when it objects, so an empty result means the name is taken.
  for (const Case& c : cases)
    EXPECT_EQ(!NameProblem(c.name).has_value(), c.taken) << Narrow(c.name);
  EXPECT_EQ(NameProblem(std::wstring(65, L'a')).value(),
            L"a layout's name can be at most 64 characters long; this one has 65");
}

// Compares whole layouts after writing and reading, including a time before zero, an automatic
// layout with two windows in different states, and a layout with no monitors or windows at all.
TEST(LayoutJson, RoundTripsEveryFieldAndKeepsTheTextUtf8) {
  Layout automatic = Sample(L"2 monitors, 3840 \u00D7 1080", -5);
  automatic.automatic = true;
  automatic.windows.push_back(automatic.windows.front());
  automatic.windows.back().placement.state = ShowState::Minimized;
  const std::vector<Layout> layouts = {Sample(L"\u65E5\u672C " + kPair, 1797523200), automatic,
                                       Layout{L"empty", 0, false, {}, {}}};
  const std::string text = SerialiseLayoutFile(layouts);
  // UTF-8 as it is: U+1F600 is F0 9F 98 80, not an escape.
  EXPECT_NE(text.find("\xF0\x9F\x98\x80"), std::string::npos);
  EXPECT_EQ(text.find("\\ud83d"), std::string::npos);
  const ParsedFile parsed = ParseLayoutFile(text);
  // Stops the test here on failure, since the next line dereferences the layouts.
  ASSERT_TRUE(parsed.layouts) << Narrow(parsed.reason);
  EXPECT_EQ(*parsed.layouts, layouts);
}

TEST(LayoutJson, TellsWhyAFileIsNotALayoutsFile) {
  struct Case {
    std::string text;
    std::wstring reason;
  };
  // One complete window. The cases below each spoil a single part of it, so the reason they get
  // can only come from that part.
  const std::string window =
      R"({"program":"p","class":"c","title":"t","state":"normal","normal":{"left":0,"top":0,)"
      R"("right":1,"bottom":1},"monitor":{"device":"d","left":0,"top":0,"right":1,"bottom":1,)"
      R"("primary":true},"dpi":96,"zOrder":0,"handle":1,"processId":2,"processStarted":3})";
  auto file = [](const std::string& windowText) {
    return R"({"version":1,"layouts":[{"name":"n","takenAt":1,"automatic":false,)"
           R"("setup":{"monitors":[]},"windows":[)" +
           windowText + "]}]}";
  };
  // Changes the first match only, so for "left" it is the one in the "normal" rectangle, not the
  // monitor's. The text sought must occur in the window: otherwise find gives npos and replace
  // throws.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = window;
    text.replace(text.find(from), from.size(), to);
    return file(text);
  };
  // Reasons count layouts and windows from 1. The numbers lie just past their ranges: -2147483649
  // is one below the least 32-bit integer, and 18446744073709551615 fits 64 bits unsigned but not
  // the signed takenAt. The last case holds a UTF-8 lead byte without its continuation byte, which
  // spoils the text as a whole although "title" means nothing at that level.
  const Case cases[] = {
      {"", L"It is not JSON text"},
      {"{\"version\":1,\"layouts\":[", L"It is not JSON text"},
      {"[1,2,3]", L"It is not a layouts file (no \"version\")"},
      {"{\"layouts\":[]}", L"It is not a layouts file (no \"version\")"},
      {"{\"version\":2,\"layouts\":[]}",
       L"It is not a layouts file of this version (\"version\" is not 1)"},
      {"{\"version\":\"1\",\"layouts\":[]}",
       L"It is not a layouts file of this version (\"version\" is not 1)"},
      {"{\"version\":1}", L"The file has no \"layouts\""},
      {"{\"version\":1,\"layouts\":{}}", L"The file: \"layouts\" is not a list"},
      {"{\"version\":1,\"layouts\":[7]}", L"Layout 1 is not an object"},
      {replaced("\"state\":\"normal\"", "\"state\":\"tiny\""),
       L"Layout 1 window 1: \"state\" is not normal, minimized or maximized"},
      {replaced("\"dpi\":96", "\"dpi\":96.5"), L"Layout 1 window 1: \"dpi\" is not a whole number"},
      {replaced("\"handle\":1", "\"handle\":4294967296"),
       L"Layout 1 window 1: \"handle\" is out of range"},
      {"{\"version\":1,\"layouts\":[{\"name\":\"n\",\"takenAt\":18446744073709551615}]}",
       L"Layout 1: \"takenAt\" is out of range"},
      {replaced("\"title\":\"t\",", ""), L"Layout 1 window 1 has no \"title\""},
      {replaced("\"left\":0,\"top\":0,\"right\":1", "\"left\":-2147483649,\"top\":0,\"right\":1"),
       L"Layout 1 window 1: \"left\" is out of range"},
      {"{\"version\":1,\"layouts\":[{\"name\":\"\",\"takenAt\":1}]}",
       L"Layout 1: a layout's name cannot be empty"},
      {"{\"version\":1,\"layouts\":[],\"title\":\"\xC3\x28\"}", L"It is not JSON text"},
  };
  for (const Case& c : cases) {
    const ParsedFile parsed = ParseLayoutFile(c.text);
    EXPECT_FALSE(parsed.layouts) << c.text;
    EXPECT_EQ(parsed.reason, c.reason) << c.text;
  }
  // The window as written above is whole: every refusal comes from the one change.
  EXPECT_TRUE(ParseLayoutFile(file(window)).layouts);
}

// The reader's own JSON rules, each at the edge where a looser reader would differ: a file is
// taken or refused whole, and a value nobody reads is still checked.
TEST(LayoutJson, ReadsJsonStrictly) {
  const std::string empty = R"({"version":1,"layouts":[]})";
  // Puts the value under a key that has no meaning to the reader, so only the JSON rules can
  // refuse it and not the check of a field.
  auto withExtra = [](const std::string& value) {
    return R"({"version":1,"extra":)" + value + R"(,"layouts":[]})";
  };
  // Inserts the name between the quotes as it is, so a case can supply either raw bytes or a JSON
  // escape.
  auto named = [](const std::string& name) {
    return R"({"version":1,"layouts":[{"name":")" + name +
           R"(","takenAt":0,"automatic":false,"setup":{"monitors":[]},"windows":[]}]})";
  };
  struct Case {
    const char* what;
    std::string text;
    bool taken;
  };
  // A number too large for a double is refused, but one too small is taken, and so is a whole
  // number of 2^64, because the range of an integer matters only for a field that is read. Ten
  // thousand nested lists must not exhaust the stack. The bad UTF-8 cases are '/' written in two
  // bytes, U+D800 encoded directly, and U+110000, the first value past the end of Unicode.
  const Case cases[] = {
      {"a byte-order mark before the text", "\xEF\xBB\xBF" + empty, true},
      {"half a byte-order mark", "\xEF\xBB" + empty, false},
      {"text after the value", empty + " x", false},
      {"white space after the value", empty + " \r\n\t", true},
      {"a number beyond a double", withExtra("1e400"), false},
      {"a number below a double's least", withExtra("1e-400"), true},
      {"a leading zero", withExtra("01"), false},
      {"a fraction without digits", withExtra("1."), false},
      {"a whole number beyond 64 bits", withExtra("18446744073709551616"), true},
      {"nesting ten thousand deep", withExtra(std::string(10000, '[') + std::string(10000, ']')),
       true},
      {"a surrogate pair escaped", named("\\ud83d\\ude00"), true},
      {"half a pair escaped", named("\\ud83d"), false},
      {"the low half alone", named("\\ude00"), false},
      {"an overlong form", named("\xC0\xAF"), false},
      {"a surrogate in UTF-8", named("\xED\xA0\x80"), false},
      {"past U+10FFFF", named("\xF4\x90\x80\x80"), false},
      {"a control character unescaped", named("a\tb"), false},
      {"a name given twice, the last one read", R"({"version":2,"version":1,"layouts":[]})", true},
      {"a comment", "/* */" + empty, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseLayoutFile(c.text).layouts.has_value(), c.taken) << c.what;
  // Being taken is not enough: the two escapes must also join into the pair they stand for.
  const ParsedFile pair = ParseLayoutFile(named("\\ud83d\\ude00"));
  ASSERT_TRUE(pair.layouts);
  EXPECT_EQ(pair.layouts->front().name, kPair);
}

// A book over fake files, windows and processes; the clock is set by hand.
class BookTest : public ::testing::Test {
 protected:
  // Each call gives a separate book over the same fakes, which is how a test gets two programs on
  // one file. The clock reads the member now when asked, so a test can move time after the book is
  // made.
  LayoutBook MakeBook() {
    return LayoutBook(windows, processes, files, kPath, [this] { return now; });
  }
  // Keeps the order in which the book lists its entries, so comparing with this checks recency as
  // well as content.
  std::vector<std::wstring> Names(LayoutBook& book) {
    std::vector<std::wstring> names;
    for (const LayoutEntry& entry : book.Entries())
      names.push_back(entry.name);
    return names;
  }

  FakeWindowManager windows;
  FakeProcessTable processes;
  FakeTextFileStore files;
  std::int64_t now = 1000;
};

TEST_F(BookTest, NamesComeMostRecentFirstAndASaveReplacesOnlyWhenAllowed) {
  windows.Add({.title = L"a window"});
  LayoutBook book = MakeBook();
  EXPECT_TRUE(book.Save(L"One").saved);
  now = 3000;
  EXPECT_TRUE(book.Save(L"Two").saved);
  // Saved last but with an earlier time than "Two", so the list shows that it is ordered by the
  // time taken and not by the order of saving.
  now = 2000;
  EXPECT_TRUE(book.Save(L"Three").saved);
  EXPECT_EQ(Names(book), (std::vector<std::wstring>{L"Two", L"Three", L"One"}));
  EXPECT_TRUE(book.Exists(L"One"));
  // Names are compared with case.
  EXPECT_FALSE(book.Exists(L"one"));

  const SaveOutcome taken = book.Save(L"One");
  EXPECT_FALSE(taken.saved);
  EXPECT_TRUE(taken.conflict);
  EXPECT_EQ(taken.message, L"a layout named \"One\" exists already");

  now = 4000;
  // Seen allows the replacement only if the stored layout still has the time given, here 1000. The
  // new time of 4000 then moves "One" to the front.
  const SaveOutcome replaced = book.Save(L"One", Replace::Seen, book.Find(L"One")->takenAt);
  EXPECT_TRUE(replaced.saved) << Narrow(replaced.message);
  EXPECT_EQ(replaced.message, L"Layout \"One\" saved: 1 windows");
  EXPECT_EQ(Names(book), (std::vector<std::wstring>{L"One", L"Two", L"Three"}));

  const SaveOutcome bad = book.Save(L"");
  EXPECT_TRUE(bad.badName);
  EXPECT_FALSE(bad.saved);

  EXPECT_TRUE(book.Delete(L"Two").deleted);
  const DeleteOutcome missing = book.Delete(L"Two");
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(Names(book), (std::vector<std::wstring>{L"One", L"Three"}));
}

TEST_F(BookTest, ADamagedOrForeignFileIsKeptAsideBeforeTheNextWriteNeverLost) {
  // A text cut short, valid JSON of another shape, and a layouts file of another version: the book
  // must treat them alike, since each may be somebody's data.
  const std::string cases[] = {"{\"version\":1,\"layouts\":[", "[\"someone else's\"]",
                               "{\"version\":9}"};
  for (const std::string& damaged : cases) {
    files.files.clear();
    files.files[kPath] = damaged;
    LayoutBook book = MakeBook();
    EXPECT_TRUE(book.Entries().empty());
    // rfind from position 0 can match only at the start, so this tests the beginning of the
    // message and leaves out the rest, which differs from case to case.
    EXPECT_EQ(book.ReadProblem().rfind(L"Cannot read \"" + kPath + L"\". It is not", 0), 0u)
        << Narrow(book.ReadProblem());
    // Reading, restoring, deleting and a failed save write nothing.
    EXPECT_FALSE(book.Restore({L"x", false}).found);
    EXPECT_FALSE(book.Delete(L"x").deleted);
    // The bad name is refused before the damaged file is moved or replaced.
    EXPECT_TRUE(book.Save(L"").badName);
    EXPECT_EQ(files.files.at(kPath), damaged);
    EXPECT_FALSE(files.files.contains(kAside));

    // The first save that goes through moves the old text aside, then writes a new file holding
    // only this layout, and its notice tells the user where the old one went.
    const SaveOutcome saved = book.Save(L"Fresh");
    EXPECT_TRUE(saved.saved);
    EXPECT_NE(saved.notice.find(L"it was kept as \"" + kAside + L"\""), std::wstring::npos);
    EXPECT_EQ(files.files.at(kAside), damaged);
    EXPECT_EQ(Names(book), std::vector<std::wstring>{L"Fresh"});
  }
}

// Unlike a damaged file, one that cannot be read may be perfectly good, so the book neither
// replaces it nor moves it aside; the save fails as the system's refusal.
TEST_F(BookTest, AFileThatCannotBeReadIsNeverWritten) {
  files.files[kPath] = SerialiseLayoutFile({Sample(L"Theirs", 5)});
  files.unreadable[kPath] = L"The file is in use by another process.";
  LayoutBook book = MakeBook();
  const SaveOutcome saved = book.Save(L"Mine");
  EXPECT_FALSE(saved.saved);
  EXPECT_TRUE(saved.systemRefused);
  EXPECT_EQ(files.replaceCalls, 0);
  EXPECT_EQ(files.moveCalls, 0);
}

// The opposite failure: nothing is there to read, but the write is refused, and the message must
// carry the system's failure instead of a conflict over names.
TEST_F(BookTest, AFileThatCannotBeWrittenIsTheSystemsRefusal) {
  files.refused.insert(kPath);
  LayoutBook book = MakeBook();
  const SaveOutcome saved = book.Save(L"Mine");
  EXPECT_FALSE(saved.saved);
  EXPECT_TRUE(saved.systemRefused);
  EXPECT_EQ(saved.message.rfind(L"Cannot create file", 0), 0u) << Narrow(saved.message);
}

// Two programs writing the one file: whatever the other writes between our read and our write
// is read again and kept, and a name the other saved meanwhile is never replaced unasked.
TEST_F(BookTest, TwoWritersKeepEachOthersLayouts) {
  windows.Add({.title = L"a window"});
  struct Case {
    const char* name;
    // What the other program does between our read and our write (once).
    std::function<void(LayoutBook&)> other;
    // What the book under test does, with its own expectations; the hook runs the other program's
    // step in the middle of it.
    std::function<void(LayoutBook&)> ours;
    std::vector<std::wstring> names;  // afterwards, most recent first
  };
  const Case cases[] = {
      {"they save while we save",
       [](LayoutBook& them) { them.Save(L"Theirs", Replace::Any); },
       [](LayoutBook& us) { EXPECT_TRUE(us.Save(L"Ours").saved); },
       {L"Theirs", L"Ours", L"Old"}},  // ours was taken before theirs
      {"they save while we delete",
       [](LayoutBook& them) { them.Save(L"Theirs", Replace::Any); },
       [](LayoutBook& us) { EXPECT_TRUE(us.Delete(L"Old").deleted); },
       {L"Theirs"}},
      {"they delete while we save",
       [](LayoutBook& them) { them.Delete(L"Old"); },
       [](LayoutBook& us) { EXPECT_TRUE(us.Save(L"Ours").saved); },
       {L"Ours"}},
      {"they save the name we save: ours is refused, theirs kept",
       [](LayoutBook& them) { them.Save(L"Same", Replace::Any); },
       [](LayoutBook& us) {
         const SaveOutcome outcome = us.Save(L"Same");
         EXPECT_FALSE(outcome.saved);
         EXPECT_TRUE(outcome.conflict);
       },
       {L"Same", L"Old"}},
      {"they save again the layout we agreed to replace: theirs kept",
       [](LayoutBook& them) { them.Save(L"Old", Replace::Any); },
       [](LayoutBook& us) {
         // The 1 is the time at which "Old" was first saved. The other program saves it again at
         // 2, so by the time of our write the agreement no longer fits the layout in the file.
         const SaveOutcome outcome = us.Save(L"Old", Replace::Seen, 1);
         EXPECT_FALSE(outcome.saved);
         EXPECT_EQ(outcome.message,
                   L"a layout named \"Old\" was saved again meanwhile; nothing was replaced");
       },
       {L"Old"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files.files.clear();
    now = 1;
    LayoutBook us = MakeBook();
    // Saved before the hook is set, so that this write does not set off the other program's step.
    ASSERT_TRUE(us.Save(L"Old").saved);
    FakeTextFileStore& shared = files;
    LayoutBook them = MakeBook();
    // The hook runs again when the book retries after finding the file changed. Without this flag
    // the other program would act at each attempt instead of once.
    bool done = false;
    us.File().beforeWrite = [&] {
      if (done)
        return;
      done = true;
      now = 2;
      c.other(them);
      // Later than the other program's save. A book that read the clock again on its retry would
      // list "Ours" ahead of "Theirs"; the first case expects it behind, with the time 1 from
      // before the hook.
      now = 3;
    };
    c.ours(us);
    // Guards against a case that passes because no write was attempted and the two programs never
    // met.
    EXPECT_TRUE(done);
    us.File().beforeWrite = nullptr;
    EXPECT_EQ(Names(us), c.names);
    EXPECT_TRUE(ParseLayoutFile(shared.files.at(kPath)).layouts);
  }
}

TEST_F(BookTest, AFileChangingAtEveryAttemptIsGivenUpWithoutWriting) {
  LayoutBook us = MakeBook();
  int writes = 0;
  us.File().beforeWrite = [&] {
    // The growing number makes the text different at each attempt, so the book can never find the
    // file as it last read it. The text goes straight into the map and so does not count in
    // replaceCalls.
    files.files[kPath] = SerialiseLayoutFile({Sample(L"Theirs " + std::to_wstring(++writes), 1)});
  };
  const SaveOutcome outcome = us.Save(L"Ours");
  EXPECT_FALSE(outcome.saved);
  EXPECT_TRUE(outcome.systemRefused);
  EXPECT_EQ(files.replaceCalls, 0);
  // More than one attempt shows that the book did try again before giving up.
  EXPECT_GT(writes, 1);
}

TEST_F(BookTest, RestoreAndUndoGoThroughTheFile) {
  processes.Add(10, L"ed.exe", L"C:\\ed.exe");
  const WindowHandle w = windows.Add({.title = L"doc", .rect = {10, 10, 410, 310}, .process = 10});
  LayoutBook book = MakeBook();
  ASSERT_TRUE(book.Save(L"Desk").saved);
  // SetPos takes a corner and a size, while rectangles hold edges: 700 plus 400 and 700 plus 300
  // give the {700, 700, 1100, 1000} that Undo must bring back.
  windows.SetPos(w, ZOrder::Top, 700, 700, 400, 300, swp::kNoZOrder);
  EXPECT_FALSE(book.CanUndo());
  const RestoreOutcome restored = book.Restore({L"Desk", false});
  ASSERT_TRUE(restored.found);
  EXPECT_EQ(restored.result.status, L"Layout \"Desk\": 1 windows put back, 0 not found");
  EXPECT_EQ(windows.Window(w).rect, (Rect{10, 10, 410, 310}));
  ASSERT_TRUE(book.CanUndo());
  book.Undo();
  EXPECT_EQ(windows.Window(w).rect, (Rect{700, 700, 1100, 1000}));
  // An undo is used up once it has run; it cannot be repeated.
  EXPECT_FALSE(book.CanUndo());
  const RestoreOutcome missing = book.Restore({L"Nothing", false});
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(missing.problem, L"no layout is named \"Nothing\"");
}

}  // namespace
}  // namespace vantrel::layouts
