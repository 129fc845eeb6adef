// The one scaling helper of every form: the DPI of a window, design numbers scaled for it,
// and the fonts, metrics and frame sizes made for it. Functions newer than Windows 7 are looked
// up at run time, with the system DPI as the answer where they are missing.
#pragma once

#include <windows.h>

#include <string_view>

#include "platform/ui/dpi_scale.h"

namespace vantrel::ui {

// Where a control goes inside its parent, in pixels (design numbers until scaled).
struct Bounds {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The DPI of the screen as the system gives it to the whole program.
int SystemDpi();
// The DPI of the monitor the window is on (the system DPI before Windows 10).
int WindowDpi(HWND hwnd);

// Design numbers scaled for one DPI.
class Scaler {
 public:
  explicit Scaler(int dpi) : dpi_(SaneDpi(dpi)) {}
  int Dpi() const { return dpi_; }
  int operator()(int design) const { return ScaleForDpi(design, dpi_); }
  // The edges are scaled, not the sizes, so controls that meet at 96 DPI meet at every DPI.
  Bounds operator()(Bounds design) const {
    const int x = (*this)(design.x);
    const int y = (*this)(design.y);
    return {x, y, (*this)(design.x + design.width) - x, (*this)(design.y + design.height) - y};
  }

 private:
  int dpi_;
};

// A system metric (SM_CXSMICON, SM_CYCAPTION...) at dpi.
int SystemMetric(int index, int dpi);
// The size of a small icon (window icons, the tray icon, the tree's icons) at dpi.
int SmallIconSize(int dpi);
// The window size that gives this client size at dpi.
SIZE FrameForClient(int clientWidth, int clientHeight, DWORD style, bool menu, DWORD exStyle,
                    int dpi);

// A font of the program, made once per DPI and kept until exit.
struct FontSpec {
  std::wstring_view face = L"Tahoma";
  int points = 8;       // used when pixelHeight is 0
  int pixelHeight = 0;  // a 96-DPI character height (negative) or cell height
  int weight = FW_NORMAL;
  bool underline = false;
};
HFONT FontForDpi(const FontSpec& wanted, int dpi);
// What a font of FontForDpi was made from, or false for a font of anyone else.
bool SpecOfFont(HFONT font, FontSpec& wanted);
// Tahoma 8 pt, the face of every form.
HFONT FormFont(int dpi);

// While alive, drawing on dc in 96-DPI design coordinates lands at dpi: shapes, pens and text are
// drawn at the scaled size, not stretched afterwards. Nothing changes at 96 DPI. Regions and
// clipping are in device pixels and are not scaled by it.
class DesignScale {
 public:
  // offsetX: device pixels the design origin moves right by.
  DesignScale(HDC dc, int dpi, int offsetX = 0);
  ~DesignScale();
  DesignScale(const DesignScale&) = delete;
  DesignScale& operator=(const DesignScale&) = delete;

 private:
  HDC dc_;
  bool active_ = false;
  int oldMode_ = 0;
  XFORM old_{};
};

// Lays the window's children out again for a new DPI: a control of the control layer takes its
// design bounds at the new scale, any other child is scaled in proportion, and every font of
// ours is swapped for the same face at the new DPI.
void RescaleChildren(HWND parent, int oldDpi, int newDpi);

}  // namespace vantrel::ui
