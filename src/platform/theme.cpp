/*
 * Settles the theme in a fixed order of precedence and converts the theme option to and from its
 * settings text. Both conversions go through one table, so a name that is written reads back as
 * the same option.
 */
#include "platform/theme.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vantrel {
namespace {

// The first entry is also what ThemeOptionText returns for an unknown option, so System has to
// stay first.
constexpr std::array<std::pair<ThemeOption, std::string_view>, 3> kTexts = {{
    {ThemeOption::System, "System"},
    {ThemeOption::Light, "Light"},
    {ThemeOption::Dark, "Dark"},
}};

// Folds only A to Z, independent of the locale: "DARK" matches "Dark". Sizes are compared first
// because std::equal would otherwise read past a shorter b.
bool SameLetters(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

bool AppsAskedForDark(const AppModeValue& appMode) {
  return appMode.kind == AppModeValue::Kind::Number && appMode.number == 0;
}

Theme ChooseTheme(ThemeOption option, const AppModeValue& appMode, bool highContrast) {
  if (highContrast)
    return Theme::HighContrast;
  switch (option) {
    case ThemeOption::Light:
      return Theme::Light;
    case ThemeOption::Dark:
      return Theme::Dark;
    case ThemeOption::System:
      break;
  }
  return AppsAskedForDark(appMode) ? Theme::Dark : Theme::Light;
}

ThemeOption ThemeOptionFromText(std::optional<std::string_view> text) {
  if (text) {
    for (const auto& [option, name] : kTexts) {
      if (SameLetters(*text, name))
        return option;
    }
  }
  return ThemeOption::System;
}

std::string_view ThemeOptionText(ThemeOption option) {
  for (const auto& [known, name] : kTexts) {
    if (known == option)
      return name;
  }
  return kTexts[0].second;
}

}  // namespace vantrel
