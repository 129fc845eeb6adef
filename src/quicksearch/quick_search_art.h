// The quick search box's pictures, drawn with GDI at start-up: the blue rounded background,
// the go button (normal and hover) and the close cross. Every picture's see-through parts are
// exactly fuchsia, the box's colour key.
#pragma once

#include <windows.h>

#include "platform/ui/dpi.h"
#include "platform/win32_handles.h"

namespace vantrel {

inline constexpr COLORREF kFuchsia = RGB(255, 0, 255);

struct QuickSearchArt {
  UniqueGdi<HBITMAP> background;  // 240 x 65
  UniqueGdi<HBITMAP> goNormal;    // 21 x 21
  UniqueGdi<HBITMAP> goHover;     // 21 x 21
  UniqueGdi<HBITMAP> close;       // 19 x 19
};

// The pictures at their design sizes scaled for dpi.
QuickSearchArt DrawQuickSearchArt(int dpi);

// Tahoma at height -11 at 96 DPI, scaled for dpi: the face of the box and its list.
HFONT QuickSearchFont(int dpi);
HFONT QuickSearchBoldFont(int dpi);
// The same faces underlined, for the letters of a row that matched.
HFONT QuickSearchMarkFont(int dpi, bool bold);

// Draws `picture` at (x, y), leaving its fuchsia pixels undrawn.
void DrawKeyed(HDC dc, HBITMAP picture, int x, int y);

}  // namespace vantrel
