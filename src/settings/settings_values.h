// The settings of one run with their defaults. The virtual screen decides the default places.
#pragma once

#include <cstdint>

#include "platform/window_manager.h"
#include "platform/colour_value.h"
#include "platform/theme.h"

namespace vantrel {

struct SettingsValues {
  // General
  bool hideMainWindow = false;
  bool checkForUpdates = true;
  bool hideSystemWindows = false;
  bool forceShow = false;
  bool autoRefresh = true;
  bool showSearch = false;
  int refreshTime = 30;
  ColourValue visColor = kWindowTextColour;
  ColourValue invisColor = kGrayTextColour;
  ColourValue systemColor = kPureRed;
  // User
  int listType = 1;
  bool stayOnTop = true;
  std::uint16_t showMainHotKey = 24663;    // Ctrl+Shift+W
  std::uint16_t showSearchHotKey = 24657;  // Ctrl+Shift+Q
  bool additionalInfo = false;
  // Position
  int mainX = 0;
  int mainY = 0;
  int mainWidth = 304;
  int mainHeight = 416;
  int searchX = 0;
  int searchY = 0;
  // Search
  bool wordsAnyOrder = false;
  bool matchProgramName = false;
  bool ignoreCaseAll = false;
  bool bestFirst = false;       // with a filter text, the best matches first, then the most recent
  bool lettersInOrder = false;  // a word's letters may stand apart, in order
  // Layouts
  bool autoLayouts = false;  // put windows back when a display set-up returns
  // Appearance
  ThemeOption theme = ThemeOption::System;
};

SettingsValues DefaultSettings(Size virtualScreen);

// Whether a stored top-left corner may be used: strictly inside the work area, its width and
// height taken as numbers rather than as right and bottom edges.
bool StoredPositionUsable(int x, int y, const Rect& workArea);

}  // namespace vantrel
