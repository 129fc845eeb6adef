/*
 * Checks how the list of windows becomes text for a file, from the escaping of one field up to the
 * whole output. CollectWindowRecords turns the windows of a FakeWindowManager into records,
 * FormatWindowList lays records out as text, CSV or JSON, and ListFileBytes encodes the result as
 * UTF-8; ChooseSaveTarget settles path and format. The layers are tested apart, mostly from tables
 * of cases, and TwoRecords supplies the awkward values that the format tests share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes/fake_window_manager.h"
#include "inventory/list_format.h"
#include "inventory/window_records.h"

namespace vantrel {
namespace {

using testing::FakeWindow;
using testing::FakeWindowManager;

// Built unit by unit, so a pair stays a pair where wchar_t is 32 bits wide.
std::wstring Units(std::initializer_list<unsigned> units) {
  std::wstring text;
  for (unsigned unit : units)
    text += static_cast<wchar_t>(unit);
  return text;
}
const std::wstring kGrinning = Units({0xD83D, 0xDE00});  // U+1F600

// A pair becomes one four-byte sequence: D83D and DE00 join to U+1F600. A half without its partner
// becomes EF BF BD, the replacement character U+FFFD, and the unit after it is kept, so D83D
// followed by A still ends in A.
TEST(EncodeUtf8, JoinsSurrogatePairsAndReplacesLoneHalves) {
  struct Case {
    std::wstring text;
    std::string utf8;
  };
  const Case cases[] = {
      {L"abc", "abc"},
      {Units({0xE9}), "\xC3\xA9"},
      {Units({0x5E9, 0x5DC}), "\xD7\xA9\xD7\x9C"},  // right to left: Hebrew
      {Units({0x20AC}), "\xE2\x82\xAC"},
      {kGrinning, "\xF0\x9F\x98\x80"},
      {Units({0xD83D}), "\xEF\xBF\xBD"},  // a high half at the end
      {Units({0xDE00, 0x41}),
       "\xEF\xBF\xBD"
       "A"},  // a low half alone
      {Units({0xD83D, 0x41}),
       "\xEF\xBF\xBD"
       "A"},
      {L"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EncodeUtf8(c.text), c.utf8);
}

// A comma, a quote or a line break puts the field in quotes, and quotes inside it are doubled.
// Anything else stays bare, the empty field included.
TEST(CsvField, QuotesOnlyWhatNeedsQuoting) {
  struct Case {
    std::wstring text;
    std::wstring field;
  };
  const Case cases[] = {
      {L"plain title", L"plain title"},
      {L"a, b", L"\"a, b\""},
      {L"say \"hi\"", L"\"say \"\"hi\"\"\""},
      {L"two\r\nlines", L"\"two\r\nlines\""},
      {L"line\nbreak", L"\"line\nbreak\""},
      {L"", L""},
      {kGrinning, kGrinning},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CsvField(c.text), c.field);
}

// The apostrophe goes in first and the quoting of CsvField follows, so it stands inside the
// quotes: =a,b becomes "'=a,b". A leading tab gets the apostrophe alone, while a leading carriage
// return needs the quotes as well.
TEST(CsvTextField, PutsAnApostropheBeforeWhatASpreadsheetWouldRun) {
  struct Case {
    std::wstring text;
    std::wstring field;
  };
  const Case cases[] = {
      {L"=HYPERLINK(\"http://x\")", L"\"'=HYPERLINK(\"\"http://x\"\")\""},
      {L"+1", L"'+1"},
      {L"-2+3", L"'-2+3"},
      {L"@SUM(A1)", L"'@SUM(A1)"},
      {L"\tcmd", L"'\tcmd"},
      {L"\rcmd", L"\"'\rcmd\""},
      {L"=a,b", L"\"'=a,b\""},
      {L"a=b", L"a=b"},  // only the first character counts
      {L" =x", L" =x"},
      {L"'quoted'", L"'quoted'"},
      {L"", L""},
      {L"plain, title", L"\"plain, title\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CsvTextField(c.text), c.field);
}

// Here a lone half is written out as its own escape and not replaced as in EncodeUtf8, so nothing
// of the title is lost. 7F is escaped too, although it is still ASCII; ~ just below it is the last
// character left as it is.
TEST(JsonString, EscapesControlsQuotesBackslashesAndEverythingPastAscii) {
  struct Case {
    std::wstring text;
    std::wstring json;
  };
  const Case cases[] = {
      {L"plain", L"\"plain\""},
      {L"a\"b", L"\"a\\\"b\""},
      {L"C:\\Windows", L"\"C:\\\\Windows\""},
      {L"tab\there", L"\"tab\\there\""},
      {L"l1\r\nl2", L"\"l1\\r\\nl2\""},
      {Units({0x1, 0x1F, 0x7F}), L"\"\\u0001\\u001f\\u007f\""},
      {Units({0x8, 0xC}), L"\"\\b\\f\""},
      {kGrinning, L"\"\\ud83d\\ude00\""},
      {Units({0x10FFFF}), L"\"\\udbff\\udfff\""},
      {Units({0xD83D}), L"\"\\ud83d\""},
      {Units({0x41, 0xDE00}), L"\"A\\ude00\""},
      {Units({0x5E9, 0x5DC}), L"\"\\u05e9\\u05dc\""},
      {Units({0x80, 0xE9, 0x41F, 0xFFFF}), L"\"\\u0080\\u00e9\\u041f\\uffff\""},
      {L"~", L"\"~\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JsonString(c.text), c.json);
  // Where wchar_t is 32 bits wide a character past U+FFFF may come whole; it still leaves as
  // a pair.
  if constexpr (sizeof(wchar_t) == 4) {
    EXPECT_EQ(JsonString(std::wstring(1, static_cast<wchar_t>(0x1F600))), L"\"\\ud83d\\ude00\"");
  }
}

// An unknown name and an empty one both give nullopt, so the caller decides what to fall back on.
TEST(ParseListFormat, KnowsThreeNamesInAnyCase) {
  EXPECT_EQ(ParseListFormat(L"text"), ListFormat::Text);
  EXPECT_EQ(ParseListFormat(L"CSV"), ListFormat::Csv);
  EXPECT_EQ(ParseListFormat(L"Json"), ListFormat::Json);
  EXPECT_EQ(ParseListFormat(L"xml"), std::nullopt);
  EXPECT_EQ(ParseListFormat(L""), std::nullopt);
}

// The first record has a comma and quotes in its title; the second has a surrogate pair, no
// program, a hidden window and a negative place. Handle 0x10010 is written as 65552 in the output.
std::vector<WindowRecord> TwoRecords() {
  return {
      {0x10010,
       L"Report, \"final\"",
       42,
       L"C:\\Apps\\edit.exe",
       true,
       {10, 20, 410, 320},
       L"primary"},
      {7, L"Lost" + kGrinning, 9, L"", false, {-5000, 30, -4000, 130}, L"none"},
  };
}

// Width and height are worked out from the edges: 10 to 410 and 20 to 320 give 400 and 300. The
// empty program leaves nothing between its two commas.
TEST(FormatWindowList, CsvHasAHeaderAndOneQuotedRecordPerWindow) {
  EXPECT_EQ(FormatWindowList(TwoRecords(), ListFormat::Csv),
            L"handle,title,processId,program,visible,left,top,width,height,monitor\r\n"
            L"65552,\"Report, \"\"final\"\"\",42,C:\\Apps\\edit.exe,true,10,20,400,300,primary\r\n"
            L"7,Lost" +
                kGrinning + L",9,,false,-5000,30,1000,100,none\r\n");
}

// The minus sign of -1200 is left alone while that of -side gets an apostrophe: the guard goes by
// column and not by what the cell looks like. With it, the numbers would no longer be read as
// numbers.
TEST(FormatWindowList, CsvGuardsTheTextCellsAndLeavesTheNumbersAlone) {
  const std::vector<WindowRecord> records = {
      {12, L"=cmd|' /C calc'!A0", 3, L"@C:\\x.exe", true, {-1200, -40, -200, 60}, L"-side"},
  };
  EXPECT_EQ(FormatWindowList(records, ListFormat::Csv),
            L"handle,title,processId,program,visible,left,top,width,height,monitor\r\n"
            L"12,'=cmd|' /C calc'!A0,3,'@C:\\x.exe,true,-1200,-40,1000,100,'-side\r\n");
}

// The mark is EF BB BF at the start of the bytes, and JSON goes without it. The ASCII of a JSON
// file comes from the escapes of FormatWindowList and not from here, as the third case shows,
// where a raw character passes through as UTF-8.
TEST(ListFileBytes, MarksCsvAndTextAsUtf8AndLeavesJsonPureAscii) {
  struct Case {
    ListFormat format;
    std::string bytes;
  };
  const std::wstring text = L"A" + kGrinning;
  const Case cases[] = {
      {ListFormat::Csv,
       "\xEF\xBB\xBF"
       "A\xF0\x9F\x98\x80"},
      {ListFormat::Text,
       "\xEF\xBB\xBF"
       "A\xF0\x9F\x98\x80"},
      {ListFormat::Json, "A\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ListFileBytes(text, c.format), c.bytes);
  const std::string json =
      ListFileBytes(FormatWindowList(TwoRecords(), ListFormat::Json), ListFormat::Json);
  // The cast is needed where char is signed: a byte such as F0 would be negative there and pass as
  // less than 0x80.
  EXPECT_TRUE(std::all_of(json.begin(), json.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

TEST(FormatWindowList, JsonIsOneArrayWithNumbersAndBooleans) {
  EXPECT_EQ(FormatWindowList(TwoRecords(), ListFormat::Json),
            L"[\r\n"
            L"  {\"handle\": 65552, \"title\": \"Report, \\\"final\\\"\", \"processId\": 42, "
            L"\"program\": \"C:\\\\Apps\\\\edit.exe\", \"visible\": true, \"left\": 10, "
            L"\"top\": 20, \"width\": 400, \"height\": 300, \"monitor\": \"primary\"},\r\n"
            L"  {\"handle\": 7, \"title\": \"Lost\\ud83d\\ude00\", \"processId\": 9, "
            L"\"program\": \"\", \"visible\": false, \"left\": -5000, \"top\": 30, "
            L"\"width\": 1000, \"height\": 100, \"monitor\": \"none\"}\r\n"
            L"]\r\n");
  // An empty list is still a complete file: an empty array for JSON, the header row for CSV.
  EXPECT_EQ(FormatWindowList({}, ListFormat::Json), L"[]\r\n");
  EXPECT_EQ(FormatWindowList({}, ListFormat::Csv),
            L"handle,title,processId,program,visible,left,top,width,height,monitor\r\n");
}

// Numbers are set to the right of their columns and words to the left. The carriage return and the
// line feed each become a space, hence the two spaces in "two  lines", and a row whose program is
// empty ends without padding.
TEST(FormatWindowList, TextAlignsColumnsAndKeepsEachWindowOnOneLine) {
  std::vector<WindowRecord> records = TwoRecords();
  records[1].title = L"two\r\nlines" + kGrinning;
  EXPECT_EQ(FormatWindowList(records, ListFormat::Text),
            L"Handle  Process  Visible   Left  Top  Width  Height  Monitor  Title"
            L"            Program\r\n"
            L"65552        42  yes         10   20    400     300  primary  Report, \"final\"  "
            L"C:\\Apps\\edit.exe\r\n"
            L"7             9  no       -5000   30   1000     100  none     two  lines" +
                kGrinning + L"\r\n");
}

// A monitor other than the primary one is named by its position in the list, counted from 1. From
// 1800 to 2400 a window has 120 on the primary monitor and 480 on the third, so it is 3; one that
// touches no monitor gets none.
TEST(MonitorName, NamesTheMonitorOverlappedMost) {
  const std::vector<MonitorArea> monitors = {
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
      {{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, false},
      {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, false},
  };
  struct Case {
    Rect rect;
    std::wstring name;
  };
  const Case cases[] = {
      {{100, 100, 500, 400}, L"primary"},
      {{-1000, 100, -500, 400}, L"2"},
      {{-300, 100, 100, 400}, L"2"},  // more of it left of the primary monitor
      {{1800, 100, 2400, 400}, L"3"},
      {{5000, 5000, 5400, 5300}, L"none"},
      {{-32000, -32000, -31840, -31973}, L"none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MonitorName(c.rect, monitors), c.name) << c.rect.left << "," << c.rect.top;
}

// Makes the program path from the process identifier, 12 giving C:\p12.exe, so a record shows
// which process it was read from. It keeps a reference, so the window manager has to outlive it.
class OwnerNamesByProcess : public OwnerProcessNames {
 public:
  explicit OwnerNamesByProcess(FakeWindowManager& windows) : windows_(windows) {}
  std::wstring OwnerName(WindowHandle window) override {
    return L"C:\\p" + std::to_wstring(windows_.OwnerProcessId(window)) + L".exe";
  }

 private:
  FakeWindowManager& windows_;
};

// Compares by code unit, with capitals before small letters, so Beta comes before alpha BETA.
int Compare(std::wstring_view a, std::wstring_view b) {
  return a.compare(b);
}

// The filter ignores case and looks anywhere in the title, so beta finds both visible windows. The
// untitled window is missing even from kListAll, which gives 3 of the 4, and a window on no
// monitor is still listed.
TEST(CollectWindowRecords, FollowsTheListsFilterModeAndOrder) {
  FakeWindowManager windows;
  const WindowHandle beta =
      windows.Add({.title = L"Beta", .rect = {5000, 5000, 5300, 5200}, .process = 12});
  windows.Add({.title = L"", .process = 1});
  windows.Add({.title = L"Hidden beta", .visible = false, .process = 13});
  const WindowHandle alpha =
      windows.Add({.title = L"alpha BETA", .rect = {10, 20, 110, 70}, .process = 11});
  OwnerNamesByProcess owners(windows);

  const auto visible = CollectWindowRecords(windows, owners, L"beta", kListOnlyVisible, Compare);
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_EQ(
      visible[0],
      (WindowRecord{beta, L"Beta", 12, L"C:\\p12.exe", true, {5000, 5000, 5300, 5200}, L"none"}));
  EXPECT_EQ(visible[1],
            (WindowRecord{
                alpha, L"alpha BETA", 11, L"C:\\p11.exe", true, {10, 20, 110, 70}, L"primary"}));
  EXPECT_EQ(CollectWindowRecords(windows, owners, L"", kListAll, Compare).size(), 3u);
  EXPECT_EQ(CollectWindowRecords(windows, owners, L"", kListOnlyHidden, Compare).size(), 1u);
}

// Gone after the list was taken: its facts can no longer be read.
class VanishingWindows : public FakeWindowManager {
 public:
  WindowHandle vanishing = 0;
  // The first reading of the vanishing window's rectangle succeeds and later ones fail, as if it
  // closed in between. The count rises only for that window, and it is mutable because the method
  // is const.
  std::optional<Rect> WindowRect(WindowHandle w) const override {
    if (w == vanishing && ++reads_ > 1)
      return std::nullopt;
    return FakeWindowManager::WindowRect(w);
  }

 private:
  mutable int reads_ = 0;
};

// The window must be dropped whole and not listed with an empty place, and the one after it must
// still come through. The test relies on the rectangle being read more than once for each window.
TEST(CollectWindowRecords, LeavesOutAWindowThatVanishesWhileListed) {
  VanishingWindows windows;
  windows.vanishing = windows.Add({.title = L"Going"});
  windows.Add({.title = L"Staying"});
  OwnerNamesByProcess owners(windows);
  const auto records = CollectWindowRecords(windows, owners, L"", kListAll, Compare);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].title, L"Staying");
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// A known extension wins over the filter, in any case of letters. With no extension the filter, 1
// for CSV, 2 for JSON and 3 for text, picks the format and its extension is added; an unknown one
// such as .dat stays and only the format follows the filter. The dot in my.folder belongs to the
// folder and does not count, and filter 0 falls back to CSV.
TEST(ChooseSaveTarget, TheExtensionDecidesThenTheFilter) {
  struct Case {
    std::wstring path;
    int filter;
    SaveTarget target;
  };
  const Case cases[] = {
      {L"C:\\out\\list.csv", 2, {L"C:\\out\\list.csv", ListFormat::Csv}},
      {L"C:\\out\\list.JSON", 1, {L"C:\\out\\list.JSON", ListFormat::Json}},
      {L"C:\\out\\list.txt", 1, {L"C:\\out\\list.txt", ListFormat::Text}},
      {L"C:\\out\\list", 1, {L"C:\\out\\list.csv", ListFormat::Csv}},
      {L"C:\\out\\list", 2, {L"C:\\out\\list.json", ListFormat::Json}},
      {L"C:\\out\\list", 3, {L"C:\\out\\list.txt", ListFormat::Text}},
      {L"C:\\out\\list.dat", 2, {L"C:\\out\\list.dat", ListFormat::Json}},
      {L"C:\\my.folder\\list", 3, {L"C:\\my.folder\\list.txt", ListFormat::Text}},
      {L"C:\\out\\list", 0, {L"C:\\out\\list.csv", ListFormat::Csv}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseSaveTarget(c.path, c.filter), c.target) << c.filter;
}

}  // namespace
}  // namespace vantrel
