// Key combinations as the settings hold them (ShortcutValue: the virtual-key code in bits 0 to
// 12, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt) and as the system's hotkey control holds them (the
// key in the low byte, its modifier flags in the high byte).
#pragma once

#include <cstdint>

namespace vantrel {

using ShortcutValue = std::uint16_t;

inline constexpr ShortcutValue kShortcutShift = 0x2000;
inline constexpr ShortcutValue kShortcutCtrl = 0x4000;
inline constexpr ShortcutValue kShortcutAlt = 0x8000;
inline constexpr ShortcutValue kShortcutKeyMask = 0x1FFF;

// The hotkey control's modifier flags.
inline constexpr unsigned kHotkeyShift = 0x01;
inline constexpr unsigned kHotkeyControl = 0x02;
inline constexpr unsigned kHotkeyAlt = 0x04;
inline constexpr unsigned kHotkeyExtended = 0x08;

// A hotkey control's value as a ShortcutValue; the extended-key flag has no place there.
ShortcutValue ShortcutFromHotkey(std::uint16_t hotkey);

// A ShortcutValue as a hotkey control's value, with the extended-key flag set for the keys that
// need it to be named rightly (the arrows rather than the keypad's). A key code above 0xFF does
// not fit the control and gives 0, no combination.
std::uint16_t HotkeyFromShortcut(ShortcutValue shortcut);

}  // namespace vantrel
