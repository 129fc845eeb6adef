/*
 * Holds the current theme and its brushes for the whole program and tells open forms when the
 * theme changes. A new option or a system change leads to Reevaluate, which chooses a theme, and
 * Apply, which does work only if it differs from the current one. Drawing code then asks for
 * colours and brushes by role. ThemeObject owns each GDI object and keeps a shared count of those
 * alive.
 */
#include "platform/ui/appearance.h"

#include <utility>
#include <vector>

#include "platform/ui/wnd.h"
#include "platform/win32_colour.h"
#include "platform/win32_system_theme.h"

namespace vantrel::ui {
namespace {

int liveObjects = 0;

BOOL CALLBACK CollectForm(HWND hwnd, LPARAM list) {
  if (Form::OfWindow(hwnd))
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

}  // namespace

ThemeObject::ThemeObject(HGDIOBJ object) : object_(object) {
  if (object_)
    ++liveObjects;
}

// The object only changes owner, so the live count stays as it is.
ThemeObject::ThemeObject(ThemeObject&& other) noexcept
    : object_(std::exchange(other.object_, nullptr)) {}

ThemeObject& ThemeObject::operator=(ThemeObject&& other) noexcept {
  // Without this test, assigning an object to itself would delete the handle it is meant to keep.
  if (this != &other) {
    Reset();
    object_ = std::exchange(other.object_, nullptr);
  }
  return *this;
}

void ThemeObject::Reset() {
  if (!object_)
    return;
  ::DeleteObject(object_);
  object_ = nullptr;
  --liveObjects;
}

int ThemeObject::Live() {
  return liveObjects;
}

Appearance& Appearance::Instance() {
  static Appearance appearance;
  return appearance;
}

COLORREF Appearance::Colour(ColourRole role) const {
  return ToColorRef(RoleColour(theme_, role));
}

HBRUSH Appearance::Brush(ColourRole role) const {
  // Only dark fills brushes_. Otherwise the role's colour is a system value, and its index selects
  // a brush that the system owns and the caller must not delete.
  if (const HGDIOBJ own = brushes_[static_cast<std::size_t>(role)].Get())
    return static_cast<HBRUSH>(own);
  return ::GetSysColorBrush(static_cast<int>(DecodeColour(RoleColour(theme_, role)).systemIndex));
}

COLORREF Appearance::UserColourOn(ColourValue stored, COLORREF background) const {
  const auto system = [](unsigned index) {
    return static_cast<Rgb>(::GetSysColor(static_cast<int>(index)));
  };
  return ToColorRef(DisplayColour(stored, theme_, static_cast<Rgb>(background & 0xFFFFFF), system));
}

// Entries set in entries_ take the place of the system's own.
DarkModeEntries& Appearance::Entries() {
  static Win32DarkModeEntries system;
  return entries_ ? *entries_ : system;
}

void Appearance::SetOption(ThemeOption option) {
  option_ = option;
  Reevaluate();
}

void Appearance::SystemChanged() {
  Reevaluate();
}

// The registry is read only when the option asks Windows.
void Appearance::Reevaluate() {
  const AppModeValue appMode = option_ == ThemeOption::System ? ReadAppModeValue() : AppModeValue{};
  Apply(ChooseTheme(option_, appMode, HighContrastOn()));
}

void Appearance::Apply(Theme theme) {
  if (theme == theme_)
    return;
  // Set before the loop, because Dark and Colour read it while the brushes are made.
  theme_ = theme;
  for (int i = 0; i < kColourRoleCount; ++i) {
    ThemeObject& brush = brushes_[static_cast<std::size_t>(i)];
    brush.Reset();
    if (Dark())
      brush = ThemeObject(::CreateSolidBrush(Colour(static_cast<ColourRole>(i))));
  }
  ApplyProgramDarkMode(Entries(), Dark());
  // The windows are collected before any message is sent, since a handler may create or destroy
  // windows. IsWindow then skips a form that an earlier handler closed.
  std::vector<HWND> forms;
  ::EnumThreadWindows(::GetCurrentThreadId(), CollectForm, reinterpret_cast<LPARAM>(&forms));
  for (HWND form : forms) {
    if (::IsWindow(form))
      ::SendMessageW(form, kWmThemeChanged, 0, 0);
  }
}

// A control takes its answer from the form at the root of its window tree; a null window, or a
// root that is no Form, is not drawn dark.
bool DarkFor(HWND hwnd) {
  if (!Appearance::Instance().Dark() || !hwnd)
    return false;
  const Form* form = Form::OfWindow(::GetAncestor(hwnd, GA_ROOT));
  return form && form->FollowsTheme();
}

}  // namespace vantrel::ui
