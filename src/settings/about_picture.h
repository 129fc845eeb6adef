// The about box's picture, drawn by the program: the product's name over decorative art on a
// pale background, with fuchsia corners that the colour key turns into a rounded outline.
#pragma once

#include <windows.h>

#include "platform/ui/dpi.h"
#include "platform/win32_handles.h"

namespace vantrel {

inline constexpr int kAboutWidth = 530;  // at 96 DPI
inline constexpr int kAboutHeight = 311;
inline constexpr COLORREF kColourKey = RGB(255, 0, 255);

// A 24-bit picture of kAboutWidth x kAboutHeight scaled for dpi.
UniqueGdi<HBITMAP> DrawAboutPicture(int dpi);

}  // namespace vantrel
