// How a shortcut value (bits 0 to 12 the virtual-key code, 0x2000 Shift, 0x4000 Ctrl,
// 0x8000 Alt) becomes the arguments of a system-wide hotkey registration.
#pragma once

#include <cstdint>

namespace vantrel {

// RegisterHotKey's modifier flags, with the system's numbers.
inline constexpr unsigned kHotKeyAlt = 0x0001;      // MOD_ALT
inline constexpr unsigned kHotKeyControl = 0x0002;  // MOD_CONTROL
inline constexpr unsigned kHotKeyShift = 0x0004;    // MOD_SHIFT

struct HotKeyRegistration {
  // The shortcut value itself, so whoever registers or unregisters can recompute it from a
  // value and no list of registrations is kept.
  int identifier = 0;
  unsigned modifiers = 0;
  unsigned key = 0;

  friend bool operator==(const HotKeyRegistration&, const HotKeyRegistration&) = default;
};

// The Windows key and "no repeat" are never asked for: the value has no bits for them.
HotKeyRegistration HotKeyFor(std::uint16_t value);

}  // namespace vantrel
