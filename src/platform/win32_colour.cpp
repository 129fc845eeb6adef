/*
 * Turns a colour value into a COLORREF, resolving system colour indexes through GetSysColor.
 */
#include "platform/win32_colour.h"

namespace vantrel {

COLORREF ToColorRef(ColourValue value) {
  const DecodedColour colour = DecodeColour(value);
  if (colour.system)
    return ::GetSysColor(static_cast<int>(colour.systemIndex));
  return static_cast<COLORREF>(colour.rgb);
}

}  // namespace vantrel
