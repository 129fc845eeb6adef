/*
 * Splits a 16-bit shortcut value by masks into key code and modifier flags: 0x4051, for example,
 * gives key 0x51 with kHotKeyControl, and the whole value stays as the identifier.
 */
#include "app/hotkey_mapping.h"

namespace vantrel {
namespace {

constexpr std::uint16_t kKeyMask = 0x1FFF;
constexpr std::uint16_t kShiftBit = 0x2000;
constexpr std::uint16_t kCtrlBit = 0x4000;
constexpr std::uint16_t kAltBit = 0x8000;

}  // namespace

HotKeyRegistration HotKeyFor(std::uint16_t value) {
  HotKeyRegistration registration;
  registration.identifier = value;
  registration.key = value & kKeyMask;
  if (value & kAltBit)
    registration.modifiers |= kHotKeyAlt;
  if (value & kCtrlBit)
    registration.modifiers |= kHotKeyControl;
  if (value & kShiftBit)
    registration.modifiers |= kHotKeyShift;
  return registration;
}

}  // namespace vantrel
