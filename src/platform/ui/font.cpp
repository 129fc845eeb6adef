/*
 * Makes a Tahoma 8-point font for the screen's DPI on the first call and returns that handle from
 * then on.
 */
#include "platform/ui/font.h"

namespace vantrel::ui {

HFONT FormFont() {
  static HFONT font = [] {
    HDC screen = ::GetDC(nullptr);
    // Negative means character height: -11 at 96 DPI.
    int height = -::MulDiv(8, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    return ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
  }();
  return font;
}

}  // namespace vantrel::ui
