/*
 * Paints the quick search box's panel and round buttons with GDI for a given DPI and supplies the
 * fonts for its text and the list's. Each picture is drawn on a Canvas that starts in the key
 * colour, so pixels no shape covers keep it, and DrawKeyed leaves exactly those out when copying
 * to the window. The caller of DrawQuickSearchArt owns the finished bitmaps through the returned
 * struct.
 */
#include "quicksearch/quick_search_art.h"

namespace vantrel {
namespace {

constexpr COLORREF kPanelTop = RGB(58, 110, 220);
constexpr COLORREF kPanelBottom = RGB(16, 52, 150);
constexpr COLORREF kPanelOutline = RGB(8, 28, 90);

// A memory DC drawing into a new bitmap that starts all fuchsia.
class Canvas {
 public:
  Canvas(int width, int height)
      : bitmap_(NewTopDownBitmap(width, height, 24)),
        dc_(::CreateCompatibleDC(nullptr)),
        old_(::SelectObject(dc_, bitmap_.Get())) {
    Fill(RECT{0, 0, width, height}, kFuchsia);
  }
  // The bitmap leaves the DC before bitmap_ deletes it, since GDI will not delete a bitmap that is
  // still selected.
  ~Canvas() {
    ::SelectObject(dc_, old_);
    ::DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  void Fill(const RECT& r, COLORREF colour) const {
    UniqueGdi<HBRUSH> brush(::CreateSolidBrush(colour));
    ::FillRect(dc_, &r, brush.Get());
  }
  // Hands the picture over; the DC lets go of it first.
  HBITMAP Take() {
    ::SelectObject(dc_, old_);
    return bitmap_.Release();
  }

 private:
  UniqueGdi<HBITMAP> bitmap_;
  HDC dc_;
  HGDIOBJ old_;
};

// Multiplies before dividing so the integer steps stay fine: red from 58 to 16 at step 32 of 64 is
// 58 + (-42 * 32) / 64 = 37. A steps of 0 divides by 1 instead.
COLORREF Blend(COLORREF from, COLORREF to, int step, int steps) {
  auto mix = [&](int a, int b) { return a + (b - a) * step / (steps > 0 ? steps : 1); };
  return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
             mix(GetBValue(from), GetBValue(to)));
}

// Drawn in device pixels: the outline is a region, which no world transform scales.
HBITMAP DrawBackground(int dpi) {
  const ui::Scaler scaled(dpi);
  const int kWidth = scaled(240), kHeight = scaled(65), kCorner = scaled(18);
  Canvas canvas(kWidth, kHeight);
  // A region leaves out its right and bottom edges, hence the extra pixel each way.
  UniqueGdi<HRGN> panel(::CreateRoundRectRgn(0, 0, kWidth + 1, kHeight + 1, kCorner, kCorner));
  ::SelectClipRgn(canvas.Dc(), panel.Get());
  // Dividing by kHeight - 1 gives the last row kPanelBottom exactly.
  for (int y = 0; y < kHeight; ++y)
    canvas.Fill(RECT{0, y, kWidth, y + 1}, Blend(kPanelTop, kPanelBottom, y, kHeight - 1));
  ::SelectClipRgn(canvas.Dc(), nullptr);
  UniqueGdi<HBRUSH> outline(::CreateSolidBrush(kPanelOutline));
  ::FrameRgn(canvas.Dc(), panel.Get(), outline.Get(), 1, 1);
  return canvas.Take();
}

HBITMAP DrawGo(COLORREF face, COLORREF rim, int dpi) {
  constexpr int kSize = 21;
  Canvas canvas(ui::ScaleForDpi(kSize, dpi), ui::ScaleForDpi(kSize, dpi));
  HDC dc = canvas.Dc();
  ui::DesignScale scale(dc, dpi);
  {
    UniqueGdi<HBRUSH> brush(::CreateSolidBrush(face));
    UniqueGdi<HPEN> pen(::CreatePen(PS_SOLID, 1, rim));
    SelectedObject b(dc, brush.Get());
    SelectedObject p(dc, pen.Get());
    ::Ellipse(dc, 0, 0, kSize, kSize);
  }
  // A white arrow pointing right: a shaft and a head.
  UniqueGdi<HBRUSH> white(::CreateSolidBrush(RGB(255, 255, 255)));
  // Brush and pen are declared before the selections, so they are deselected before they are
  // deleted.
  UniqueGdi<HPEN> whitePen(::CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
  SelectedObject b(dc, white.Get());
  SelectedObject p(dc, whitePen.Get());
  ::Rectangle(dc, 5, 9, 11, 12);
  const POINT head[] = {{10, 5}, {16, 10}, {10, 15}};
  ::Polygon(dc, head, 3);
  return canvas.Take();
}

HBITMAP DrawClose(int dpi) {
  constexpr int kSize = 19;
  Canvas canvas(ui::ScaleForDpi(kSize, dpi), ui::ScaleForDpi(kSize, dpi));
  HDC dc = canvas.Dc();
  ui::DesignScale scale(dc, dpi);
  UniqueGdi<HPEN> pen(::CreatePen(PS_SOLID, 3, RGB(222, 36, 36)));
  SelectedObject p(dc, pen.Get());
  ::MoveToEx(dc, 5, 5, nullptr);
  ::LineTo(dc, 14, 14);
  ::MoveToEx(dc, 13, 5, nullptr);
  ::LineTo(dc, 4, 14);
  return canvas.Take();
}

HFONT MakeFont(int weight, int dpi, bool underline = false) {
  ui::FontSpec font;
  font.pixelHeight = -11;
  font.weight = weight;
  font.underline = underline;
  // The quick list asks for its fonts again while painting and never deletes them, so a handle the
  // caller had to free would leak there.
  return ui::FontForDpi(font, dpi);
}

}  // namespace

QuickSearchArt DrawQuickSearchArt(int dpi) {
  QuickSearchArt art;
  art.background.Reset(DrawBackground(dpi));
  art.goNormal.Reset(DrawGo(RGB(40, 160, 64), RGB(20, 100, 36), dpi));
  art.goHover.Reset(DrawGo(RGB(110, 214, 126), RGB(40, 150, 60), dpi));
  art.close.Reset(DrawClose(dpi));
  return art;
}

HFONT QuickSearchFont(int dpi) {
  return MakeFont(FW_NORMAL, dpi);
}

HFONT QuickSearchBoldFont(int dpi) {
  return MakeFont(FW_BOLD, dpi);
}

// The weight must match the row's own font, because the list draws marked letters over the plain
// ones at positions measured in that font.
HFONT QuickSearchMarkFont(int dpi, bool bold) {
  return MakeFont(bold ? FW_BOLD : FW_NORMAL, dpi, true);
}

// Copies at the bitmap's own size, since stretching could blend the key colour into edges; a null
// picture draws nothing.
void DrawKeyed(HDC dc, HBITMAP picture, int x, int y) {
  BITMAP info{};
  if (!picture || !::GetObjectW(picture, sizeof(info), &info))
    return;
  HDC source = ::CreateCompatibleDC(dc);
  {
    SelectedObject selected(source, picture);
    ::GdiTransparentBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, info.bmWidth,
                        info.bmHeight, kFuchsia);
  }
  ::DeleteDC(source);
}

}  // namespace vantrel
