#include "app/button_images.h"

#include "platform/win32_handles.h"

namespace vantrel {
namespace {

constexpr COLORREF kMask = RGB(255, 0, 255);
constexpr int kCount = 9;
constexpr int S = kButtonImageSize;

class Painter {
 public:
  Painter(HDC dc, int index) : dc_(dc), x0_(index * S) {}

  void Rect(int l, int t, int r, int b, COLORREF pen, COLORREF fill, int width = 1) const {
    UniqueGdi<HPEN> p(::CreatePen(PS_SOLID, width, pen));
    UniqueGdi<HBRUSH> brush(::CreateSolidBrush(fill));
    SelectedObject sp(dc_, p.Get());
    SelectedObject sb(dc_, brush.Get());
    ::Rectangle(dc_, x0_ + l, t, x0_ + r, b);
  }
  void Frame(int l, int t, int r, int b, COLORREF pen, int width = 1) const {
    UniqueGdi<HPEN> p(::CreatePen(PS_SOLID, width, pen));
    SelectedObject sp(dc_, p.Get());
    SelectedObject sb(dc_, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc_, x0_ + l, t, x0_ + r, b);
  }
  void RoundFrame(int l, int t, int r, int b, COLORREF pen, int width) const {
    UniqueGdi<HPEN> p(::CreatePen(PS_SOLID, width, pen));
    SelectedObject sp(dc_, p.Get());
    SelectedObject sb(dc_, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(dc_, x0_ + l, t, x0_ + r, b, 6, 6);
  }
  void Ellipse(int l, int t, int r, int b, COLORREF pen, COLORREF fill) const {
    UniqueGdi<HPEN> p(::CreatePen(PS_SOLID, 1, pen));
    UniqueGdi<HBRUSH> brush(::CreateSolidBrush(fill));
    SelectedObject sp(dc_, p.Get());
    SelectedObject sb(dc_, brush.Get());
    ::Ellipse(dc_, x0_ + l, t, x0_ + r, b);
  }
  void Line(int x1, int y1, int x2, int y2, COLORREF pen, int width = 1) const {
    UniqueGdi<HPEN> p(::CreatePen(PS_SOLID, width, pen));
    SelectedObject sp(dc_, p.Get());
    ::MoveToEx(dc_, x0_ + x1, y1, nullptr);
    ::LineTo(dc_, x0_ + x2, y2);
  }
  void Polygon(std::initializer_list<POINT> points, COLORREF color) const {
    std::vector<POINT> shifted(points);
    for (POINT& p : shifted)
      p.x += x0_;
    UniqueGdi<HPEN> p(::CreatePen(PS_SOLID, 1, color));
    UniqueGdi<HBRUSH> brush(::CreateSolidBrush(color));
    SelectedObject sp(dc_, p.Get());
    SelectedObject sb(dc_, brush.Get());
    ::Polygon(dc_, shifted.data(), static_cast<int>(shifted.size()));
  }
  void Arc(int l, int t, int r, int b, POINT from, POINT to, COLORREF pen, int width) const {
    UniqueGdi<HPEN> p(::CreatePen(PS_SOLID, width, pen));
    SelectedObject sp(dc_, p.Get());
    ::Arc(dc_, x0_ + l, t, x0_ + r, b, x0_ + from.x, from.y, x0_ + to.x, to.y);
  }

 private:
  HDC dc_;
  int x0_;
};

constexpr COLORREF kNavy = RGB(0, 51, 153);
constexpr COLORREF kSky = RGB(214, 231, 255);
constexpr COLORREF kGreen = RGB(0, 150, 60);
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGrey = RGB(110, 110, 110);
constexpr COLORREF kGold = RGB(230, 170, 20);

// A small window: title bar and a pale client area.
void DrawWindow(const Painter& p, int l, int t, int r, int b) {
  p.Rect(l, t, r, b, kNavy, kSky);
  p.Rect(l, t, r, t + 4, kNavy, kNavy);
}

void DrawImages(HDC dc) {
  {  // Show: a window brought forward, with a green arrow
    Painter p(dc, kImageShow);
    DrawWindow(p, 1, 2, 15, 14);
    p.Polygon({{9, 17}, {17, 17}, {17, 9}}, kGreen);
    p.Line(10, 16, 17, 9, kGreen, 2);
  }
  {  // To Center: a window in the middle of arrows pointing at it
    Painter p(dc, kImageCenter);
    DrawWindow(p, 5, 5, 14, 14);
    p.Polygon({{0, 9}, {3, 6}, {3, 12}}, kGreen);
    p.Polygon({{18, 9}, {15, 6}, {15, 12}}, kGreen);
    p.Polygon({{9, 0}, {6, 3}, {12, 3}}, kGreen);
    p.Polygon({{9, 18}, {6, 15}, {12, 15}}, kGreen);
  }
  {  // Highlight: the red frame of the overlay
    Painter p(dc, kImageHighlight);
    p.RoundFrame(2, 2, 17, 17, kRed, 2);
    p.Line(5, 13, 13, 5, RGB(128, 0, 0));
    p.Line(5, 9, 9, 5, RGB(128, 0, 0));
    p.Line(9, 13, 13, 9, RGB(128, 0, 0));
  }
  for (bool locked : {false, true}) {  // Lock off and on: an open and a closed padlock
    Painter p(dc, locked ? kImageLockOn : kImageLockOff);
    const COLORREF body = locked ? kGold : RGB(200, 200, 200);
    if (locked) {
      p.Arc(5, 1, 14, 12, {14, 7}, {5, 7}, kGrey, 2);
    } else {
      p.Arc(9, 0, 18, 11, {18, 6}, {9, 6}, kGrey, 2);
    }
    p.Rect(3, 8, 16, 18, kGrey, body);
    p.Rect(8, 11, 11, 15, kGrey, kGrey);
  }
  {  // Refresh: a circular arrow
    Painter p(dc, kImageRefresh);
    p.Arc(3, 3, 16, 16, {16, 7}, {10, 3}, kGreen, 2);
    p.Polygon({{12, 6}, {18, 6}, {18, 0}}, kGreen);
  }
  for (bool open : {false, true}) {  // Additional Info: an "i" with a chevron
    Painter p(dc, open ? kImageInfoOpen : kImageInfoClosed);
    p.Ellipse(1, 1, 14, 14, kNavy, kNavy);
    p.Rect(6, 6, 9, 12, RGB(255, 255, 255), RGB(255, 255, 255));
    p.Rect(6, 3, 9, 5, RGB(255, 255, 255), RGB(255, 255, 255));
    if (open) {
      p.Polygon({{11, 18}, {18, 18}, {14, 14}}, kNavy);
    } else {
      p.Polygon({{11, 14}, {18, 14}, {14, 18}}, kNavy);
    }
  }
  {  // Hide: a window struck through
    Painter p(dc, kImageHide);
    DrawWindow(p, 2, 2, 17, 16);
    p.Line(1, 17, 18, 1, kRed, 2);
  }
}

}  // namespace

void AddButtonImages(const ui::ImageList& list) {
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  UniqueGdi<HBITMAP> strip(::CreateCompatibleBitmap(screen, S * kCount, S));
  ::ReleaseDC(nullptr, screen);
  {
    SelectedObject selected(dc, strip.Get());
    UniqueGdi<HBRUSH> mask(::CreateSolidBrush(kMask));
    RECT all{0, 0, S * kCount, S};
    ::FillRect(dc, &all, mask.Get());
    DrawImages(dc);
  }
  ::DeleteDC(dc);
  list.AddBitmap(strip.Get(), kMask);
}

}  // namespace vantrel
