/*
 * Pins the conversion between the hotkey control's 16-bit value, key in the low byte and modifiers
 * in the high byte, and the stored shortcut, which carries its modifiers as higher flag bits.
 */
#include <gtest/gtest.h>

#include "settings/shortcut_value.h"

namespace vantrel {
namespace {

TEST(ShortcutValueTest, HotkeyControlValuesConvertBothWays) {
  struct Case {
    const char* name;
    std::uint16_t hotkey;
    ShortcutValue shortcut;
  };
  // Ctrl+Shift+W: 0x0357 is key 0x57 with modifiers 3, and 24663 is 0x6057, the same key with
  // 0x4000 and 0x2000.
  const Case cases[] = {
      {"Ctrl+Shift+W", 0x0357, 24663},       {"Ctrl+Shift+Q", 0x0351, 24657},
      {"Alt+Ctrl+Shift+F5", 0x0774, 0xE074}, {"Alt+A", 0x0441, 0x8041},
      {"plain F12", 0x007B, 0x007B},         {"none", 0x0000, 0x0000},
      {"Ctrl+Up, extended", 0x0A26, 0x4026}, {"Shift+Delete, extended", 0x092E, 0x202E},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortcutFromHotkey(c.hotkey), c.shortcut);
    EXPECT_EQ(HotkeyFromShortcut(c.shortcut), c.hotkey);
  }
}

TEST(ShortcutValueTest, ExtendedFlagFromTheControlIsDropped) {
  // The control marks keys typed on the extended block; the setting keeps only key and modifiers.
  EXPECT_EQ(ShortcutFromHotkey(0x0B26), kShortcutShift | kShortcutCtrl | 0x26);
  EXPECT_EQ(ShortcutFromHotkey(0x0826), 0x26);
}

// A key above 0xFF must not be cut to its low byte, or 0x0141 with Ctrl would become Ctrl+A.
TEST(ShortcutValueTest, KeyCodesBeyondTheControlGiveNoCombination) {
  const ShortcutValue cases[] = {0x0100, 0x1FFF, kShortcutCtrl | 0x0141};
  for (ShortcutValue shortcut : cases) {
    SCOPED_TRACE(shortcut);
    EXPECT_EQ(HotkeyFromShortcut(shortcut), 0);
  }
}

}  // namespace
}  // namespace vantrel
