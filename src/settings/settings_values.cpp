#include "settings/settings_values.h"

namespace vantrel {

SettingsValues DefaultSettings(Size virtualScreen) {
  SettingsValues values;
  values.mainX = values.searchX = virtualScreen.width / 2;
  values.mainY = values.searchY = virtualScreen.height / 2;
  return values;
}

bool StoredPositionUsable(int x, int y, const Rect& work) {
  return work.left < x && x < work.Width() && work.top < y && y < work.Height();
}

}  // namespace vantrel
