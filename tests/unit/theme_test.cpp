/*
 * Covers the path from the user's theme option to what is drawn. The option, the system's app mode
 * and High Contrast choose a theme; the theme then maps colour roles and stored category colours
 * to values, lifted in dark until they are readable on their background. The last part replaces
 * the Windows entry points with a recorder, so that the exact calls and their order can be
 * compared for each build without touching the system. Colours keep red in the low byte and blue
 * in the third.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/dark_mode.h"
#include "platform/palette.h"
#include "platform/theme.h"

namespace vantrel {
namespace {

using Kind = AppModeValue::Kind;

TEST(ChooseTheme, OptionByAppModeByHighContrast) {
  struct Case {
    ThemeOption option;
    AppModeValue appMode;
    Theme light;  // without High Contrast; with it, always HighContrast
  };
  // Missing, text and unreadable values also hold the number 0, which means dark in a real number.
  // The kind must therefore be looked at first, or a system without the setting would turn dark.
  const AppModeValue missing{Kind::Missing, 0};
  const AppModeValue dark{Kind::Number, 0};
  const AppModeValue light{Kind::Number, 1};
  const AppModeValue other{Kind::Number, 7};  // any number but 0 asks for light
  const AppModeValue text{Kind::OtherType, 0};
  const AppModeValue unreadable{Kind::Unreadable, 0};
  const Case cases[] = {
      {ThemeOption::System, missing, Theme::Light}, {ThemeOption::System, dark, Theme::Dark},
      {ThemeOption::System, light, Theme::Light},   {ThemeOption::System, other, Theme::Light},
      {ThemeOption::System, text, Theme::Light},    {ThemeOption::System, unreadable, Theme::Light},
      {ThemeOption::Light, dark, Theme::Light},     {ThemeOption::Light, missing, Theme::Light},
      {ThemeOption::Dark, light, Theme::Dark},      {ThemeOption::Dark, missing, Theme::Dark},
      {ThemeOption::Dark, unreadable, Theme::Dark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ThemeOptionText(c.option)) + " / kind " +
                 std::to_string(static_cast<int>(c.appMode.kind)) + " value " +
                 std::to_string(c.appMode.number));
    // High Contrast outranks even an explicit Light or Dark option, so each row is run a second
    // time with it on.
    EXPECT_EQ(ChooseTheme(c.option, c.appMode, false), c.light);
    EXPECT_EQ(ChooseTheme(c.option, c.appMode, true), Theme::HighContrast);
  }
}

TEST(ThemeOptionText, ThreeNamesInAnyCaseElseSystem) {
  struct Case {
    std::optional<std::string_view> text;
    ThemeOption option;
  };
  // Case is ignored but spaces are not trimmed: "Dark " is an unknown name and falls back to
  // System, as an absent or empty text does.
  const Case cases[] = {
      {"System", ThemeOption::System},     {"Light", ThemeOption::Light},
      {"Dark", ThemeOption::Dark},         {"dark", ThemeOption::Dark},
      {"LIGHT", ThemeOption::Light},       {"Blue", ThemeOption::System},
      {"Dark ", ThemeOption::System},      {"", ThemeOption::System},
      {std::nullopt, ThemeOption::System},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ThemeOptionFromText(c.text), c.option) << (c.text ? *c.text : "(none)");
  // The text written for an option must read back as the same option, or a saved choice would be
  // lost on the next load.
  for (ThemeOption option : {ThemeOption::System, ThemeOption::Light, ThemeOption::Dark})
    EXPECT_EQ(ThemeOptionFromText(ThemeOptionText(option)), option);
}

// --- Colours ---------------------------------------------------------------------------------

constexpr Rgb kDarkPage = MakeRgb(25, 25, 25);

// Drops the top byte, which tells a system colour from a fixed one. For a system colour what
// remains is its index and not a colour, so the caller must know that the value is fixed.
Rgb RgbOf(ColourValue value) {
  return static_cast<Rgb>(value) & 0xFFFFFF;
}

// The hue in degrees, for colours that have one.
double Hue(Rgb colour) {
  // Greys must not be passed in: their highest and lowest parts are equal, so d is 0 and the
  // divisions below have no meaning.
  const double r = (colour & 0xFF) / 255.0, g = ((colour >> 8) & 0xFF) / 255.0,
               b = ((colour >> 16) & 0xFF) / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b}), d = high - low;
  // Navy (0, 0, 128) has blue highest, so h is 0 + 4, and times 60 that is 240 degrees.
  double h = high == r   ? std::fmod((g - b) / d, 6.0)
             : high == g ? (b - r) / d + 2
                         : (r - g) / d + 4;
  h *= 60;
  // fmod keeps the sign of its first argument, so a red with more blue than green comes out
  // negative: (255, 0, 51) gives -12, which becomes 348.
  return h < 0 ? h + 360 : h;
}

TEST(Palette, DarkPageRolesAreReadableAndLightRolesAreTheSystemsOwn) {
  EXPECT_EQ(RgbOf(RoleColour(Theme::Dark, ColourRole::Window)), kDarkPage);
  // Each text role has to be readable both on the page and on the face colour, since the same dark
  // text colours serve on either background.
  const ColourRole texts[] = {ColourRole::WindowText, ColourRole::GrayText, ColourRole::FaceText};
  for (ColourRole text : texts) {
    EXPECT_GE(ContrastRatio(RgbOf(RoleColour(Theme::Dark, text)), kDarkPage), kReadableContrast);
    EXPECT_GE(ContrastRatio(RgbOf(RoleColour(Theme::Dark, text)),
                            RgbOf(RoleColour(Theme::Dark, ColourRole::Face))),
              kReadableContrast);
  }
  EXPECT_GE(ContrastRatio(RgbOf(RoleColour(Theme::Dark, ColourRole::SelectionText)),
                          RgbOf(RoleColour(Theme::Dark, ColourRole::Selection))),
            kReadableContrast);
  // The selection stands out from the page it lies on.
  EXPECT_NE(RoleColour(Theme::Dark, ColourRole::Selection),
            RoleColour(Theme::Dark, ColourRole::Window));
  // Walks the roles by number, which relies on the enumerators running from 0 without gaps. Light
  // and High Contrast must share one set of system colours, so that the user's own scheme shows
  // through; dark must hold none, because a system colour could be dark on the dark page.
  for (int i = 0; i < kColourRoleCount; ++i) {
    const auto role = static_cast<ColourRole>(i);
    for (Theme theme : {Theme::Light, Theme::HighContrast}) {
      EXPECT_TRUE(DecodeColour(RoleColour(theme, role)).system) << i;
      EXPECT_EQ(RoleColour(theme, role), RoleColour(Theme::Light, role)) << i;
    }
    EXPECT_FALSE(DecodeColour(RoleColour(Theme::Dark, role)).system) << i;
  }
  EXPECT_EQ(RoleColour(Theme::Light, ColourRole::WindowText), kWindowTextColour);
  EXPECT_EQ(RoleColour(Theme::Light, ColourRole::GrayText), kGrayTextColour);
}

TEST(Palette, ContrastFollowsWcag) {
  // White over black is (1 + 0.05) / (0 + 0.05) = 21, and swapping the arguments must not turn the
  // ratio upside down.
  EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0x000000), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(MakeRgb(119, 119, 119), 0xFFFFFF), 4.48, 0.01);
  EXPECT_NEAR(RelativeLuminance(MakeRgb(255, 0, 0)), 0.2126, 1e-9);
}

// Lifted just enough, hue kept; readable colours stay as they are.
TEST(Palette, LiftReachesTheContrastKeepingTheHue) {
  struct Case {
    const char* name;
    Rgb colour;
    bool lifted;
  };
  // The flag says whether the colour falls short of the readable ratio on the dark page. Those
  // that already reach it must come back bit for bit unchanged.
  const Case cases[] = {
      {"navy", MakeRgb(0, 0, 128), true},
      {"pure blue", MakeRgb(0, 0, 255), true},
      {"pure red", MakeRgb(255, 0, 0), true},  // 4.40 : 1 on the dark page
      {"dark green", MakeRgb(0, 100, 0), true},
      {"maroon", MakeRgb(128, 0, 0), true},
      {"black", MakeRgb(0, 0, 0), true},
      {"dark grey", MakeRgb(64, 64, 64), true},
      {"white", MakeRgb(255, 255, 255), false},
      {"yellow", MakeRgb(255, 255, 0), false},
      {"light blue", MakeRgb(120, 180, 255), false},
      {"grey text", MakeRgb(154, 154, 154), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rgb out = LiftForContrast(c.colour, kDarkPage);
    EXPECT_GE(ContrastRatio(out, kDarkPage), kReadableContrast);
    if (!c.lifted) {
      EXPECT_EQ(out, c.colour);
      continue;
    }
    EXPECT_NE(out, c.colour);
    // Just enough: the colour is not lifted far past the ratio.
    EXPECT_LT(ContrastRatio(out, kDarkPage), kReadableContrast + 0.35);
    const Rgb in = c.colour;
    // Greys, black among them, have no hue to compare. For them the check is that the three parts
    // stay equal, so that lifting adds no tint.
    const bool grey = (in & 0xFF) == ((in >> 8) & 0xFF) && (in & 0xFF) == ((in >> 16) & 0xFF);
    if (grey) {
      EXPECT_EQ(out & 0xFF, (out >> 8) & 0xFF);
      EXPECT_EQ(out & 0xFF, (out >> 16) & 0xFF);
    } else {
      // Hue is a circle: 359 and 1 degrees differ by 358 as numbers but by 2 on the circle, so the
      // smaller way round is the one compared.
      const double shift = std::fabs(Hue(out) - Hue(in));
      EXPECT_LT(std::min(shift, 360 - shift), 3.0) << std::hex << out;
    }
  }
}

// White itself has only about 3 : 1 on this mid grey, short of the readable ratio. The lift still
// ends at white and does not turn to a dark colour, which would contrast more.
TEST(Palette, LiftGivesWhiteWhereNothingElseReaches) {
  EXPECT_EQ(LiftForContrast(MakeRgb(0, 0, 255), MakeRgb(150, 150, 150)), 0xFFFFFFu);
}

// The list's category colours: the stored value never changes; in dark a system colour takes its
// counterpart and any colour is lifted to be readable on the row's background.
TEST(Palette, CategoryColoursByTheme) {
  const Rgb selection = RgbOf(RoleColour(Theme::Dark, ColourRole::Selection));
  // Stands in for the system's colour table. Index 26 gets a blue of its own, and other indexes
  // give a near-black that would be noticed if window or grey text were read from here instead of
  // from the dark palette.
  const SystemColours system = [](unsigned index) {
    return index == 26 ? MakeRgb(0, 102, 204) : MakeRgb(1, 2, 3);  // COLOR_HOTLIGHT
  };
  struct Case {
    const char* name;
    ColourValue stored;
    Theme theme;
    Rgb background;
    std::optional<Rgb> expected;  // when a fixed colour is expected
  };
  // Stored values have blue in the high byte, so 0x800000 is navy and 0x00FFFF is yellow.
  // 0xFF00001A is a system colour with index 0x1A, which is 26. A row without an expected colour
  // is checked only for readability in dark, and for being unchanged in the other themes.
  const Case cases[] = {
      {"light keeps a system colour", kWindowTextColour, Theme::Light, 0xFFFFFF, std::nullopt},
      {"light keeps a dark colour", 0x800000, Theme::Light, 0xFFFFFF, std::nullopt},
      {"High Contrast keeps it", 0x800000, Theme::HighContrast, 0x000000, std::nullopt},
      {"window text", kWindowTextColour, Theme::Dark, kDarkPage, MakeRgb(240, 240, 240)},
      {"grey text", kGrayTextColour, Theme::Dark, kDarkPage, MakeRgb(154, 154, 154)},
      {"red, lifted", kPureRed, Theme::Dark, kDarkPage, std::nullopt},
      {"navy, lifted", 0x800000, Theme::Dark, kDarkPage, std::nullopt},
      {"navy on the selection", 0x800000, Theme::Dark, selection, std::nullopt},
      {"hot-track colour, read and lifted", static_cast<ColourValue>(0xFF00001A), Theme::Dark,
       kDarkPage, std::nullopt},
      {"yellow stays", 0x00FFFF, Theme::Dark, kDarkPage, MakeRgb(255, 255, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColourValue shown = DisplayColour(c.stored, c.theme, c.background, system);
    if (c.theme != Theme::Dark) {
      EXPECT_EQ(shown, c.stored);
      continue;
    }
    // This has to stop the test: RgbOf would take a system colour's index for a colour, and the
    // ratio below would mean nothing.
    ASSERT_FALSE(DecodeColour(shown).system);
    EXPECT_GE(ContrastRatio(RgbOf(shown), c.background), kReadableContrast);
    if (c.expected) {
      EXPECT_EQ(RgbOf(shown), *c.expected);
    }
  }
  // The hot-track colour came from the system's reading, blue kept.
  const Rgb hot =
      RgbOf(DisplayColour(static_cast<ColourValue>(0xFF00001A), Theme::Dark, kDarkPage, system));
  EXPECT_GT((hot >> 16) & 0xFF, hot & 0xFF);
}

// --- Dark title bars and menus ---------------------------------------------------------------

// Records every call; an entry answers false while it is "missing".
class RecordingEntries final : public DarkModeEntries {
 public:
  // The build and the presence of the entries are set apart, so a test can pair a new build with
  // entries that are not there.
  RecordingEntries(std::uint32_t build, bool present) : build_(build), present_(present) {}
  std::uint32_t WindowsBuild() const override { return build_; }
  bool SetPreferredAppMode(AppMode mode) override {
    // The mode is logged as its number, so the expected lists below hold 2 for dark and 0 for
    // light.
    return Note("SetPreferredAppMode " + std::to_string(static_cast<int>(mode)));
  }
  bool AllowDarkModeForApp(bool allow) override {
    return Note("AllowDarkModeForApp " + std::to_string(allow));
  }
  bool AllowDarkModeForWindow(WindowHandle window, bool allow) override {
    return Note("AllowDarkModeForWindow " + std::to_string(window) + " " + std::to_string(allow));
  }
  bool RefreshImmersiveColorPolicyState() override {
    return Note("RefreshImmersiveColorPolicyState");
  }
  bool FlushMenuThemes() override { return Note("FlushMenuThemes"); }
  // Logged under the name of the Windows function, with the attribute number, because that number
  // is what differs between builds.
  bool SetWindowAttribute(WindowHandle window, int attribute, bool on) override {
    return Note("DwmSetWindowAttribute " + std::to_string(window) + " " +
                std::to_string(attribute) + " " + std::to_string(on));
  }
  // Holds the calls in the order made; the build query is left out, so asking for it more than
  // once does not upset a comparison.
  std::vector<std::string> calls;

 private:
  // The call is noted before the answer is given, so an entry that reports failure still shows up
  // as tried.
  bool Note(std::string call) {
    calls.push_back(std::move(call));
    return present_;
  }
  std::uint32_t build_;
  bool present_;
};

TEST(DarkMode, WhatIsCalledOnEachBuild) {
  struct Case {
    const char* name;
    std::uint32_t build;
    bool dark;
    std::vector<std::string> calls;  // the program's, then those for window 42
  };
  // Builds before 17763 get no call at all. 17763 allows dark mode for the program, while from the
  // 18362 row on a preferred mode is set instead; the title bar attribute is 19 up to there and 20
  // in the 19041 row. Going back to light makes the same calls with the values turned off.
  const Case cases[] = {
      {"Windows 7 or 8 (no build of 10)", 0, true, {}},
      {"Windows 10 1507", 10240, true, {}},
      {"Windows 10 1803", 17134, true, {}},
      {"Windows 10 1809",
       17763,
       true,
       {"AllowDarkModeForApp 1", "RefreshImmersiveColorPolicyState", "FlushMenuThemes",
        "AllowDarkModeForWindow 42 1", "DwmSetWindowAttribute 42 19 1"}},
      {"Windows 10 1903",
       18362,
       true,
       {"SetPreferredAppMode 2", "RefreshImmersiveColorPolicyState", "FlushMenuThemes",
        "AllowDarkModeForWindow 42 1", "DwmSetWindowAttribute 42 19 1"}},
      {"Windows 10 2004",
       19041,
       true,
       {"SetPreferredAppMode 2", "RefreshImmersiveColorPolicyState", "FlushMenuThemes",
        "AllowDarkModeForWindow 42 1", "DwmSetWindowAttribute 42 20 1"}},
      {"Windows 11, back to light",
       22621,
       false,
       {"SetPreferredAppMode 0", "RefreshImmersiveColorPolicyState", "FlushMenuThemes",
        "AllowDarkModeForWindow 42 0", "DwmSetWindowAttribute 42 20 0"}},
      {"Windows 10 1809, back to light",
       17763,
       false,
       {"AllowDarkModeForApp 0", "RefreshImmersiveColorPolicyState", "FlushMenuThemes",
        "AllowDarkModeForWindow 42 0", "DwmSetWindowAttribute 42 19 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every entry missing changes nothing in what is tried, and nothing stops half-way.
    for (bool present : {true, false}) {
      RecordingEntries entries(c.build, present);
      // The program's calls come first and the window's after them, since the lists are compared
      // in order. The recorder is new for each run, so no calls carry over.
      ApplyProgramDarkMode(entries, c.dark);
      ApplyWindowDarkMode(entries, 42, c.dark);
      EXPECT_EQ(entries.calls, c.calls);
    }
  }
}

// Tests both sides of each border: 17762 has no attribute, shown as 0, 17763 to 18984 use 19, and
// 18985 onwards uses 20.
TEST(DarkMode, TitleBarAttributeByBuild) {
  EXPECT_EQ(DarkTitleBarAttribute(0), 0);
  EXPECT_EQ(DarkTitleBarAttribute(17762), 0);
  EXPECT_EQ(DarkTitleBarAttribute(17763), 19);
  EXPECT_EQ(DarkTitleBarAttribute(18984), 19);
  EXPECT_EQ(DarkTitleBarAttribute(18985), 20);
  EXPECT_EQ(DarkTitleBarAttribute(22000), 20);
}

}  // namespace
}  // namespace vantrel
