/*
 * Answers DPI questions and makes fonts, metrics and frame sizes for a DPI, with user32's per-DPI
 * calls where the system has them and its system-DPI calls elsewhere. SaneDpi is applied before a
 * DPI scales anything or picks a font, so 0 counts as 96. The fonts sit in one store indexed both
 * ways: RescaleChildren asks a child for its font, finds the spec behind the handle and sends back
 * the same face at the new DPI.
 */
#include "platform/ui/dpi.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/wnd.h"

namespace vantrel::ui {
namespace {

// The functions of Windows 10 that scale for a DPI, looked up once: the program must start on
// Windows 7, which has none of them.
struct DpiFunctions {
  UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
  UINT(WINAPI* getDpiForSystem)() = nullptr;
  int(WINAPI* getSystemMetricsForDpi)(int, UINT) = nullptr;
  BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
};

template <typename F>
void Find(HMODULE module, const char* name, F& function) {
  // A name user32 lacks leaves the pointer null, so callers test it before the call.
  function = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

const DpiFunctions& Functions() {
  static const DpiFunctions functions = [] {
    DpiFunctions f;
    if (HMODULE user32 = ::GetModuleHandleW(L"user32.dll")) {
      Find(user32, "GetDpiForWindow", f.getDpiForWindow);
      Find(user32, "GetDpiForSystem", f.getDpiForSystem);
      Find(user32, "GetSystemMetricsForDpi", f.getSystemMetricsForDpi);
      Find(user32, "AdjustWindowRectExForDpi", f.adjustWindowRectExForDpi);
    }
    return f;
  }();
  return functions;
}

int ScreenDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen)
    ::ReleaseDC(nullptr, screen);
  return dpi;
}

using FontKey = std::tuple<std::wstring, int, int, int, bool, int>;

// Two indexes over the same fonts: byKey lets an equal request reuse a handle, bySpec leads from a
// handle back to its key. Nothing is erased, and controls share the handles, so callers must not
// delete them.
struct FontStore {
  std::map<FontKey, HFONT> byKey;
  std::map<HFONT, FontKey> bySpec;
};

FontStore& Fonts() {
  static FontStore store;
  return store;
}

}  // namespace

int SystemDpi() {
  const DpiFunctions& f = Functions();
  return SaneDpi(f.getDpiForSystem ? static_cast<int>(f.getDpiForSystem()) : ScreenDpi());
}

int WindowDpi(HWND hwnd) {
  const DpiFunctions& f = Functions();
  if (f.getDpiForWindow && hwnd) {
    // GetDpiForWindow answers 0 for an invalid handle, which falls through to the system DPI.
    if (const UINT dpi = f.getDpiForWindow(hwnd))
      return SaneDpi(static_cast<int>(dpi));
  }
  return SystemDpi();
}

int SystemMetric(int index, int dpi) {
  const DpiFunctions& f = Functions();
  dpi = SaneDpi(dpi);
  // Without the per-DPI call the metric is scaled in proportion: 16 pixels at a system DPI of 96
  // become 16 * 144 / 96 = 24 at 144.
  if (f.getSystemMetricsForDpi)
    return f.getSystemMetricsForDpi(index, static_cast<UINT>(dpi));
  // The system's metrics are for the system DPI.
  return RescaleForDpi(::GetSystemMetrics(index), SystemDpi(), dpi);
}

int SmallIconSize(int dpi) {
  return SystemMetric(SM_CXSMICON, dpi);
}

