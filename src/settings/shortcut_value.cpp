/*
 * Translates key combinations between two 16-bit layouts by moving the modifier bits, while the
 * key code stays at the bottom. The extended flag is worked out from the key on the way to the
 * hotkey form and dropped on the way back.
 */
#include "settings/shortcut_value.h"

namespace vantrel {
namespace {

// Page Up to Down, Insert, Delete, the Windows and menu keys, the keypad's divide, Num Lock.
bool IsExtendedKey(unsigned key) {
  return (key >= 0x21 && key <= 0x28) || key == 0x2D || key == 0x2E ||
         (key >= 0x5B && key <= 0x5D) || key == 0x6F || key == 0x90;
}

}  // namespace

ShortcutValue ShortcutFromHotkey(std::uint16_t hotkey) {
  const unsigned key = hotkey & 0xFFu;
  const unsigned flags = hotkey >> 8;
  unsigned shortcut = key;
  if (flags & kHotkeyShift)
    shortcut |= kShortcutShift;
  if (flags & kHotkeyControl)
    shortcut |= kShortcutCtrl;
  if (flags & kHotkeyAlt)
    shortcut |= kShortcutAlt;
  return static_cast<ShortcutValue>(shortcut);
}

std::uint16_t HotkeyFromShortcut(ShortcutValue shortcut) {
  const unsigned key = shortcut & kShortcutKeyMask;
  // The mask lets 13 bits through; a code above eight bits would spill into the flags.
  if (key > 0xFF)
    return 0;
  unsigned flags = 0;
  if (shortcut & kShortcutShift)
    flags |= kHotkeyShift;
  if (shortcut & kShortcutCtrl)
    flags |= kHotkeyControl;
  if (shortcut & kShortcutAlt)
    flags |= kHotkeyAlt;
  if (key != 0 && IsExtendedKey(key))
    flags |= kHotkeyExtended;
  // 0x6057 (Ctrl+Shift+W) has flags 0x03 and key 0x57, which gives 0x0357.
  return static_cast<std::uint16_t>((flags << 8) | key);
}

}  // namespace vantrel
