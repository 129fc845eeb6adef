#include "actions/window_commands.h"

#include "actions/window_geometry.h"

namespace vantrel {
namespace {

void BringForward(WindowManager& windows, WindowHandle window) {
  windows.Show(window, ShowCommand::ShowNormal);
  windows.SetForeground(window);
  windows.SetActive(window);
}

}  // namespace

void StoreWindowRect(const WindowManager& windows, WindowHandle window, Rect& targetRect) {
  if (const auto rect = windows.WindowRect(window))
    targetRect = *rect;
}

void ShowSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect) {
  StoreWindowRect(windows, window, targetRect);
  BringForward(windows, window);
}

void HideSelectedWindow(WindowManager& windows, WindowHandle window) {
  windows.Show(window, ShowCommand::Hide);
}

void CenterSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect) {
  StoreWindowRect(windows, window, targetRect);
  // The size comes from the stored rectangle, so a vanished window is centred at the size of
  // the last one stored; the move then fails like every other call.
  const Point origin = CenteredOrigin(windows.PrimaryScreenSize(), targetRect);
  windows.SetPos(window, ZOrder::Top, origin.x, origin.y, 0, 0, swp::kNoSize);
  BringForward(windows, window);
}

bool SetTopmost(WindowManager& windows, WindowHandle window, bool on) {
  return windows.SetPos(window, on ? ZOrder::Topmost : ZOrder::NoTopmost, 0, 0, 0, 0,
                        swp::kNoMove | swp::kNoSize);
}

}  // namespace vantrel