SIZE FrameForClient(int clientWidth, int clientHeight, DWORD style, bool menu, DWORD exStyle,
                    int dpi) {
  // The frame grows outwards from a client area at 0,0, so left and top usually turn negative and
  // the size is taken from differences.
  RECT frame{0, 0, clientWidth, clientHeight};
  const DpiFunctions& f = Functions();
  dpi = SaneDpi(dpi);
  if (f.adjustWindowRectExForDpi) {
    f.adjustWindowRectExForDpi(&frame, style, menu, exStyle, static_cast<UINT>(dpi));
  } else {
    // The frame the system draws is that of the system DPI, whatever the window's.
    ::AdjustWindowRectEx(&frame, style, menu, exStyle);
  }
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

HFONT FontForDpi(const FontSpec& wanted, int dpi) {
  dpi = SaneDpi(dpi);
  // The key owns a copy of the face, which also gives CreateFontW the terminated string that a
  // view does not promise.
  FontKey key{std::wstring(wanted.face), wanted.points, wanted.pixelHeight, wanted.weight,
              wanted.underline,          dpi};
  FontStore& store = Fonts();
  if (auto it = store.byKey.find(key); it != store.byKey.end())
    return it->second;
  // A negative height asks for character height, a positive one for cell height. 8 points give -11
  // at 96 DPI (8 * 96 / 72 = 10.67) and -16 at 144.
  const int height = wanted.pixelHeight != 0 ? ScaleForDpi(wanted.pixelHeight, dpi)
                                           : -MulDivRounded(wanted.points, dpi, 72);
  HFONT font =
      ::CreateFontW(height, 0, 0, 0, wanted.weight, FALSE, wanted.underline, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, std::get<0>(key).c_str());
  // The stock font is not stored, so the next equal request tries CreateFontW again.
  if (!font)
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  store.byKey.emplace(key, font);
  store.bySpec.emplace(font, key);
  return font;
}

bool SpecOfFont(HFONT font, FontSpec& wanted) {
  const FontStore& store = Fonts();
  auto it = store.bySpec.find(font);
  if (it == store.bySpec.end())
    return false;
  // The face lives on in the store's key, so the view stays valid.
  wanted.face = std::get<0>(store.byKey.find(it->second)->first);
  wanted.points = std::get<1>(it->second);
  wanted.pixelHeight = std::get<2>(it->second);
  wanted.weight = std::get<3>(it->second);
  wanted.underline = std::get<4>(it->second);
  return true;
}

HFONT FormFont(int dpi) {
  return FontForDpi(FontSpec{}, dpi);
}

DesignScale::DesignScale(HDC dc, int dpi, int offsetX) : dc_(dc) {
  dpi = SaneDpi(dpi);
  if (dpi == kDesignDpi && offsetX == 0)
    return;
  // World transforms work only in advanced graphics mode, so the mode is switched first.
  oldMode_ = ::SetGraphicsMode(dc_, GM_ADVANCED);
  ::GetWorldTransform(dc_, &old_);
  const float scale = static_cast<float>(dpi) / kDesignDpi;
  // offsetX is added unscaled: with an offset of 5 at 144 DPI, design x 10 lands at 10 * 1.5 + 5 =
  // 20.
  const XFORM transform{scale, 0, 0, scale, static_cast<float>(offsetX), 0};
  active_ = ::SetWorldTransform(dc_, &transform) != FALSE;
}

// The transform goes back before the mode, because GDI refuses to return to compatible mode while
// a transform other than identity is set.
DesignScale::~DesignScale() {
  if (!active_)
    return;
  ::SetWorldTransform(dc_, &old_);
  ::SetGraphicsMode(dc_, oldMode_);
}

namespace {

struct Child {
  HWND hwnd;
  HWND parent;
  RECT rect;
};

// The enumeration also reaches children of children, so a rectangle is mapped into its own
// parent's coordinates, the ones SetWindowPos expects.
BOOL CALLBACK CollectChild(HWND hwnd, LPARAM data) {
  Child child{hwnd, ::GetParent(hwnd), {}};
  ::GetWindowRect(hwnd, &child.rect);
  ::MapWindowPoints(nullptr, child.parent, reinterpret_cast<POINT*>(&child.rect), 2);
  reinterpret_cast<std::vector<Child>*>(data)->push_back(child);
  return TRUE;
}

}  // namespace

void RescaleChildren(HWND parent, int oldDpi, int newDpi) {
  // Every child's place is taken before any moves, so proportional places are all measured
  // at the old scale.
  std::vector<Child> children;
  ::EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
  std::vector<Control*> laidOut;
  for (const Child& child : children) {
    // The new font is made from the stored spec, not from the old font's size, so repeated DPI
    // changes add up no rounding. Fonts from elsewhere stay as they are.
    if (auto* font = reinterpret_cast<HFONT>(::SendMessageW(child.hwnd, WM_GETFONT, 0, 0))) {
      FontSpec wanted;
      if (SpecOfFont(font, wanted))
        ::SendMessageW(child.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontForDpi(wanted, newDpi)),
                       FALSE);
    }
    Control* control = Control::FromHwnd(child.hwnd);
    if (control && control->DesignBounds()) {
      laidOut.push_back(control);
      continue;
    }
    // Position and size are rounded separately: a width of 75 at 96 DPI becomes 93.75, so 94, at
    // 120.
    const RECT& r = child.rect;
    ::SetWindowPos(child.hwnd, nullptr, RescaleForDpi(r.left, oldDpi, newDpi),
                   RescaleForDpi(r.top, oldDpi, newDpi),
                   RescaleForDpi(r.right - r.left, oldDpi, newDpi),
                   RescaleForDpi(r.bottom - r.top, oldDpi, newDpi), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Controls with design bounds last: a tab control places its pages after they have moved.
  for (Control* control : laidOut)
    control->ApplyDpi(newDpi);
  ::InvalidateRect(parent, nullptr, TRUE);
}

}  // namespace vantrel::ui
