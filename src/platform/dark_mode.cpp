/*
 * Decides from the Windows build which dark-mode entries are called; below 17763 both Apply
 * functions return without calling more than the build query. One switches the whole program, the
 * other a single window.
 */
#include "platform/dark_mode.h"

namespace vantrel {

int DarkTitleBarAttribute(std::uint32_t build) {
  if (build >= kDarkAttribute20Build)
    return 20;
  if (build >= kFirstDarkModeBuild)
    return 19;
  return 0;
}

// On older builds the same ordinals are other functions, or none: nothing is called there.
void ApplyProgramDarkMode(DarkModeEntries& entries, bool dark) {
  const std::uint32_t build = entries.WindowsBuild();
  if (build < kFirstDarkModeBuild)
    return;
  if (build >= kPreferredAppModeBuild)
    entries.SetPreferredAppMode(dark ? AppMode::ForceDark : AppMode::Default);
  else
    entries.AllowDarkModeForApp(dark);
  entries.RefreshImmersiveColorPolicyState();
  entries.FlushMenuThemes();
}

void ApplyWindowDarkMode(DarkModeEntries& entries, WindowHandle window, bool dark) {
  const std::uint32_t build = entries.WindowsBuild();
  if (build < kFirstDarkModeBuild)
    return;
  entries.AllowDarkModeForWindow(window, dark);
  // The early return above leaves only builds that have an attribute, so 0 never gets here: 17763
  // gives 19, 18985 gives 20.
  entries.SetWindowAttribute(window, DarkTitleBarAttribute(build), dark);
}

}  // namespace vantrel
