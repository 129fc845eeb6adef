#include "app/button_images.h"

#include <cmath>
#include <utility>

#include "platform/win32_handles.h"

namespace vantrel {
namespace {

constexpr COLORREF kMask = RGB(255, 0, 255);
constexpr int kCount = 9;
constexpr int S = kButtonImageSize;

// The DPI the pictures are being drawn for.
int drawingDpi = ui::kDesignDpi;

// Draws one picture of the strip in its design coordinates, scaled for the drawing DPI.
class Painter {
 public:
  // At 96 DPI the pictures are drawn as they always were, without a world transform (which
  // would also make rectangles include their lower-right edges).
  Painter(HDC dc, int index)
      : dc_(dc),
        scale_(dc, drawingDpi, Plain() ? 0 : index * ui::ScaleForDpi(S, drawingDpi)),
        x0_(Plain() ? index * S : 0) {}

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
  // A design pixel: a block of pixels once scaled.
  void Pixel(int x, int y, COLORREF color) const {
    UniqueGdi<HBRUSH> brush(::CreateSolidBrush(color));
    const RECT r{x0_ + x, y, x0_ + x + 1, y + 1};
    ::FillRect(dc_, &r, brush.Get());
  }
  // A picture given row by row, one letter per pixel; letters missing from the palette stay
  // transparent.
  void Pixels(std::initializer_list<const char*> rows,
              std::initializer_list<std::pair<char, COLORREF>> palette) const {
    int y = 0;
    for (const char* row : rows) {
      for (int x = 0; x < S && row[x]; ++x) {
        for (const auto& [letter, color] : palette) {
          if (row[x] == letter)
            Pixel(x, y, color);
        }
      }
      ++y;
    }
  }

 private:
  static bool Plain() { return drawingDpi == ui::kDesignDpi; }

