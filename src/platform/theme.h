// The program's theme: the user's option, what Windows says of its app mode, and High Contrast,
// decided in one place.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

// The option "Theme" of the options dialog.
enum class ThemeOption { System, Light, Dark };

// How the program draws. Light and High Contrast use the system's colours, as they always did;
// dark uses colours of its own.
enum class Theme { Light, Dark, HighContrast };

// AppsUseLightTheme under HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize,
// as it was read.
struct AppModeValue {
  enum class Kind { Missing, Number, OtherType, Unreadable };
  Kind kind = Kind::Missing;
  std::uint32_t number = 0;  // a REG_DWORD's value
};

// Only a REG_DWORD of 0 asks apps for dark; a value that is missing, of another type or
// unreadable means light.
bool AppsAskedForDark(const AppModeValue& appMode);

// High Contrast wins over everything; then the option, "Same as Windows" asking the app mode.
Theme ChooseTheme(ThemeOption option, const AppModeValue& appMode, bool highContrast);

// The option as the settings file holds it: "System", "Light" or "Dark" in any case; anything
// else, or nothing, reads as System.
ThemeOption ThemeOptionFromText(std::optional<std::string_view> text);
std::string_view ThemeOptionText(ThemeOption option);

}  // namespace vantrel
