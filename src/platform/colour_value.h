// Colours as the settings file and the options dialog hold them: a signed 32-bit value that is
// either red + 256 * green + 65536 * blue, or, with 0xFF in its top byte, the index of a
// system colour in its low byte.
#pragma once

#include <cstdint>

namespace vantrel {

using ColourValue = std::int32_t;

inline constexpr ColourValue kWindowTextColour = -16777208;  // 0xFF000008
inline constexpr ColourValue kGrayTextColour = -16777199;    // 0xFF000011
inline constexpr ColourValue kPureRed = 255;

struct DecodedColour {
  bool system = false;
  unsigned systemIndex = 0;  // meaningful when system
  std::uint32_t rgb = 0;     // 0x00BBGGRR, meaningful when not system
  bool operator==(const DecodedColour&) const = default;
};

DecodedColour DecodeColour(ColourValue value);

}  // namespace vantrel
