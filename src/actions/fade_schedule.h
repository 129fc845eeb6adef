// The fade of the highlight overlay: a constant opacity lowered on every timer tick until
// the overlay closes, about a second after it was shown.
#pragma once

#include <cstdint>

namespace vantrel {

inline constexpr std::uint8_t kFadeStartOpacity = 220;
inline constexpr std::uint8_t kFadeStep = 10;
inline constexpr std::uint8_t kFadeCloseBelow = 20;
inline constexpr unsigned kFadeIntervalMs = 50;

struct FadeTick {
  std::uint8_t opacity = 0;
  bool close = false;
  bool operator==(const FadeTick&) const = default;
};

// One tick of the fade timer from the current opacity (an 8-bit value, as the system keeps it).
constexpr FadeTick NextFadeTick(std::uint8_t opacity) {
  const auto next = static_cast<std::uint8_t>(opacity - kFadeStep);
  return FadeTick{next, next < kFadeCloseBelow};
}

}  // namespace vantrel
