// What Windows says of its theme (the app mode, High Contrast), and its entries for dark title
// bars and menus, looked up at run time.
#pragma once

#include <windows.h>

#include "platform/dark_mode.h"
#include "platform/theme.h"

namespace vantrel {

// AppsUseLightTheme of the current user, with its type.
AppModeValue ReadAppModeValue();
bool HighContrastOn();

// Whether the module exports the ordinal without a name. uxtheme's dark-mode entries are
// exported so on Windows; where the ordinal is a named function (another system, Wine) or
// missing, it is not the entry and must not be called.
bool ExportedByOrdinalOnly(HMODULE module, WORD ordinal);

// The real entries. Windows' build comes from ntdll's RtlGetNtVersionNumbers (GetVersionEx is
// told a lie by the manifest); the uxtheme ordinals are only looked up on a build that has them,
// and each is used only where ExportedByOrdinalOnly holds. Missing entries answer false.
class Win32DarkModeEntries final : public DarkModeEntries {
 public:
  std::uint32_t WindowsBuild() const override;
  bool SetPreferredAppMode(AppMode mode) override;
  bool AllowDarkModeForApp(bool allow) override;
  bool AllowDarkModeForWindow(WindowHandle window, bool allow) override;
  bool RefreshImmersiveColorPolicyState() override;
  bool FlushMenuThemes() override;
  bool SetWindowAttribute(WindowHandle window, int attribute, bool on) override;

  // The uxtheme entry by ordinal, or null; only looked up on builds from 1809 on.
  FARPROC UxthemeOrdinal(WORD ordinal) const;
};

// SetWindowTheme of uxtheme, looked up at its first use; false where it is missing.
bool SetControlTheme(HWND control, const wchar_t* subApp);

}  // namespace vantrel
