/*
 * Maps colour roles to concrete colours per theme and lightens stored colours until they can be
 * read on a dark background. DisplayColour decodes a stored value, swaps a system colour for its
 * dark counterpart where there is one, and passes the result to LiftForContrast. That function
 * measures contrast through relative luminance and searches for a new lightness in HSL, converting
 * back to RGB at each trial. Everything here is computed from the arguments and one constant
 * table, so no call depends on an earlier one.
 */
#include "platform/palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel {
namespace {

// The system colour indexes (COLOR_* of the Windows headers) the palette speaks of.
enum SystemIndex : unsigned {
  kColorMenu = 4,
  kColorWindow = 5,
  kColorMenuText = 7,
  kColorWindowText = 8,
  kColorHighlight = 13,
  kColorHighlightText = 14,
  kColorBtnFace = 15,
  kColorBtnShadow = 16,
  kColorGrayText = 17,
  kColorBtnText = 18,
  kColorInfoText = 23,
  kColorInfoBk = 24,
};

// Builds the form DecodeColour recognises: System(8) is 0xFF000008, equal to kWindowTextColour,
// and decodes back to index 8.
constexpr ColourValue System(unsigned index) {
  return static_cast<ColourValue>(0xFF000000u | index);
}

// The light column holds system colour values and the dark one plain RGB, so an entry must be
// decoded according to the theme it was taken for.
struct RoleColours {
  ColourValue light;
  Rgb dark;
};

// In the order of ColourRole. The dark column follows Windows 11's own dark apps.
constexpr std::array<RoleColours, kColourRoleCount> kRoles = {{
    {System(kColorWindow), MakeRgb(25, 25, 25)},            // Window
    {System(kColorWindowText), MakeRgb(240, 240, 240)},     // WindowText
    {System(kColorGrayText), MakeRgb(154, 154, 154)},       // GrayText
    {System(kColorHighlight), MakeRgb(4, 57, 94)},          // Selection
    {System(kColorHighlightText), MakeRgb(255, 255, 255)},  // SelectionText
    {System(kColorBtnFace), MakeRgb(55, 55, 61)},           // InactiveSelection
    {System(kColorBtnFace), MakeRgb(32, 32, 32)},           // Face
    {System(kColorBtnText), MakeRgb(240, 240, 240)},        // FaceText
    {System(kColorBtnFace), MakeRgb(51, 51, 51)},           // ButtonFace
    {System(kColorBtnFace), MakeRgb(69, 69, 69)},           // ButtonHot
    {System(kColorBtnShadow), MakeRgb(38, 38, 38)},         // ButtonPressed
    {System(kColorBtnShadow), MakeRgb(100, 100, 100)},      // Border
    {System(kColorHighlight), MakeRgb(76, 194, 255)},       // Accent
    {System(kColorHighlightText), MakeRgb(0, 0, 0)},        // AccentText
}};

// Undoes the sRGB curve for one channel from 0 to 255. Channel 10 is 0.0392 and takes the straight
// part near black; channel 11 is 0.0431 and takes the power.
double Linear(unsigned channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Hsl {
  double h = 0;  // 0 to 1
  double s = 0;
  double l = 0;
};

// Pure red has high 1 and low 0, which gives lightness 0.5, saturation 1 and hue 0.
Hsl ToHsl(Rgb colour) {
  const double r = (colour & 0xFF) / 255.0;
  const double g = ((colour >> 8) & 0xFF) / 255.0;
  const double b = ((colour >> 16) & 0xFF) / 255.0;
  const double high = std::max({r, g, b});
  const double low = std::min({r, g, b});
  Hsl out;
  out.l = (high + low) / 2;
  const double d = high - low;
  // A grey has no hue and would divide by zero below; it leaves with hue and saturation 0.
  if (d <= 0)
    return out;
  out.s = out.l > 0.5 ? d / (2 - high - low) : d / (high + low);
  // The strongest channel sets the base of the hue, in sixths of the circle. Adding 6 keeps it
  // from going negative when blue exceeds green: (255, 0, 128) gives -0.5 + 6 = 5.5, so about 0.92
  // after the division.
  if (high == r)
    out.h = (g - b) / d + (g < b ? 6 : 0);
  else if (high == g)
    out.h = (b - r) / d + 2;
  else
    out.h = (r - g) / d + 4;
  out.h /= 6;
  return out;
}

// One channel as a function of its place on the hue circle: it rises from p to q over the first
// sixth, stays at q up to a half, falls back to p by two thirds and rests there. Callers pass a
// hue shifted by at most a third, so a single wrap brings t into range.
double HueChannel(double p, double q, double t) {
  if (t < 0)
    t += 1;
  if (t > 1)
    t -= 1;
  if (t < 1.0 / 6)
    return p + (q - p) * 6 * t;
  if (t < 1.0 / 2)
    return q;
  if (t < 2.0 / 3)
    return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

Rgb FromHsl(const Hsl& hsl) {
  double r = hsl.l, g = hsl.l, b = hsl.l;
  if (hsl.s > 0) {
    // q is the strongest channel and p the weakest, with the lightness halfway between. For pure
    // red q is 1 and p is 0, so red gets q and the other two get p.
    const double q = hsl.l < 0.5 ? hsl.l * (1 + hsl.s) : hsl.l + hsl.s - hsl.l * hsl.s;
    const double p = 2 * hsl.l - q;
    r = HueChannel(p, q, hsl.h + 1.0 / 3);
    g = HueChannel(p, q, hsl.h);
    b = HueChannel(p, q, hsl.h - 1.0 / 3);
  }
  // Rounds to the nearest step, so that a colour converted to HSL and back does not drift darker;
  // the clamp absorbs small floating-point overshoots.
  const auto byte = [](double v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  return MakeRgb(byte(r), byte(g), byte(b));
}

}  // namespace

// The role's number is the row in kRoles, so the table and the enum must change together. High
// Contrast shares the light column.
ColourValue RoleColour(Theme theme, ColourRole role) {
  const RoleColours& colours = kRoles[static_cast<std::size_t>(role)];
  return theme == Theme::Dark ? static_cast<ColourValue>(colours.dark) : colours.light;
}

double RelativeLuminance(Rgb colour) {
  return 0.2126 * Linear(colour & 0xFF) + 0.7152 * Linear((colour >> 8) & 0xFF) +
         0.0722 * Linear((colour >> 16) & 0xFF);
}

double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05 keeps
  // the divisor above zero: white against black is 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb LiftForContrast(Rgb colour, Rgb background, double ratio) {
  colour &= 0xFFFFFF;
  // The ratio alone would also accept a colour darker than the background, and the search below
  // relies on more lightness meaning more contrast, so the colour must be the lighter of the two
  // as well. Pure red on (25, 25, 25) reaches only about 4.4 and is lifted a little.
  const auto enough = [&](Rgb c) {
    return ContrastRatio(c, background) >= ratio &&
           RelativeLuminance(c) >= RelativeLuminance(background);
  };
  if (enough(colour))
    return colour;
  constexpr Rgb kWhite = 0xFFFFFF;
  if (!enough(kWhite))
    return kWhite;
  // Lightness only grows each channel, so the contrast grows with it: the least lightness that
  // is enough is found by halving.
  Hsl hsl = ToHsl(colour);
  double low = hsl.l;
  double high = 1.0;
  // low starts at the colour that failed and high at white, which passed, and each round keeps
  // that split. After 24 halvings the gap is below one ten-millionth, far finer than a channel
  // step of 1/255.
  for (int i = 0; i < 24; ++i) {
    hsl.l = (low + high) / 2;
    (enough(FromHsl(hsl)) ? high : low) = hsl.l;
  }
  hsl.l = high;
  Rgb lifted = FromHsl(hsl);
  // Rounding to whole channels may fall a hair short.
  while (!enough(lifted) && hsl.l < 1.0) {
    hsl.l = std::min(1.0, hsl.l + 1.0 / 255);
    lifted = FromHsl(hsl);
  }
  return lifted;
}

// Menu and tooltip colours share the roles of dialog faces and their text. An index not listed,
// such as 16, yields nothing, and DisplayColour then asks the system for its colour.
std::optional<ColourRole> DarkCounterpart(unsigned systemIndex) {
  switch (systemIndex) {
    case kColorWindow:
      return ColourRole::Window;
    case kColorWindowText:
      return ColourRole::WindowText;
    case kColorGrayText:
      return ColourRole::GrayText;
    case kColorHighlight:
      return ColourRole::Selection;
    case kColorHighlightText:
      return ColourRole::SelectionText;
    case kColorBtnFace:
    case kColorMenu:
    case kColorInfoBk:
      return ColourRole::Face;
    case kColorBtnText:
    case kColorMenuText:
    case kColorInfoText:
      return ColourRole::FaceText;
    default:
      return std::nullopt;
  }
}

ColourValue DisplayColour(ColourValue stored, Theme theme, Rgb background,
                          const SystemColours& systemColours) {
  // Outside dark the result may still be a system colour value that the caller has to decode; in
  // dark it is plain RGB.
  if (theme != Theme::Dark)
    return stored;
  const DecodedColour decoded = DecodeColour(stored);
  Rgb colour = decoded.rgb;
  // A stored 0xFF000008 becomes WindowText, (240, 240, 240). Without a counterpart or a
  // systemColours function the colour starts as black and is lifted like any other.
  if (decoded.system) {
    if (const auto role = DarkCounterpart(decoded.systemIndex))
      colour = static_cast<Rgb>(RoleColour(Theme::Dark, *role));
    else
      colour = systemColours ? systemColours(decoded.systemIndex) & 0xFFFFFF : 0;
  }
  return static_cast<ColourValue>(LiftForContrast(colour, background));
}

}  // namespace vantrel
