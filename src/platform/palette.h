// Every colour the program draws, by role, for each theme, and the rules that keep the list's
// category colours readable on a dark page.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/colour_value.h"
#include "platform/theme.h"

namespace vantrel {

enum class ColourRole {
  Window,  // the page of lists, trees and edit fields
  WindowText,
  GrayText,   // disabled text
  Selection,  // a selected row while its control has the focus
  SelectionText,
  InactiveSelection,  // a selected row of a control without the focus
  Face,               // dialogs, tool bars, the status bar, tabs and the menu bar
  FaceText,
  ButtonFace,
  ButtonHot,  // a button or menu item under the mouse
  ButtonPressed,
  Border,      // frames of fields, buttons and groups
  Accent,      // a ticked box, the selected tab's mark
  AccentText,  // the tick on the accent
};
inline constexpr int kColourRoleCount = static_cast<int>(ColourRole::AccentText) + 1;

// The role's colour in the theme: in light and High Contrast a system colour value (so they look
// exactly as the system draws them), in dark an RGB value of ours.
ColourValue RoleColour(Theme theme, ColourRole role);

// 0x00BBGGRR, as DecodedColour::rgb.
using Rgb = std::uint32_t;
constexpr Rgb MakeRgb(int red, int green, int blue) {
  return static_cast<Rgb>(red) | (static_cast<Rgb>(green) << 8) | (static_cast<Rgb>(blue) << 16);
}

// WCAG 2 relative luminance (0 black to 1 white) and contrast ratio (1 to 21).
double RelativeLuminance(Rgb colour);
double ContrastRatio(Rgb a, Rgb b);
// The contrast a text colour needs on its background to be easy to read.
inline constexpr double kReadableContrast = 4.5;

// The colour made lighter, its hue and saturation kept, just until it reaches the ratio against
// the (dark) background; white when even that falls short. A colour that reaches it already is
// returned as it is.
Rgb LiftForContrast(Rgb colour, Rgb background, double ratio = kReadableContrast);

// The role that stands in dark for a system colour (by its COLOR_* index), if any.
std::optional<ColourRole> DarkCounterpart(unsigned systemIndex);

// Reads the system's colour by index; only asked in dark, for a system colour without a
// counterpart.
using SystemColours = std::function<Rgb(unsigned systemIndex)>;

// A category colour of the list (VisColor, InvisColor, SystemColor) as drawn on the given
// background. In light and High Contrast the stored value is drawn as it is. In dark a system
// colour takes its counterpart, and any colour is lifted to be readable on the background. The
// stored value never changes: this is for display only.
ColourValue DisplayColour(ColourValue stored, Theme theme, Rgb background,
                          const SystemColours& systemColours);

}  // namespace vantrel
