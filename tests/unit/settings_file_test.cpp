/*
 * Tests the path of the settings from ini text to SettingsValues and back, and the window places
 * worked out from them. IniFile::Parse turns text into sections and keys, ReadSettings fills the
 * values with defaults for what is absent, WriteSettings puts them back into an IniFile, and
 * Serialise gives the text again. The SettingsFile tests add a fake store in memory, whose sets of
 * refused, unreadable and unmovable paths stand for disk errors. There Open has to come before
 * Save, because what Open could read decides whether a later Save may write. Many tests loop over
 * a table of cases and print the case's name or text when one fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fakes/fake_text_file_store.h"
#include "settings/ini_file.h"
#include "settings/settings_file.h"

namespace vantrel {
namespace {

using testing::FakeTextFileStore;
using namespace std::string_literals;

// Screen size handed to ReadSettings, which takes half of it as the default corner of both
// windows: 1920 / 2 = 960 and 1080 / 2 = 540. Expected texts below contain these two numbers, so a
// change here has to be carried through to them.
constexpr Size kOneMonitor{1920, 1080};
// The four numbers are edges (left, top, right, bottom), not a corner and a size.
const Rect kOneMonitorWork{0, 0, 1920, 1080};

TEST(WholeNumber, ReadsSignedDecimalAndHexadecimal) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  // Decimal input must fit a signed 32-bit number, so 2147483648 is refused, while hexadecimal may
  // use all 32 bits and wraps: 0xFF000008 is 4278190088, less 4294967296 gives -16777208. Nine
  // digits after 0x are too many when the value needs a 33rd bit. The smallest value is spelled
  // -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
  const Case cases[] = {
      {"30", 30},
      {" -16777208 ", -16777208},
      {"+7", 7},
      {"0x10", 16},
      {"0X1f", 31},
      {"0xFF000008", -16777208},  // all 32 bits, as a system colour
      {"-0x10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"0x100000000", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"0x", std::nullopt},
      {"yes", std::nullopt},
      {"12abc", std::nullopt},
      {"1.5", std::nullopt},
      {"1 2", std::nullopt},
  };
  // The optional is compared as a whole, so a refused text and a text that reads as 0 stay apart.
  for (const Case& c : cases)
    EXPECT_EQ(ParseWholeNumber(c.text), c.expected) << c.text;
}

// What a stored file reads as, each case a file and the key it checks.
TEST(SettingsFileFormat, ReadsValuesByTheFileRules) {
  struct Case {
    const char* name;
    // A std::string and not a char pointer, because one case holds a NUL byte inside its text. The
    // s suffix on that literal keeps the bytes after the NUL, and another case builds a megabyte
    // of digits at run time.
    std::string text;
    std::function<bool(const SettingsValues&)> holds;
  };
  // Where a case shows that a line is ignored, the line asks for something other than the default,
  // so a parser that obeyed it would fail. ShowSearch, for instance, is off by default, and the
  // ignored lines say ShowSearch=1. The cases with a huge number and with junk bytes also check
  // that ForceShow further down is still found, so one bad line does not end the reading.
  const Case cases[] = {
      {"non-zero is true", "[User]\nStayOnTop=2\n",
       [](const SettingsValues& v) { return v.stayOnTop; }},
      {"zero is false", "[User]\nStayOnTop=0\n",
       [](const SettingsValues& v) { return !v.stayOnTop; }},
      {"a word reads as the default", "[User]\nStayOnTop=yes\n[General]\nAutoRefresh=no\n",
       [](const SettingsValues& v) { return v.stayOnTop && v.autoRefresh; }},
      {"hexadecimal", "[General]\nRefreshTime=0x10\n",
       [](const SettingsValues& v) { return v.refreshTime == 16; }},
      {"names ignore case", "[general]\nhidemainwindow=1\n",
       [](const SettingsValues& v) { return v.hideMainWindow; }},
      {"blanks trimmed", "  [ General ]  \n  ShowSearch  =  1  \n",
       [](const SettingsValues& v) { return v.showSearch; }},
      {"lines before a section ignored", "ShowSearch=1\n[General]\n",
       [](const SettingsValues& v) { return !v.showSearch; }},
      {"comment ignored", "[General]\n;ShowSearch=1\n  ; ForceShow=1\n",
       [](const SettingsValues& v) { return !v.showSearch && !v.forceShow; }},
      {"key in another section not found", "[User]\nHideMainWindow=1\n",
       [](const SettingsValues& v) { return !v.hideMainWindow; }},
      {"first of two equal keys", "[General]\nForceShow=1\nforceshow=0\n",
       [](const SettingsValues& v) { return v.forceShow; }},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF[General]\r\nForceShow=1\r\n",
       [](const SettingsValues& v) { return v.forceShow; }},
      {"old Mac line ends", "[General]\rForceShow=1\rShowSearch=1",
       [](const SettingsValues& v) { return v.forceShow && v.showSearch; }},
      {"system colour as negative decimal", "[General]\nInvisColor=-16777199\nSystemColor=0xFF00\n",
       [](const SettingsValues& v) {
         // Colours are kept as signed 32-bit numbers: -16777199 is 0xFF000011 and has to equal the
         // constant exactly. The hexadecimal 0xFF00 stays positive, as its top bit is clear.
         return v.invisColor == kGrayTextColour && v.systemColor == 0xFF00;
       }},
      {"hotkey cut to 16 bits", "[User]\nShowMainHotKey=0x16051\nShowSearchHotKey=-1\n",
       [](const SettingsValues& v) {
         // Only the low 16 bits are kept: 0x16051 loses its leading 1 and becomes 0x6051, and -1,
         // which has all bits set, becomes 0xFFFF.
         return v.showMainHotKey == 0x6051 && v.showSearchHotKey == 0xFFFF;
       }},
      {"list type not range-checked", "[User]\nListType=7\n",
       [](const SettingsValues& v) { return v.listType == 7; }},
      {"a huge number is not a whole number",
       "[General]\nRefreshTime=" + std::string(1 << 20, '9') + "\nForceShow=1\n",
       [](const SettingsValues& v) { return v.refreshTime == 30 && v.forceShow; }},
      {"NUL and junk bytes", "\x01[General]\0\x01\n\xff\xfe\nForceShow=1\x01\n\xfe\xfe=\n\xff"s,
       [](const SettingsValues& v) { return v.forceShow; }},
  };
  for (const Case& c : cases) {
    const SettingsValues values = ReadSettings(IniFile::Parse(c.text), kOneMonitor);
    // The check only answers yes or no, so the case's name is what tells a failing rule from the
    // others.
    EXPECT_TRUE(c.holds(values)) << c.name;
  }
}

// Both sets of values are written to empty files and the texts compared, which covers the written
// keys without naming each one. The corners are set by hand because they come from the monitor and
// not from the struct's own defaults. The three literal numbers at the end pin defaults that could
// otherwise change on both sides at once without a failure.
TEST(SettingsFileFormat, MissingFileGivesEveryDefault) {
  const SettingsValues values = ReadSettings(IniFile{}, kOneMonitor);
  SettingsValues expected;
  expected.mainX = expected.searchX = 960;
  expected.mainY = expected.searchY = 540;
  IniFile a, b;
  WriteSettings(a, values);
  WriteSettings(b, expected);
  EXPECT_EQ(a.Serialise(), b.Serialise());
  EXPECT_EQ(values.refreshTime, 30);
  EXPECT_EQ(values.showMainHotKey, 24663);
  EXPECT_EQ(values.showSearchHotKey, 24657);
}

// The default size holds for 96 dpi and grows with it: 304 * 144 / 96 = 456 and 416 * 144 / 96 =
// 624. Width and height are judged apart, so with only MainHeight=300 stored at 192 dpi the width
// becomes 608 and the height stays 300. A stored word such as "wide" is no whole number and counts
// as not stored.
TEST(SettingsFileFormat, DefaultMainSizeIsScaledAndAStoredOneKept) {
  struct Case {
    const char* file;
    int dpi;
    int width;
    int height;
  };
  const Case cases[] = {
      {"", 96, 304, 416},
      {"", 144, 456, 624},
      {"", 192, 608, 832},
      {"[Position]\nMainWidth=500\nMainHeight=600\n", 144, 500, 600},
      {"[Position]\nMainWidth=wide\n", 144, 456, 624},
      {"[Position]\nMainHeight=300\n", 192, 608, 300},
  };
  for (const Case& c : cases) {
    const IniFile file = IniFile::Parse(c.file);
    SettingsValues values = ReadSettings(file, kOneMonitor);
    // The file is passed along with the values because the values alone cannot tell a stored 304,
    // which must stay, from the default 304, which must be scaled.
    ScaleDefaultMainSize(file, c.dpi, values);
    EXPECT_EQ(values.mainWidth, c.width) << c.file << " at " << c.dpi;
    EXPECT_EQ(values.mainHeight, c.height) << c.file << " at " << c.dpi;
  }
}

// Values outside 3 to 120 move to the nearer end instead of falling back to the default of 30: 2
// and -5 give 3, 121 gives 120. Both ends themselves are allowed.
TEST(SettingsFileFormat, RefreshTimeIsBroughtIntoItsRange) {
  struct Case {
    const char* stored;
    int expected;
  };
  const Case cases[] = {
      {"0", 3},     {"-5", 3},           {"2", 3},           {"3", 3},  {"120", 120},
      {"121", 120}, {"2147483647", 120}, {"-2147483648", 3}, {"45", 45}};
  for (const Case& c : cases) {
    const auto file = IniFile::Parse(std::string("[General]\nRefreshTime=") + c.stored + "\n");
    EXPECT_EQ(ReadSettings(file, kOneMonitor).refreshTime, c.expected) << c.stored;
  }
}

// Compares the complete text, so key order, spelling and the empty line after each section are all
// fixed here. Booleans are written as 0 or 1, colours as signed decimal, and lines end in CR LF.
// With nothing changed from the defaults, neither a [Search] nor an [Appearance] section appears.
TEST(SettingsFileFormat, FirstSaveOfANewFileWritesThreeSectionsInKeyOrder) {
  IniFile file;
  WriteSettings(file, ReadSettings(file, kOneMonitor));
  EXPECT_EQ(file.Serialise(),
            "[General]\r\n"
            "HideMainWindow=0\r\n"
            "CheckForUpdates=1\r\n"
            "HideSystemWindows=0\r\n"
            "ForceShow=0\r\n"
            "AutoRefresh=1\r\n"
            "ShowSearch=0\r\n"
            "RefreshTime=30\r\n"
            "VisColor=-16777208\r\n"
            "InvisColor=-16777199\r\n"
            "SystemColor=255\r\n"
            "\r\n"
            "[User]\r\n"
            "ListType=1\r\n"
            "StayOnTop=1\r\n"
            "ShowMainHotKey=24663\r\n"
            "ShowSearchHotKey=24657\r\n"
            "AdditionalInfo=0\r\n"
            "\r\n"
            "[Position]\r\n"
            "MainX=960\r\n"
            "MainY=540\r\n"
            "MainWidth=304\r\n"
            "MainHeight=416\r\n"
            "SearchX=960\r\n"
            "SearchY=540\r\n"
            "\r\n");
}

TEST(SettingsFileFormat, SaveKeepsUnknownKeysAndPlacesDropsComments) {
  IniFile file = IniFile::Parse(
      "; written by hand\n"
      "orphan=1\n"
      "[Extra]\n"
      "Mine=keep me\n"
      "\n"
      "[general]\n"
      "; a comment\n"
      "Colour=blue\n"
      "refreshtime=9\n");
  // Reads from the same IniFile that is saved below. WriteSettings merges into what the file
  // already holds, which is how the unknown section and key can survive.
  SettingsValues values = ReadSettings(file, kOneMonitor);
  values.refreshTime = 60;
  WriteSettings(file, values);
  const std::string text = file.Serialise();
  EXPECT_EQ(text.find("written by hand"), std::string::npos);
  EXPECT_EQ(text.find("a comment"), std::string::npos);
  EXPECT_EQ(text.find("orphan"), std::string::npos);
  // Sections already in the file first, keys in the order they entered, the value replaced in
  // place under the program's spelling of the key.
  EXPECT_EQ(text.substr(0, text.find("HideMainWindow")),
            "[Extra]\r\nMine=keep me\r\n\r\n[general]\r\nColour=blue\r\nRefreshTime=60\r\n");
  // The file had no [User] section, so the save has to add one.
  EXPECT_NE(text.find("\r\n[User]\r\n"), std::string::npos);
  EXPECT_EQ(ReadSettings(IniFile::Parse(text), kOneMonitor).refreshTime, 60);
}

// The values set here differ from the defaults, so a key that is written but not read back would
// return as its default and change the second text. RefreshTime is 7 because a number outside 3 to
// 120 would be altered on reading. The negative corner comes back unchanged, since reading does
// not judge places; StoredMainBounds does that later.
TEST(SettingsFileFormat, EverySettingSurvivesASaveAndALoad) {
  SettingsValues values;
  values.hideMainWindow = true;
  values.checkForUpdates = false;
  values.hideSystemWindows = true;
  values.forceShow = true;
  values.autoRefresh = false;
  values.showSearch = true;
  values.refreshTime = 7;
  values.visColor = 0x123456;
  values.invisColor = -16777201;
  values.systemColor = 0;
  values.listType = -1;
  values.stayOnTop = false;
  values.showMainHotKey = 0xC041;
  values.showSearchHotKey = 0x2070;
  values.additionalInfo = true;
  values.mainX = -8;
  values.mainY = 12;
  values.mainWidth = 800;
  values.mainHeight = 600;
  values.searchX = 3000;
  values.searchY = -20;
  values.wordsAnyOrder = true;
  values.matchProgramName = true;
  values.ignoreCaseAll = true;
  values.theme = ThemeOption::Dark;
  IniFile file;
  WriteSettings(file, values);
  const SettingsValues back = ReadSettings(IniFile::Parse(file.Serialise()), kOneMonitor);
  IniFile again;
  WriteSettings(again, back);
  EXPECT_EQ(again.Serialise(), file.Serialise());
  // 0xC041 is 49217, above the largest signed 16-bit number, so this shows that a hotkey is
  // written unsigned.
  EXPECT_NE(file.Serialise().find("ShowMainHotKey=49217\r\n"), std::string::npos);
}

// The search options stay out of the file until one is turned on; from then on their section
// follows the others and keeps all three keys, also when they are turned off again. The two
// ranking options came later and go alike, but apart: ticking one of either pair writes only
// its pair, so a file of the first three options keeps exactly those keys.
TEST(SettingsFileFormat, SearchSectionOnceAnOptionIsUsed) {
  struct Case {
    const char* name;
    std::string before;
    bool wordsAnyOrder, matchProgramName, ignoreCaseAll;
    std::string section;  // what follows [Position]'s lines; empty when no section
    // These two come last and have defaults so that the cases about the first three options need
    // not mention them.
    bool bestFirst = false, lettersInOrder = false;
  };
  // Keys already in the file keep their place and the missing ones of their group follow. With
  // MatchProgramName=1 stored, that key comes first, then WordsAnyOrder and
  // IgnoreCaseAllAlphabets; in a new section WordsAnyOrder leads.
  const Case cases[] = {
      {"all off, never used", "", false, false, false, ""},
      {"one on", "", false, true, false,
       "[Search]\r\nWordsAnyOrder=0\r\nMatchProgramName=1\r\nIgnoreCaseAllAlphabets=0\r\n\r\n"},
      {"turned off again", "[Search]\nMatchProgramName=1\n", false, false, false,
       "[Search]\r\nMatchProgramName=0\r\nWordsAnyOrder=0\r\nIgnoreCaseAllAlphabets=0\r\n\r\n"},
      {"all on", "", true, true, true,
       "[Search]\r\nWordsAnyOrder=1\r\nMatchProgramName=1\r\nIgnoreCaseAllAlphabets=1\r\n\r\n"},
      {"best first on", "", false, false, false,
       "[Search]\r\nBestFirst=1\r\nLettersInOrder=0\r\n\r\n", true, false},
      {"letters in order on, beside the first options", "", true, false, false,
       "[Search]\r\nWordsAnyOrder=1\r\nMatchProgramName=0\r\nIgnoreCaseAllAlphabets=0\r\n"
       "BestFirst=0\r\nLettersInOrder=1\r\n\r\n",
       false, true},
      {"ranking turned off again", "[Search]\nLettersInOrder=1\n", false, false, false,
       "[Search]\r\nLettersInOrder=0\r\nBestFirst=0\r\n\r\n"},
  };
  for (const Case& c : cases) {
    IniFile file = IniFile::Parse(c.before);
    // The values are read from the case's own file before the options are set, as in a run of the
    // program, so the remaining keys are saved with what the file gave.
    SettingsValues values = ReadSettings(file, kOneMonitor);
    values.wordsAnyOrder = c.wordsAnyOrder;
    values.matchProgramName = c.matchProgramName;
    values.ignoreCaseAll = c.ignoreCaseAll;
    values.bestFirst = c.bestFirst;
    values.lettersInOrder = c.lettersInOrder;
    WriteSettings(file, values);
    const std::string text = file.Serialise();
    const size_t search = text.find("[Search]");
    if (c.section.empty()) {
      EXPECT_EQ(search, std::string::npos) << c.name;
      continue;
    }
    // An ASSERT and not an EXPECT, because substr below would throw if it started at npos. A
    // failure here ends the whole test, including the cases still to come.
    ASSERT_NE(search, std::string::npos) << c.name;
    if (c.before.empty()) {  // a new section goes after the others
      EXPECT_NE(text.find("SearchY=540\r\n\r\n[Search]"), std::string::npos) << c.name;
    }
    // The expected section ends with its empty line, so an additional key written after the
    // expected ones would also make this fail.
    EXPECT_EQ(text.substr(search, c.section.size()), c.section) << c.name;
    const SettingsValues back = ReadSettings(IniFile::Parse(text), kOneMonitor);
    EXPECT_EQ(back.wordsAnyOrder, c.wordsAnyOrder) << c.name;
    EXPECT_EQ(back.matchProgramName, c.matchProgramName) << c.name;
    EXPECT_EQ(back.ignoreCaseAll, c.ignoreCaseAll) << c.name;
    EXPECT_EQ(back.bestFirst, c.bestFirst) << c.name;
    EXPECT_EQ(back.lettersInOrder, c.lettersInOrder) << c.name;
  }
}

// The theme enters the file only when the user picks an option other than what the file reads
// as; a value the program does not know reads as "Same as Windows" and is kept until then.
TEST(SettingsFileFormat, ThemeIsWrittenOnlyOnceTheUserChangedIt) {
  struct Case {
    const char* name;
    std::string before;
    ThemeOption read;    // what the file reads as
    ThemeOption chosen;  // the option at the save
    const char* line;    // the [Appearance] line after the save; null when no section
  };
  // A save compares the chosen option with what the file reads as, not with the stored text.
  // "Theme=Blue" reads as System, so saving System leaves it alone, while saving Light replaces
  // it. "theme=dARK" reads as Dark and keeps its own spelling when Dark is saved.
  const Case cases[] = {
      {"never used", "", ThemeOption::System, ThemeOption::System, nullptr},
      {"dark chosen", "", ThemeOption::System, ThemeOption::Dark, "Theme=Dark"},
      {"light chosen", "", ThemeOption::System, ThemeOption::Light, "Theme=Light"},
      {"back to the system's", "[Appearance]\nTheme=Dark\n", ThemeOption::Dark, ThemeOption::System,
       "Theme=System"},
      {"kept as written", "[appearance]\ntheme=dARK\n", ThemeOption::Dark, ThemeOption::Dark,
       "theme=dARK"},
      {"unknown kept", "[Appearance]\nTheme=Blue\n", ThemeOption::System, ThemeOption::System,
       "Theme=Blue"},
      {"unknown replaced once changed", "[Appearance]\nTheme=Blue\n", ThemeOption::System,
       ThemeOption::Light, "Theme=Light"},
      {"empty value", "[Appearance]\nTheme=\n", ThemeOption::System, ThemeOption::System, "Theme="},
  };
  for (const Case& c : cases) {
    IniFile file = IniFile::Parse(c.before);
    SettingsValues values = ReadSettings(file, kOneMonitor);
    EXPECT_EQ(values.theme, c.read) << c.name;
    values.theme = c.chosen;
    WriteSettings(file, values);
    const std::string text = file.Serialise();
    // The first letter is left out so that both [Appearance] and [appearance] are found.
    const size_t section = text.find("ppearance]");
    if (!c.line) {
      EXPECT_EQ(section, std::string::npos) << c.name;
      continue;
    }
    ASSERT_NE(section, std::string::npos) << c.name;
    // The search starts at the section's heading, and the line end belongs to the text sought.
    // Without it, the expected "Theme=" would also match "Theme=Blue".
    EXPECT_NE(text.find(std::string(c.line) + "\r\n", section), std::string::npos)
        << c.name << text;
    EXPECT_EQ(ReadSettings(IniFile::Parse(text), kOneMonitor).theme, c.chosen) << c.name;
  }
}

// 2 and 0x1 are whole numbers other than zero and so read as true. Section and key names are
// matched without regard to case here too.
TEST(SettingsFileFormat, SearchOptionsReadLikeEveryBoolean) {
  const SettingsValues values = ReadSettings(
      IniFile::Parse(
          "[search]\nwordsanyorder=2\nMatchProgramName=yes\nIgnoreCaseAllAlphabets=0x1\n"),
      kOneMonitor);
  EXPECT_TRUE(values.wordsAnyOrder);
  EXPECT_FALSE(values.matchProgramName);  // not a number: the default
  EXPECT_TRUE(values.ignoreCaseAll);
}

TEST(MainBounds, StoredCornerMustLieStrictlyInsideTheWorkAreaNumbers) {
  struct Case {
    const char* name;
    int x, y;
    Rect work;
    bool usable;
  };
  const Rect twoMonitorsWork{0, 0, 1920, 1040};  // primary on the left, task bar below
  // The upper limits are right minus left and bottom minus top, and the corner must stay below
  // them. On 1920 x 1040 the corner (1919, 1039) passes and 1920 fails. The area from 100 to 300
  // is 200 wide, so 150 passes but 250 fails, although it lies left of the edge at 300.
  const Case cases[] = {
      {"default of one 1920 x 1080 monitor", 960, 540, kOneMonitorWork, true},
      {"left edge 0 fails the strict test", 0, 100, kOneMonitorWork, false},
      {"maximized at -8", -8, -8, kOneMonitorWork, false},
      {"maximized at -4", -4, -4, kOneMonitorWork, false},
      {"top edge 0", 100, 0, kOneMonitorWork, false},
      {"right of the work width", 1920, 540, kOneMonitorWork, false},
      {"default on two monitors side by side (3840 wide)", 1920, 540, twoMonitorsWork, false},
      {"on the second monitor", 2500, 300, twoMonitorsWork, false},
      {"just inside", 1919, 1039, twoMonitorsWork, true},
      // Width and height are numbers, not edges: a work area that starts at 100 still ends
      // the test at its width.
      {"shifted work area", 150, 150, Rect{100, 100, 300, 300}, true},
      {"beyond the width of a shifted area", 250, 150, Rect{100, 100, 300, 300}, false},
  };
  for (const Case& c : cases) {
    SettingsValues values;
    values.mainX = c.x;
    values.mainY = c.y;
    // Gives nothing when the corner is unusable, which leaves it to the caller to choose another
    // place.
    const auto bounds = StoredMainBounds(values, c.work);
    EXPECT_EQ(bounds.has_value(), c.usable) << c.name;
    if (bounds) {
      // The size in the result is the one held in the values, here the unscaled default of 304 x
      // 416.
      EXPECT_EQ(*bounds, (Placement{c.x, c.y, 304, 416})) << c.name;
    }
  }
}

TEST(MainBounds, FallbackCentresOnThePrimaryScreenWithinTheVirtualScreen) {
  struct Case {
    Size screen;
    Size window;
    Rect virtualScreen;
    Point expected;
  };
  // The middle is that of the primary screen, also when the virtual screen is wider: (1920 - 304)
  // / 2 = 808, and (1080 - 535) / 2 = 272 with the half dropped. A window of 1000 x 700 on 800 x
  // 600 would start at (-100, -50). Each coordinate is then held at the virtual screen's edge,
  // giving (0, 0), or (-100, 0) where another monitor extends to -1920.
  const Case cases[] = {
      {{1920, 1080}, {304, 535}, {0, 0, 1920, 1080}, {808, 272}},
      {{1920, 1080}, {304, 535}, {0, 0, 3840, 1080}, {808, 272}},
      // Larger than the screen: held at the virtual screen's top-left edge.
      {{800, 600}, {1000, 700}, {0, 0, 800, 600}, {0, 0}},
      {{800, 600}, {1000, 700}, {-1920, 0, 800, 600}, {-100, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CentredMainPlace(c.screen, c.window, c.virtualScreen), c.expected);
}

// A first start without a stored place: the default corner is kept while the window fits
// below and right of it, else the window moves up and left just enough, and where the work area
// cannot hold it, it takes the work area's size, never below its minimum.
TEST(MainBounds, FirstStartFitsTheWindowOnItsWorkArea) {
  constexpr Size kMinimum{450, 336};  // 300 x 224 at 150 %
  struct Case {
    const char* name;
    Placement window;
    Rect work;
    Placement expected;
  };
  // Each direction is handled by itself. At 150 % the bottom would be 512 + 624 = 1136, past 1004,
  // so the top moves to 1004 - 624 = 380, while 640 + 456 = 1096 fits and the left stays. Past the
  // right edge, the left becomes 1920 - 304 = 1616. When the minimum is larger than the work area,
  // the window starts at the area's corner and reaches beyond its right and bottom edges.
  const Case cases[] = {
      {"fits at 100 %", {640, 512, 304, 416}, {0, 0, 1280, 1004}, {640, 512, 304, 416}},
      {"150 % on 1280 x 1024: moved up",
       {640, 512, 456, 624},
       {0, 0, 1280, 1004},
       {640, 380, 456, 624}},
      {"100 % on a 1366 x 768 laptop",
       {683, 384, 304, 416},
       {0, 0, 1366, 728},
       {683, 312, 304, 416}},
      {"too wide and too tall: the work area's size",
       {400, 300, 900, 800},
       {0, 0, 800, 600},
       {0, 0, 800, 600}},
      {"work area below the minimum: the minimum, at its corner",
       {100, 100, 600, 500},
       {0, 0, 400, 300},
       {0, 0, 450, 336}},
      {"second monitor's work area",
       {2560, 540, 456, 624},
       {1920, 0, 3840, 1040},
       {2560, 416, 456, 624}},
      {"past the right edge: moved left",
       {1700, 100, 304, 416},
       {0, 0, 1920, 1040},
       {1616, 100, 304, 416}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitInWorkArea(c.window, c.work, kMinimum), c.expected) << c.name;
}

TEST(MainBounds, WorkAreaOfTheMonitorHoldingTheCorner) {
  const std::vector<MonitorArea> monitors = {
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
      {{1920, 0, 3840, 1200}, {1920, 0, 3840, 1160}, false},
  };
  // A rectangle unlike either monitor's, so that a returned fallback cannot be mistaken for a real
  // work area.
  const Rect fallback{0, 0, 1, 1};
  EXPECT_EQ(WorkAreaAt(monitors, {960, 540}, fallback), (Rect{0, 0, 1920, 1040}));
  // The right edge is not part of a monitor: 1920 already belongs to the second one. The result is
  // the work area, which ends at 1160, not the monitor's full 1200.
  EXPECT_EQ(WorkAreaAt(monitors, {1920, 600}, fallback), (Rect{1920, 0, 3840, 1160}));
  EXPECT_EQ(WorkAreaAt(monitors, {5000, 0}, fallback), fallback);
}

TEST(PlaceStored, EitherKeyAsAWholeNumber) {
  struct Case {
    const char* text;
    bool stored;
  };
  // What counts is that a key is present with a readable number, not what the number is, so
  // mainy=0 counts as stored. One of the two keys is enough, but it has to be in the [Position]
  // section.
  const Case cases[] = {
      {"", false},
      {"[Position]\nMainWidth=500\n", false},
      {"[Position]\nMainX=10\n", true},
      {"[position]\nmainy=0\n", true},
      {"[Position]\nMainX=left\nMainY=\n", false},
      {"[General]\nMainX=10\n", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceStored(IniFile::Parse(c.text), "MainX", "MainY"), c.stored) << c.text;
}

TEST(QuickSearchPlace, StoredLeftInsideTheWorkAreaElseBottomCentre) {
  constexpr Size kBox{240, 65};
  struct Case {
    const char* name;
    int x, y;
    Rect work;
    Size virtualScreen;
    Point expected;
  };
  // Only the left value decides, by the same strict test as for the main window, so 0 and 1920
  // both fail on a work area 1920 wide. The box then goes to the bottom centre of the virtual
  // screen: (3840 - 240) / 2 = 1800 and 1080 - 65 = 1015. A left value that passes keeps its
  // vertical partner, even -300.
  const Case cases[] = {
      {"default on one monitor", 960, 540, kOneMonitorWork, {1920, 1080}, {960, 540}},
      {"vertical value not tested", 500, -300, kOneMonitorWork, {1920, 1080}, {500, -300}},
      {"default on two monitors", 1920, 540, {0, 0, 1920, 1040}, {3840, 1080}, {1800, 1015}},
      {"never shown: saved at 0", 0, 0, kOneMonitorWork, {1920, 1080}, {840, 1015}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QuickSearchPlace(c.x, c.y, c.work, c.virtualScreen, kBox), c.expected) << c.name;
}

TEST(SettingsFileSave, FailedSaveLeavesTheCopyAndTheNextSaveTriesAgain) {
  FakeTextFileStore store;
  const std::wstring path = L"C:\\Vantrel\\options.conf";
  store.files[path] = "[General]\nRefreshTime=10\n";
  SettingsFile file(store, path);
  EXPECT_EQ(file.Open(), std::nullopt);
  SettingsValues values = ReadSettings(file.Copy(), kOneMonitor);
  EXPECT_EQ(values.refreshTime, 10);

  // From here the store turns down writes to this path, while the contents it already holds stay
  // readable.
  store.refused.insert(path);
  values.refreshTime = 20;
  EXPECT_EQ(file.Save(values, SaveMoment::Exit),
            L"Cannot create file \"C:\\Vantrel\\options.conf\". Access is denied");
  EXPECT_EQ(store.files[path], "[General]\nRefreshTime=10\n");
  // The copy in memory must still hold the old number. It takes on new values only once the store
  // has accepted them, so copy and file do not drift apart.
  EXPECT_EQ(file.Copy().ReadInteger("General", "RefreshTime", 0), 10);

  store.refused.clear();
  EXPECT_EQ(file.Save(values, SaveMoment::Exit), std::nullopt);
  // The refused attempt is counted as well, so 2 means one failed and one successful write, with
  // no silent retry in between.
  EXPECT_EQ(store.replaceCalls, 2);
  EXPECT_EQ(ReadSettings(IniFile::Parse(store.files[path]), kOneMonitor).refreshTime, 20);
  EXPECT_EQ(file.Copy().ReadInteger("General", "RefreshTime", 0), 20);
}

TEST(SettingsFileSave, MissingFileOpensEmptyAndTheFirstSaveCreatesIt) {
  FakeTextFileStore store;
  SettingsFile file(store, L"options.conf");
  // A missing file is a normal first start: there is no message, and the copy is empty.
  EXPECT_EQ(file.Open(), std::nullopt);
  EXPECT_EQ(file.Copy().Serialise(), "");
  EXPECT_EQ(file.Save(ReadSettings(file.Copy(), kOneMonitor), SaveMoment::Exit), std::nullopt);
  // rfind with position 0 looks only at the start of the text, so this tests how the file begins.
  // If the save created nothing, the map gives an empty string and the check fails.
  EXPECT_EQ(store.files[L"options.conf"].rfind("[General]\r\nHideMainWindow=0\r\n", 0), 0u);
}

constexpr wchar_t kPath[] = L"C:\\Vantrel\\options.conf";
constexpr wchar_t kAside[] = L"C:\\Vantrel\\options.conf.bad";
// Ends with a full stop, as a system message does, while the messages expected from SettingsFile
// have none. The tests thereby also check that the ending is cut off.
constexpr wchar_t kHeld[] =
    L"The process cannot access the file because it is being used by another process.";
// 45 is not the default of 30, so a test can tell a file that was read from one that was not. The
// [Mine] section is unknown to the program and shows whether foreign content is kept.
const std::string kUserFile = "[General]\nRefreshTime=45\n[Mine]\nKeep=1\n";

// A store whose options.conf holds the user's file; `held` makes it unreadable and unmovable,
// as a file another program holds open without sharing.
FakeTextFileStore StoreWithUserFile(bool held) {
  FakeTextFileStore store;
  store.files[kPath] = kUserFile;
  if (held) {
    // The line break after the text has to be removed too before the message is shown.
    store.unreadable[kPath] = std::wstring(kHeld) + L"\r\n";
    store.unmovable.insert(kPath);
  }
  return store;
}

TEST(SettingsFileOpen, TellsAMissingFileFromOneThatCannotBeRead) {
  struct Case {
    const char* name;
    bool exists;
    bool held;
    std::optional<std::wstring> message;
    int refreshTime;  // as loaded from the copy
    bool unread;
  };
  // The missing and the held file both load as defaults with a refresh time of 30. Only the
  // message and Unread tell them apart, and Unread is what later protects the held file from being
  // written over.
  const Case cases[] = {
      {"read", true, false, std::nullopt, 45, false},
      {"missing", false, false, std::nullopt, 30, false},
      {"held by another program", true, true,
       L"Cannot read \"C:\\Vantrel\\options.conf\". The process cannot access the file because "
       L"it is being used by another process",
       30, true},
  };
  for (const Case& c : cases) {
    FakeTextFileStore store = StoreWithUserFile(c.held);
    if (!c.exists)
      store.files.clear();
    SettingsFile file(store, kPath);
    EXPECT_EQ(file.Open(), c.message) << c.name;
    EXPECT_EQ(ReadSettings(file.Copy(), kOneMonitor).refreshTime, c.refreshTime) << c.name;
    EXPECT_EQ(file.Unread(), c.unread) << c.name;
  }
}

// One save right after the open: which moments write, and what OK does with a file that could
// not be read.
TEST(SettingsFileSave, OnlyOkWritesOverAFileThatCouldNotBeRead) {
  struct Case {
    const char* name;
    SaveMoment moment;
    bool held = false;       // another program held options.conf at the open
    bool stillHeld = false;  // and still holds it at the save
    bool writable = true;
    // What the save gives and leaves.
    std::optional<std::wstring> message = std::nullopt;
    bool written = false;    // options.conf holds this run's settings
    bool keptAside = false;  // options.conf.bad holds the user's file
    bool unreadAfter = false;
  };
  // Exit and hiding the quick search never touch a file that was unread at the open, even if it
  // has been let go since, because the copy in memory does not hold what the user had in it. OK
  // first moves the file aside and writes only if that worked. If the move succeeds and the write
  // is refused, Unread is false afterwards, since the user's file is no longer at that path.
  const Case cases[] = {
      {.name = "read, exit", .moment = SaveMoment::Exit, .written = true},
      {.name = "read, quick search hide", .moment = SaveMoment::QuickSearchHide, .written = true},
      {.name = "read, OK: nothing kept aside", .moment = SaveMoment::OptionsOk, .written = true},
      {.name = "unread, exit: nothing",
       .moment = SaveMoment::Exit,
       .held = true,
       .stillHeld = true,
       .unreadAfter = true},
      {.name = "unread, quick search hide: nothing",
       .moment = SaveMoment::QuickSearchHide,
       .held = true,
       .stillHeld = true,
       .unreadAfter = true},
      {.name = "unread, let go before the exit: still nothing",
       .moment = SaveMoment::Exit,
       .held = true,
       .unreadAfter = true},
      {.name = "unread, OK: kept aside, then written",
       .moment = SaveMoment::OptionsOk,
       .held = true,
       .written = true,
       .keptAside = true},
      {.name = "unread, OK while still held: nothing written, the reason shown",
       .moment = SaveMoment::OptionsOk,
       .held = true,
       .stillHeld = true,
       .message = L"Cannot move \"C:\\Vantrel\\options.conf\" to "
                  L"\"C:\\Vantrel\\options.conf.bad\". The process cannot access the file "
                  L"because it is being used by another process",
       .unreadAfter = true},
      {.name = "unread, OK: kept aside, but the write refused",
       .moment = SaveMoment::OptionsOk,
       .held = true,
       .writable = false,
       .message = L"Cannot create file \"C:\\Vantrel\\options.conf\". Access is denied",
       .keptAside = true},
  };
  for (const Case& c : cases) {
    FakeTextFileStore store = StoreWithUserFile(c.held);
    SettingsFile file(store, kPath);
    file.Open();
    // Let go only after Open, so the SettingsFile still remembers that it could not read the file.
    // Doing this before Open would test an ordinary save instead.
    if (!c.stillHeld) {
      store.unreadable.clear();
      store.unmovable.clear();
    }
    if (!c.writable)
      store.refused.insert(kPath);
    SettingsValues values = ReadSettings(file.Copy(), kOneMonitor);
    // Neither the default 30 nor the user's 45, so finding 99 in the file proves that this save
    // wrote it.
    values.refreshTime = 99;

    EXPECT_EQ(file.Save(values, c.moment), c.message) << c.name;
    // Uses find because the path may be absent here: after a move with a refused write, nothing is
    // stored under it.
    const auto stored = store.files.find(kPath);
    const bool written =
        stored != store.files.end() &&
        ReadSettings(IniFile::Parse(stored->second), kOneMonitor).refreshTime == 99;
    EXPECT_EQ(written, c.written) << c.name;
    if (!c.written && !c.keptAside) {
      EXPECT_EQ(store.files[kPath], kUserFile) << c.name;
    }
    EXPECT_EQ(store.files.contains(kAside), c.keptAside) << c.name;
    if (c.keptAside) {
      EXPECT_EQ(store.files[kAside], kUserFile) << c.name;
    }
    EXPECT_EQ(file.Unread(), c.unreadAfter) << c.name;
  }
}

// Across a run: the file that could not be read is kept from the program's own saves while it
// cannot be read, is read again at each open, and once read is the copy the saves write over;
// the user hears of it once.
TEST(SettingsFileSave, AFileLetGoIsReadAgainAndThenWrittenAsUsual) {
  FakeTextFileStore store = StoreWithUserFile(true);
  SettingsFile file(store, kPath);
  EXPECT_TRUE(file.Open().has_value());
  SettingsValues values = ReadSettings(file.Copy(), kOneMonitor);
  // The save gives no message although it wrote nothing; the user already heard of the unread file
  // from Open.
  EXPECT_EQ(file.Save(values, SaveMoment::QuickSearchHide), std::nullopt);
  EXPECT_EQ(file.Save(values, SaveMoment::Exit), std::nullopt);
  EXPECT_EQ(store.files[kPath], kUserFile);
  // No write was even tried, which an unchanged file alone would not prove.
  EXPECT_EQ(store.replaceCalls, 0);

  // The other program lets go; the main window shows again.
  store.unreadable.clear();
  store.unmovable.clear();
  EXPECT_EQ(file.Open(), std::nullopt);
  EXPECT_FALSE(file.Unread());
  // The values have to be loaded again after the second Open. Those from the first one are
  // defaults, and saving them would replace the user's 45 with 30.
  values = ReadSettings(file.Copy(), kOneMonitor);
  EXPECT_EQ(values.refreshTime, 45);
  values.refreshTime = 77;
  EXPECT_EQ(file.Save(values, SaveMoment::Exit), std::nullopt);
  const IniFile saved = IniFile::Parse(store.files[kPath]);
  EXPECT_EQ(ReadSettings(saved, kOneMonitor).refreshTime, 77);
  // The unknown key survives only because the second Open replaced the empty copy with the file's
  // real contents.
  EXPECT_EQ(saved.ReadString("Mine", "Keep"), "1");
  // Since the file was read before this save, nothing had to be set aside.
  EXPECT_EQ(store.moveCalls, 0);

  // Held again at a later show: kept from the saves again, without a second message.
  const std::string ours = store.files[kPath];
  store.unreadable[kPath] = kHeld;
  EXPECT_EQ(file.Open(), std::nullopt);
  EXPECT_TRUE(file.Unread());
  values.refreshTime = 5;
  EXPECT_EQ(file.Save(values, SaveMoment::Exit), std::nullopt);
  EXPECT_EQ(store.files[kPath], ours);
}

// A file that still cannot be read at OK goes aside under the first free name: a file kept
// aside earlier, whatever it is, is never written over.
TEST(SettingsFileSave, AFileSetAsideNeverReplacesOneKeptEarlier) {
  struct Case {
    const char* name;
    std::vector<std::wstring> taken;  // names in use before OK
    std::wstring aside;               // where the user's file goes
    bool firstHeld = false;           // another program holds the file named first
  };
  const std::wstring bad = kAside;
  // The names are tried in order, the plain one first and then with 2, 3 and so on, and the first
  // free one is taken. With the plain name and 3 in use, the file goes to 2. A name whose file
  // cannot be read is still in use, so being unreadable must not be taken for being absent.
  const Case cases[] = {
      {"none kept yet", {}, bad},
      {"one kept", {bad}, bad + L"2"},
      {"two kept", {bad, bad + L"2"}, bad + L"3"},
      {"a gap is filled", {bad, bad + L"3"}, bad + L"2"},
      {"a name held by another program counts as taken", {bad}, bad + L"2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTextFileStore store = StoreWithUserFile(true);
    SettingsFile file(store, kPath);
    file.Open();
    store.unmovable.clear();  // still unreadable, but it can be moved
    for (const std::wstring& name : c.taken)
      store.files[name] = "kept earlier: " + std::string(name.begin(), name.end());
    if (c.firstHeld)
      store.unreadable[bad] = kHeld;
    // A snapshot from before the save, to prove that the files kept earlier have the same contents
    // afterwards.
    const std::map<std::wstring, std::string> before = store.files;

    EXPECT_EQ(file.Save(ReadSettings(file.Copy(), kOneMonitor), SaveMoment::OptionsOk),
              std::nullopt);
    EXPECT_EQ(store.files[c.aside], kUserFile);
    for (const std::wstring& name : c.taken)
      EXPECT_EQ(store.files[name], before.at(name));
    EXPECT_FALSE(file.Unread());
  }
  FakeTextFileStore store;
  // The number is appended in full, also with two digits.
  EXPECT_EQ(SettingsFile(store, kPath).AsidePath(12), bad + L"12");
}

TEST(IniFile, SerialisedTextReadsBackTheSame) {
  // The first text is made of odd lines: a bracket inside a section name, an empty name, a key
  // without a name and a heading that is never closed. The second has the same section twice in
  // different case, with a repeated key.
  const char* texts[] = {
      "[a]b]\nk=v\n[]\n=x\n[x=y\nz\n",
      "[S]\n  spaced key  =  spaced value  \nk2=a=b\n[s]\nK2=dup\nnew=1\n",
  };
  for (const char* text : texts) {
    const std::string once = IniFile::Parse(text).Serialise();
    // Compares the first output with the second, not with the input, since parsing may drop or
    // tidy lines. What has been written once must no longer change when it is read and written
    // again.
    EXPECT_EQ(IniFile::Parse(once).Serialise(), once) << text;
  }
  const IniFile merged = IniFile::Parse(texts[1]);
  // The line is split at its first equals sign, so the value keeps the second one. K2=dup from the
  // repeated section does not win over the earlier k2, while the new key from that section is
  // added to the first. Blanks are trimmed around names and values but kept inside them.
  EXPECT_EQ(merged.ReadString("S", "k2"), "a=b");
  EXPECT_EQ(merged.ReadString("S", "NEW"), "1");
  EXPECT_EQ(merged.ReadString("S", "spaced key"), "spaced value");
}

}  // namespace
}  // namespace vantrel