  HDC dc_;
  ui::DesignScale scale_;
  int x0_;
};

// The pictures' inks. On a dark tool bar the navy and the dark greys would all but vanish: they
// are drawn lighter there, the rest as they are.
struct Inks {
  COLORREF navy;
  COLORREF grey;
  COLORREF shackle;
  COLORREF rim;
  COLORREF hatch;
};
constexpr Inks kLightInks{RGB(0, 51, 153), RGB(110, 110, 110), RGB(170, 170, 170),
                          RGB(120, 120, 120), RGB(128, 0, 0)};
constexpr Inks kDarkInks{RGB(90, 150, 245), RGB(175, 175, 175), RGB(205, 205, 205),
                         RGB(160, 160, 160), RGB(235, 95, 95)};
Inks inks = kLightInks;

constexpr COLORREF kSky = RGB(214, 231, 255);
constexpr COLORREF kGreen = RGB(0, 150, 60);
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGold = RGB(230, 170, 20);

// A small window: title bar and a pale client area.
void DrawWindow(const Painter& p, int l, int t, int r, int b) {
  p.Rect(l, t, r, b, inks.navy, kSky);
  p.Rect(l, t, r, t + 4, inks.navy, inks.navy);
}

void DrawImages(HDC dc) {
  const COLORREF navy = inks.navy;
  const COLORREF grey = inks.grey;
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
    p.Line(5, 5, 14, 14, inks.hatch);
    p.Line(5, 9, 10, 14, inks.hatch);
    p.Line(9, 5, 14, 10, inks.hatch);
  }
  {  // Lock off: an open silver padlock
    Painter p(dc, kImageLockOff);
    p.Pixels(
        {
            ".........sDDDDDs...",
            "........DDs...sDD..",
            "........DD.....DD..",
            "........DD.....DD..",
            "........DD.....DD..",
            "........DD.........",
            "........DD.........",
            "........DD.........",
            "...ddddddddddddd...",
            "...dLLLLLLLLLLLd...",
            "...dLWWWWWWWWWLd...",
            "...dLLLLDDDLLLLd...",
            "...dLLLLDDDLLLLd...",
            "...dLLLLLDLLLLLd...",
            "...dLLLLLDLLLLLd...",
            "...dLLLLLLLLLLLd...",
            "...dLLLLLLLLLLLd...",
            "...ddddddddddddd...",
        },
        {{'D', grey},
         {'s', inks.shackle},
         {'d', inks.rim},
         {'L', RGB(205, 205, 205)},
         {'W', RGB(240, 240, 240)}});
  }
  {  // Lock on: a closed golden padlock
    Painter p(dc, kImageLockOn);
    p.Pixels(
        {
            "...................",
            "......sDDDDDs......",
            ".....DDs...sDD.....",
            ".....DD.....DD.....",
            ".....DD.....DD.....",
            ".....DD.....DD.....",
            ".....DD.....DD.....",
            ".....DD.....DD.....",
            "...ddddddddddddd...",
            "...dYYYYYYYYYYYd...",
            "...dYWWWWWWWWWYd...",
            "...dYYYYDDDYYYYd...",
            "...dYYYYDDDYYYYd...",
            "...dYYYYYDYYYYYd...",
            "...dYYYYYDYYYYYd...",
            "...dYYYYYYYYYYYd...",
            "...dYYYYYYYYYYYd...",
            "...ddddddddddddd...",
        },
        {{'D', grey},
         {'s', inks.shackle},
         {'d', RGB(160, 100, 0)},
         {'Y', kGold},
         {'W', RGB(250, 215, 110)}});
  }
  {  // Refresh: a ring running clockwise into an arrowhead at its top
    Painter p(dc, kImageRefresh);
    constexpr double kCentre = 9.5;
    constexpr double kInner = 4.2;
    constexpr double kOuter = 7.0;
    constexpr double kPi = 3.14159265358979;
    // The ring leaves a gap at the upper right, between these angles (counted anticlockwise
    // from the right, y upwards).
    constexpr double kGapFrom = 15.0 * kPi / 180.0;
    constexpr double kGapTo = 80.0 * kPi / 180.0;
    const double mid = (kInner + kOuter) / 2.0;
    // The arrowhead sits on the ring's end at kGapTo and points clockwise, into the gap.
    const double endX = kCentre + mid * std::cos(kGapTo);
    const double endY = kCentre - mid * std::sin(kGapTo);
    const double alongX = std::sin(kGapTo), alongY = std::cos(kGapTo);
    const double acrossX = std::cos(kGapTo), acrossY = -std::sin(kGapTo);
    const double head[3][2] = {
        {endX + acrossX * 4.2, endY + acrossY * 4.2},
        {endX - acrossX * 4.2, endY - acrossY * 4.2},
        {endX + alongX * 4.5, endY + alongY * 4.5},
    };
    auto inHead = [&](double x, double y) {
      auto side = [&](int a, int b) {
        return (head[b][0] - head[a][0]) * (y - head[a][1]) -
               (head[b][1] - head[a][1]) * (x - head[a][0]);
      };
      const double d0 = side(0, 1), d1 = side(1, 2), d2 = side(2, 0);
      return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
    };
    for (int y = 0; y < S; ++y) {
      for (int x = 0; x < S; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double dx = px - kCentre, dy = kCentre - py;
        const double r = std::sqrt(dx * dx + dy * dy);
        double angle = std::atan2(dy, dx);
        if (angle < 0)
          angle += 2 * kPi;
        const bool onRing = r >= kInner && r <= kOuter && !(angle > kGapFrom && angle < kGapTo);
        if (onRing || inHead(px, py))
          p.Pixel(x, y, kGreen);
      }
    }
  }
  for (bool open : {false, true}) {  // Additional Info: an "i" with a chevron
    Painter p(dc, open ? kImageInfoOpen : kImageInfoClosed);
    p.Ellipse(1, 1, 14, 14, navy, navy);
    p.Rect(6, 6, 9, 12, RGB(255, 255, 255), RGB(255, 255, 255));
    p.Rect(6, 3, 9, 5, RGB(255, 255, 255), RGB(255, 255, 255));
    if (open) {
      p.Polygon({{11, 18}, {18, 18}, {14, 14}}, navy);
    } else {
      p.Polygon({{11, 14}, {18, 14}, {14, 18}}, navy);
    }
  }
  {  // Hide: a window struck through
    Painter p(dc, kImageHide);
    DrawWindow(p, 2, 2, 17, 16);
    p.Line(1, 17, 18, 1, kRed, 2);
  }
}

}  // namespace

void AddButtonImages(const ui::ImageList& list, int dpi, bool dark) {
  const int size = ui::ScaleForDpi(S, dpi);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  UniqueGdi<HBITMAP> strip(::CreateCompatibleBitmap(screen, size * kCount, size));
  ::ReleaseDC(nullptr, screen);
  {
    SelectedObject selected(dc, strip.Get());
    UniqueGdi<HBRUSH> mask(::CreateSolidBrush(kMask));
    RECT all{0, 0, size * kCount, size};
    ::FillRect(dc, &all, mask.Get());
    drawingDpi = dpi;
    inks = dark ? kDarkInks : kLightInks;
    DrawImages(dc);
  }
  ::DeleteDC(dc);
  list.AddBitmap(strip.Get(), kMask);
}

}  // namespace vantrel
