// Keys as the key handlers see them: a virtual-key code and the modifiers held.
#pragma once

namespace vantrel {

struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const ShiftState&) const = default;
};

namespace vk {
inline constexpr unsigned kReturn = 0x0D;
inline constexpr unsigned kEscape = 0x1B;
inline constexpr unsigned kUp = 0x26;
inline constexpr unsigned kDown = 0x28;
inline constexpr unsigned kW = 0x57;
}  // namespace vk

}  // namespace vantrel
