#include "platform/colour_value.h"

namespace vantrel {

DecodedColour DecodeColour(ColourValue value) {
  const auto bits = static_cast<std::uint32_t>(value);
  if ((bits >> 24) == 0xFF)
    return DecodedColour{true, bits & 0xFF, 0};
  // Other top bytes name palette entries, which the program never stores; the colour stands.
  return DecodedColour{false, 0, bits & 0xFFFFFF};
}

}  // namespace vantrel
