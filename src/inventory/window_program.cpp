#include "inventory/window_program.h"

#include <string>

namespace vantrel {
namespace {

constexpr ProcessId kNoProcess = 0xFFFFFFFFu;

}  // namespace

WindowHandle CommandTarget(const WindowManager& windows, WindowHandle window) {
  if (windows.ClassName(window) != kGhostClass)
    return window;
  // A ghost whose hung window has gone (or answered again) stands for nothing but itself.
  return windows.HungWindowFromGhost(window).value_or(window);
}

bool IsFrameWithoutApp(const WindowManager& windows, WindowHandle window) {
  return windows.ClassName(window) == kFrameClass &&
         !windows.ChildOfClass(window, kCoreWindowClass);
}

ProcessId ProgramProcessId(const WindowManager& windows, WindowHandle window) {
  const std::wstring className = windows.ClassName(window);
  if (className == kGhostClass) {
    if (const auto hung = windows.HungWindowFromGhost(window)) {
      const ProcessId id = windows.OwnerProcessId(*hung);
      if (id != kNoProcess)
        return id;
    }
  } else if (className == kFrameClass) {
    // A suspended or minimised app's CoreWindow leaves the frame: the frame is then its own.
    if (const auto core = windows.ChildOfClass(window, kCoreWindowClass)) {
      const ProcessId id = windows.OwnerProcessId(*core);
      if (id != kNoProcess)
        return id;
    }
  }
  return windows.OwnerProcessId(window);
}

}  // namespace vantrel
