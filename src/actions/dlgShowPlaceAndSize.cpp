#include "actions/dlgShowPlaceAndSize.h"

#include <algorithm>

#include "actions/fade_schedule.h"
#include "actions/window_geometry.h"
#include "platform/win32_handles.h"

namespace vantrel {
namespace {

constexpr UINT_PTR kTimer1 = 1;
// Black is the transparent colour: the background, the hatch gaps and everything outside
// the frame show the window beneath.
constexpr COLORREF kTransparentColor = RGB(0, 0, 0);
constexpr COLORREF kFrameColor = RGB(255, 0, 0);
constexpr COLORREF kHatchColor = RGB(128, 0, 0);
constexpr int kFrameWidth = 5;

}  // namespace

// Not owned by the main window: an owned topmost popup would be kept just above its owner and,
// under Wine, stop the main window from joining the topmost group when it is locked on top.
bool TfrmShowPlaceAndSize::Create() {
  CreateArgs args;
  args.className = L"TfrmShowPlaceAndSize";
  args.caption = L"Oskaro Support Window";
  args.style = WS_POPUP;
  args.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED;
  args.x = 0;
  args.y = 0;
  args.width = 0;
  args.height = 0;
  args.background = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  args.classStyle = CS_HREDRAW | CS_VREDRAW;
  if (!CreateForm(args))
    return false;
  opacity_ = kFadeStartOpacity;
  ApplyOpacity();
  return true;
}

void TfrmShowPlaceAndSize::ShowOverlay() {
  if (!IsVisible())
    ::ShowWindow(Hwnd(), SW_SHOW);
  ::SetWindowPos(Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Runs as the overlay goes from hidden to visible, before it is drawn.
void TfrmShowPlaceAndSize::FormShow() {
  opacity_ = kFadeStartOpacity;
  ApplyOpacity();
  const Placement place = OverlayPlacement(TargetRect);
  ::SetWindowPos(Hwnd(), HWND_TOPMOST, place.x, place.y, place.width, place.height, 0);
  ::SetTimer(Hwnd(), kTimer1, kFadeIntervalMs, nullptr);
}

void TfrmShowPlaceAndSize::Timer1Timer() {
  const FadeTick tick = NextFadeTick(opacity_);
  opacity_ = tick.opacity;
  ApplyOpacity();
  if (tick.close)
    ::SendMessageW(Hwnd(), WM_CLOSE, 0, 0);
}

// Closing only hides: the same window serves the next highlight.
void TfrmShowPlaceAndSize::FormClose() {
  ::KillTimer(Hwnd(), kTimer1);
  Hide();
}

void TfrmShowPlaceAndSize::ApplyOpacity() const {
  ::SetLayeredWindowAttributes(Hwnd(), kTransparentColor, opacity_, LWA_COLORKEY | LWA_ALPHA);
}

// The frame is drawn inside the client area, the pen's width included, with rounded corners
// a quarter of the shorter side. The hatch runs down from left to right inside the frame and
// leaves its gaps unpainted; its spacing keeps the see-through shape small enough for any size.
void TfrmShowPlaceAndSize::Shape1Paint(HDC dc) const {
  const RECT client = ClientRect();
  // The frame's width follows the DPI of the monitor the overlay stands on.
  const int frameWidth = ui::ScaleForDpi(kFrameWidth, ui::WindowDpi(Hwnd()));
  const int inset = frameWidth / 2;
  const int width = client.right - frameWidth + 1;
  const int height = client.bottom - frameWidth + 1;
  if (width <= 0 || height <= 0)
    return;
  const int corner = std::min(width, height) / 4;

  if (const int spacing = HatchSpacing(client.right, client.bottom)) {
    UniqueGdi<HRGN> inside(
        ::CreateRoundRectRgn(inset, inset, inset + width + 1, inset + height + 1, corner, corner));
    UniqueGdi<HPEN> hatchPen(::CreatePen(PS_SOLID, 1, kHatchColor));
    SelectedObject selectedPen(dc, hatchPen.Get());
    ::SelectClipRgn(dc, inside.Get());
    for (int x = -client.bottom; x < client.right; x += spacing) {
      ::MoveToEx(dc, x, 0, nullptr);
      ::LineTo(dc, x + client.bottom, client.bottom);
    }
    ::SelectClipRgn(dc, nullptr);
  }

  UniqueGdi<HPEN> framePen(::CreatePen(PS_SOLID, frameWidth, kFrameColor));
  SelectedObject selectedPen(dc, framePen.Get());
  SelectedObject selectedBrush(dc, ::GetStockObject(NULL_BRUSH));
  ::RoundRect(dc, inset, inset, inset + width, inset + height, corner, corner);
}

LRESULT TfrmShowPlaceAndSize::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SHOWWINDOW:
      if (wParam && lParam == 0)  // shown by a call, not by its owner coming back
        FormShow();
      break;
    case WM_TIMER:
      if (wParam == kTimer1)
        Timer1Timer();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(Hwnd(), &ps);
      Shape1Paint(dc);
      ::EndPaint(Hwnd(), &ps);
      return 0;
    }
    default:
      break;
  }
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

}  // namespace vantrel
