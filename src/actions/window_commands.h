// The commands run on the selected window (Show, Hide, To Center) and the lock of the main
// window on top, as sequences of window-manager calls. No result of these calls is examined:
// a window that has gone just lets every call fail.
#pragma once

#include "platform/window_manager.h"

namespace vantrel {

// Stores the window's rectangle; a failed query leaves the previous value.
void StoreWindowRect(const WindowManager& windows, WindowHandle window, Rect& targetRect);

// Each command answers whether its main step (the show, the hide, the move) was taken; the
// main window does not look, the command-line companion reports a refusal.

// Restores or shows the window and tries to bring it to the foreground.
bool ShowSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect);
bool HideSelectedWindow(WindowManager& windows, WindowHandle window);
// Moves the window, at its size, to the centre of the primary screen, then shows it as Show does.
bool CenterSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect);

// Puts the window into the topmost group, or takes it out.
bool SetTopmost(WindowManager& windows, WindowHandle window, bool on);

}  // namespace vantrel
