/*
 * Gets the defaults by reading an empty settings copy, so a missing key and a fresh start follow
 * one rule.
 */
#include "settings/settings_values.h"

#include "settings/ini_file.h"
#include "settings/settings_file.h"

namespace vantrel {

SettingsValues DefaultSettings(Size virtualScreen) {
  return ReadSettings(IniFile{}, virtualScreen);
}

bool StoredPositionUsable(int x, int y, const Rect& work) {
  return work.left < x && x < work.Width() && work.top < y && y < work.Height();
}

}  // namespace vantrel
