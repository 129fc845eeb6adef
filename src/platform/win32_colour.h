// Colour values as GDI takes them.
#pragma once

#include <windows.h>

#include "platform/colour_value.h"

namespace vantrel {

// System colours are looked up at the moment of the call, so a changed scheme shows at once.
COLORREF ToColorRef(ColourValue value);

}  // namespace vantrel
