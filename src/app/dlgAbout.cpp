/*
 * Shows a borderless popup whose whole surface is one bitmap and hides it again on a click or when
 * it loses activation. The bitmap is drawn at the first call of Picture(), kept in picture_, and
 * dropped when the DPI changes. Paint copies it one to one.
 */
#include "app/dlgAbout.h"

#include "settings/about_picture.h"

namespace vantrel {

// Centres on the monitor's full area, not its work area: a 400 pixel wide window on a 1920 pixel
// wide monitor lands 760 pixels from its left edge. Without monitor data the window stays where it
// is.
void CentreOnActiveMonitor(HWND window) {
  HWND active = ::GetForegroundWindow();
  HMONITOR monitor = active ? ::MonitorFromWindow(active, MONITOR_DEFAULTTOPRIMARY)
                            : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!::GetMonitorInfoW(monitor, &info))
    return;
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const RECT& screen = info.rcMonitor;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  ::SetWindowPos(window, nullptr, screen.left + (screen.right - screen.left - width) / 2,
                 screen.top + (screen.bottom - screen.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TfrmAbout::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmAbout";
  args.caption = L"About Vantrel";
  args.style = WS_POPUP;
  args.exStyle = WS_EX_TOOLWINDOW | WS_EX_LAYERED;
  args.x = 0;
  args.y = 0;
  args.width = kAboutWidth;
  args.height = kAboutHeight;
  args.parent = owner;
  args.background = nullptr;
  if (!CreateForm(args))
    return false;
  ::SetLayeredWindowAttributes(Hwnd(), kColourKey, 255, LWA_COLORKEY);
  return true;
}

HBITMAP TfrmAbout::Picture() {
  if (!picture_)
    picture_ = DrawAboutPicture(Dpi());
  return picture_.Get();
}

// The picture is drawn again for the new DPI, not stretched.
void TfrmAbout::OnDpiChanged(int oldDpi, const RECT& suggested) {
  // With picture_ empty, the next Picture() call draws again instead of returning the old size.
  picture_.Reset();
  Form::OnDpiChanged(oldDpi, suggested);
  ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

// The first show centres the box; later shows keep its place.
void TfrmAbout::FormShow() {
  if (placed_)
    return;
  CentreOnActiveMonitor(Hwnd());
  placed_ = true;
}

void TfrmAbout::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(Hwnd(), &ps);
  HDC source = ::CreateCompatibleDC(dc);
  {
    SelectedObject selected(source, Picture());
    ::BitBlt(dc, 0, 0, Scaled(kAboutWidth), Scaled(kAboutHeight), source, 0, 0, SRCCOPY);
  }
  ::DeleteDC(source);
  ::EndPaint(Hwnd(), &ps);
}

LRESULT TfrmAbout::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SHOWWINDOW:
      // A zero lParam means a ShowWindow call, not an owner being minimized or restored.
      if (wParam && lParam == 0)
        FormShow();
      break;
    case WM_PAINT:
      Paint();
      return 0;
    // The picture covers the client area, so erasing first would only flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONUP:
      Image1Click();
      return 0;
    case WM_ACTIVATE:
      // Hiding the box deactivates it too; the visibility test keeps that from closing it again.
      if (LOWORD(wParam) == WA_INACTIVE && IsVisible())
        FormDeactivate();
      break;
    default:
      break;
  }
  return Form::HandleMessage(message, wParam, lParam);
}

}  // namespace vantrel
