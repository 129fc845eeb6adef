/*
 * Paints the picture into a memory bitmap in layers: background, rings and sample windows, text,
 * and last the colour-key corners. The first layers use 96-DPI design coordinates under a scaling
 * object, while the corners are computed in device pixels. Later layers cover earlier ones, so the
 * order of the calls matters.
 */
#include "settings/about_picture.h"

namespace vantrel {
namespace {

constexpr int kCornerRadius = 28;

// Blends each colour channel separately, from all `a` at weight 0 to all `b` at weight == total,
// rounding down. A title of (70, 120, 200) mixed one quarter with black gives (52, 90, 150).
// `total` must not be zero.
COLORREF Mix(COLORREF a, COLORREF b, int weight, int total) {
  auto channel = [&](int shift) {
    const int ca = (a >> shift) & 0xFF;
    const int cb = (b >> shift) & 0xFF;
    return static_cast<COLORREF>((ca * (total - weight) + cb * weight) / total) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  UniqueGdi<HBRUSH> brush(::CreateSolidBrush(colour));
  ::FillRect(dc, &r, brush.Get());
}

// A small window drawn as the program sees windows: a frame, a title bar and a few lines.
void DrawWindowShape(HDC dc, int x, int y, int width, int height, COLORREF title) {
  // The shadow goes first, shifted by 4, so the white body covers all but its right and lower
  // strips.
  FillSolid(dc, RECT{x + 4, y + 4, x + width + 4, y + height + 4}, RGB(214, 222, 236));
  FillSolid(dc, RECT{x, y, x + width, y + height}, RGB(255, 255, 255));
  FillSolid(dc, RECT{x, y, x + width, y + 14}, title);
  // A height of 96 gives six lines, at offsets 24 to 79. The remainder varies their lengths: at
  // width 150 the first is 130 - 168 % 75 = 112 long.
  for (int line = y + 24; line + 4 < y + height - 6; line += 11) {
    const int length = width - 20 - ((line - y) * 7) % (width / 2);
    FillSolid(dc, RECT{x + 10, line, x + 10 + length, line + 4}, RGB(222, 228, 238));
  }
  UniqueGdi<HPEN> pen(::CreatePen(PS_SOLID, 1, Mix(title, RGB(0, 0, 0), 1, 4)));
  SelectedObject selectedPen(dc, pen.Get());
  // The null brush makes Rectangle draw just the frame; a filled one would wipe out the title bar
  // and lines.
  SelectedObject selectedBrush(dc, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(dc, x, y, x + width, y + height);
}

void DrawBackground(HDC dc) {
  const COLORREF top = RGB(250, 252, 255);
  const COLORREF bottom = RGB(226, 236, 248);
  for (int y = 0; y < kAboutHeight; ++y)
    FillSolid(dc, RECT{0, y, kAboutWidth, y + 1}, Mix(top, bottom, y, kAboutHeight));
}

void DrawArt(HDC dc) {
  // Rings spreading from the upper right, like a search sweeping the desktop.
  for (int ring = 0; ring < 7; ++ring) {
    const int radius = 60 + ring * 34;
    UniqueGdi<HPEN> pen(
        ::CreatePen(PS_SOLID, 2, Mix(RGB(150, 186, 228), RGB(236, 243, 251), ring, 7)));
    SelectedObject selectedPen(dc, pen.Get());
    SelectedObject selectedBrush(dc, ::GetStockObject(NULL_BRUSH));
    ::Ellipse(dc, 440 - radius, 40 - radius, 440 + radius, 40 + radius);
  }
  // Each window overlaps the ones drawn before it, so the order sets which looks frontmost.
  DrawWindowShape(dc, 318, 22, 150, 96, RGB(70, 120, 200));
  DrawWindowShape(dc, 372, 70, 128, 84, RGB(46, 160, 150));
  DrawWindowShape(dc, 300, 104, 110, 70, RGB(232, 140, 60));
  // The highlight frame the program lays over a window.
  UniqueGdi<HPEN> frame(::CreatePen(PS_SOLID, 3, RGB(220, 40, 40)));
  SelectedObject selectedPen(dc, frame.Get());
  SelectedObject selectedBrush(dc, ::GetStockObject(NULL_BRUSH));
  ::RoundRect(dc, 366, 64, 506, 160, 18, 18);
  // A band along the foot of the picture.
  for (int y = 262; y < kAboutHeight; ++y)
    FillSolid(dc, RECT{0, y, kAboutWidth, y + 1},
              Mix(RGB(208, 224, 244), RGB(182, 204, 234), y - 262, kAboutHeight - 262));
}

void DrawText(HDC dc, const wchar_t* text, int x, int y, int height, int weight, COLORREF colour) {
  // A negative height asks for that character height, without the font's internal leading.
  UniqueGdi<HFONT> font(::CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE,
                                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                      ANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma"));
  SelectedObject selectedFont(dc, font.Get());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, colour);
  ::TextOutW(dc, x, y, text, static_cast<int>(::wcslen(text)));
}

// Everything outside the rounded outline, and the outline itself, drawn last, in device pixels.
void DrawCorners(HDC dc, int dpi) {
  const ui::Scaler scaled(dpi);
  const int width = scaled(kAboutWidth);
  const int height = scaled(kAboutHeight);
  const int radius = scaled(kCornerRadius);
  UniqueGdi<HRGN> outside(::CreateRectRgn(0, 0, width, height));
  // The extra pixel makes up for the right and bottom edges that such a region leaves out. The
  // last two arguments are the full width and height of the corner ellipse, so the curve itself
  // takes half of 28, or 14 design pixels, each way.
  UniqueGdi<HRGN> inside(::CreateRoundRectRgn(0, 0, width + 1, height + 1, radius, radius));
  ::CombineRgn(outside.Get(), outside.Get(), inside.Get(), RGN_DIFF);
  UniqueGdi<HBRUSH> key(::CreateSolidBrush(kColourKey));
  ::FillRgn(dc, outside.Get(), key.Get());
  UniqueGdi<HBRUSH> edge(::CreateSolidBrush(RGB(120, 150, 196)));
  ::FrameRgn(dc, inside.Get(), edge.Get(), 1, 1);
}

}  // namespace

UniqueGdi<HBITMAP> DrawAboutPicture(int dpi) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = ui::ScaleForDpi(kAboutWidth, dpi);
  // A negative height makes the rows run from the top down.
  info.bmiHeader.biHeight = -ui::ScaleForDpi(kAboutHeight, dpi);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueGdi<HBITMAP> picture(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // On failure the caller gets an empty handle and must check for it.
  if (!picture)
    return picture;
  HDC dc = ::CreateCompatibleDC(nullptr);
  {
    SelectedObject selected(dc, picture.Get());
    {
      // The scaling must end with this inner block: DrawCorners scales its own numbers and would
      // otherwise be scaled twice.
      ui::DesignScale scale(dc, dpi);
      DrawBackground(dc);
      DrawArt(dc);
      DrawText(dc, L"Vantrel", 36, 150, 64, FW_BOLD, RGB(28, 52, 96));
      DrawText(dc, L"finds and manages the windows of your desktop", 40, 222, 13, FW_NORMAL,
               RGB(70, 90, 124));
      DrawText(dc, L"Release 2", 40, 278, 11, FW_NORMAL, RGB(60, 80, 112));
    }
    DrawCorners(dc, dpi);
  }
  ::DeleteDC(dc);
  return picture;
}

}  // namespace vantrel
