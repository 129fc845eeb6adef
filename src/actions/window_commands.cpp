#include "actions/window_commands.h"

#include "actions/window_geometry.h"

namespace vantrel {
namespace {

// The foreground may be refused to a background program; that is no failure of the show.
bool BringForward(WindowManager& windows, WindowHandle window) {
  const bool shown = windows.Show(window, ShowCommand::ShowNormal);
  windows.SetForeground(window);
  windows.SetActive(window);
  return shown;
}

}  // namespace

void StoreWindowRect(const WindowManager& windows, WindowHandle window, Rect& targetRect) {
  if (const auto rect = windows.WindowRect(window))
    targetRect = *rect;
}

bool ShowSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect) {
  StoreWindowRect(windows, window, targetRect);
  return BringForward(windows, window);
}

bool HideSelectedWindow(WindowManager& windows, WindowHandle window) {
  return windows.Show(window, ShowCommand::Hide);
}

bool CenterSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect) {
  StoreWindowRect(windows, window, targetRect);
  // The size comes from the stored rectangle, so a vanished window is centred at the size of
  // the last one stored; the move then fails like every other call.
  const Point origin = CenteredOrigin(windows.PrimaryScreenSize(), targetRect);
  const bool moved = windows.SetPos(window, ZOrder::Top, origin.x, origin.y, 0, 0, swp::kNoSize);
  return BringForward(windows, window) && moved;
}

bool SetTopmost(WindowManager& windows, WindowHandle window, bool on) {
  return windows.SetPos(window, on ? ZOrder::Topmost : ZOrder::NoTopmost, 0, 0, 0, 0,
                        swp::kNoMove | swp::kNoSize);
}

}  // namespace vantrel
