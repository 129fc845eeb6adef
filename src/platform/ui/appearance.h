// The program's look: the theme in force, the palette's colours and brushes by role, and the one
// event by which every window of the program hears of a change of theme.
#pragma once

#include <windows.h>

#include <array>

#include "platform/dark_mode.h"
#include "platform/palette.h"
#include "platform/theme.h"

namespace vantrel::ui {

// Sent to every form of the program, visible or hidden, when the theme changes.
inline constexpr UINT kWmThemeChanged = WM_APP + 0x3E0;

// A GDI object made for the theme, counted while it lives: Wine answers no GetGuiResources, so
// the holders' own count is what shows that a switch frees what the one before made.
class ThemeObject {
 public:
  ThemeObject() = default;
  explicit ThemeObject(HGDIOBJ object);
  ~ThemeObject() { Reset(); }
  ThemeObject(const ThemeObject&) = delete;
  ThemeObject& operator=(const ThemeObject&) = delete;
  ThemeObject(ThemeObject&& other) noexcept;
  ThemeObject& operator=(ThemeObject&& other) noexcept;

  HGDIOBJ Get() const { return object_; }
  void Reset();
  // The objects alive now, in the whole program.
  static int Live();

 private:
  HGDIOBJ object_ = nullptr;
};

class Appearance {
 public:
  static Appearance& Instance();
  Appearance(const Appearance&) = delete;
  Appearance& operator=(const Appearance&) = delete;

  Theme Current() const { return theme_; }
  bool Dark() const { return theme_ == Theme::Dark; }
  COLORREF Colour(ColourRole role) const;
  // In light and High Contrast the system's own brush; in dark one made for the theme.
  HBRUSH Brush(ColourRole role) const;
  // A colour the user chose (a category colour of the list) as drawn on the background: as it
  // is in light and High Contrast, its dark counterpart or lifted to be readable in dark.
  COLORREF UserColourOn(ColourValue stored, COLORREF background) const;

  ThemeOption Option() const { return option_; }
  // The user's option, once the settings are loaded and at OK in the options dialog.
  void SetOption(ThemeOption option);
  // Windows' app mode or High Contrast may have changed.
  void SystemChanged();
  // Puts the theme in force and has every form of the program hear of it.
  void Apply(Theme theme);

  // The system's dark-mode entries; a test may hand in others (null for the real ones again).
  DarkModeEntries& Entries();
  void SetEntries(DarkModeEntries* entries) { entries_ = entries; }

 private:
  Appearance() = default;
  void Reevaluate();

  Theme theme_ = Theme::Light;
  ThemeOption option_ = ThemeOption::System;
  std::array<ThemeObject, kColourRoleCount> brushes_;
  DarkModeEntries* entries_ = nullptr;
};

// Whether the window is drawn dark: the theme is dark and the window's form follows the theme
// (the quick search box, the quick list, the about box, the update window and the highlight
// frame keep their own art).
bool DarkFor(HWND hwnd);

}  // namespace vantrel::ui
