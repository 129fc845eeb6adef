// Dark title bars and menus: which of the system's entries are called, in which order, on which
// builds of Windows. Most of them are undocumented and exist only from Windows 10 1809 on; the
// entries themselves sit behind DarkModeEntries, each answering false where it is missing, so
// that nothing depends on them being there.
#pragma once

#include <cstdint>

#include "platform/window_manager.h"

namespace vantrel {

// Windows 10 1809: the first build with dark menus and dark title bars.
inline constexpr std::uint32_t kFirstDarkModeBuild = 17763;
// Windows 10 1903: uxtheme's ordinal 135 takes an app mode instead of a flag.
inline constexpr std::uint32_t kPreferredAppModeBuild = 18362;
// From this build the title bar's attribute is 20 (documented from Windows 11), before it 19.
inline constexpr std::uint32_t kDarkAttribute20Build = 18985;

// What ordinal 135 (SetPreferredAppMode) takes from build 18362 on.
enum class AppMode { Default = 0, AllowDark = 1, ForceDark = 2, ForceLight = 3 };

class DarkModeEntries {
 public:
  virtual ~DarkModeEntries() = default;
  // The build of Windows 10 or later; 0 on an older Windows or when it cannot be told.
  virtual std::uint32_t WindowsBuild() const = 0;
  // uxtheme, by ordinal only: 135 in either of its two forms, 133, 104, 136.
  virtual bool SetPreferredAppMode(AppMode mode) = 0;
  virtual bool AllowDarkModeForApp(bool allow) = 0;
  virtual bool AllowDarkModeForWindow(WindowHandle window, bool allow) = 0;
  virtual bool RefreshImmersiveColorPolicyState() = 0;
  virtual bool FlushMenuThemes() = 0;
  // DwmSetWindowAttribute with a BOOL.
  virtual bool SetWindowAttribute(WindowHandle window, int attribute, bool on) = 0;
};

// The title bar's dark-mode attribute on the build, 0 where there is none.
int DarkTitleBarAttribute(std::uint32_t build);

// The program's pop-up menus (the window menus and the tray menu among them) dark, or back to
// the system's default.
void ApplyProgramDarkMode(DarkModeEntries& entries, bool dark);
// One top-level window's title bar and its part in the dark menus.
void ApplyWindowDarkMode(DarkModeEntries& entries, WindowHandle window, bool dark);

}  // namespace vantrel
