/*
 * Answers the WindowManager queries and carries out its commands through direct Win32 calls on the
 * window's handle. Show, SetPos, the two placement commands and PostClose pass a refusal through
 * Refused, which keeps the system's error code for LastRefusal and LastRefusalCode. What the
 * system reports about cloaking is remembered too, so that State need not repeat a question it
 * cannot answer.
 */
#pragma once

#include "platform/window_manager.h"

namespace vantrel {

class Win32WindowManager : public WindowManager {
 public:
  std::vector<WindowHandle> EnumerateWindows() const override;
  std::wstring WindowTitle(WindowHandle window) const override;
  std::optional<Rect> WindowRect(WindowHandle window) const override;
  bool IsVisible(WindowHandle window) const override;
  bool IsMinimized(WindowHandle window) const override;
  WindowState State(WindowHandle window) const override;
  IconHandle ClassIcon(WindowHandle window) const override;
  bool IsWindow(WindowHandle window) const override;
  ProcessId OwnerProcessId(WindowHandle window) const override;
  bool IsOnPrimaryMonitor(const Rect& rect) const override;
  Rect PrimaryWorkArea() const override;
  Size PrimaryScreenSize() const override;
  std::vector<MonitorArea> Monitors() const override;
  // Monitors takes its list from here, so the fallback for an empty enumeration names the base's
  // Monitors explicitly; a virtual call would come back here without end.
  std::vector<NamedMonitor> NamedMonitors() const override;

  bool Show(WindowHandle window, ShowCommand command) override;
  bool SetForeground(WindowHandle window) override;
  bool SetActive(WindowHandle window) override;
  bool SetPos(WindowHandle window, ZOrder insertAfter, int x, int y, int cx, int cy,
              unsigned flags) override;
  std::optional<WindowPlacement> Placement(WindowHandle window) const override;
  bool SetPlacement(WindowHandle window, const WindowPlacement& placement) override;
  bool SetRestorePlace(WindowHandle window, const Rect& normal) override;
  bool PostClose(WindowHandle window) override;
  std::wstring LastRefusal() const override;
  std::uint32_t LastRefusalCode() const override { return refusal_; }
  std::optional<WindowHandle> ForegroundWindow() const override;
  std::wstring ClassName(WindowHandle window) const override;
  std::optional<WindowHandle> HungWindowFromGhost(WindowHandle window) const override;
  std::optional<WindowHandle> ChildOfClass(WindowHandle window,
                                           std::wstring_view className) const override;
  unsigned WindowDpi(WindowHandle window) const override;
  unsigned DpiAt(const Rect& rect) const override;
  bool IsHung(WindowHandle window) const override;
  std::uint32_t ExtendedStyle(WindowHandle window) const override;

 private:
  // Stores GetLastError and returns false, so that a command can end in "call || Refused()". It
  // must run straight after the failed call, before another system call overwrites the thread's
  // error code.
  bool Refused();

  // A later success does not clear it, so it says nothing about a command that returned true.
  std::uint32_t refusal_ = 0;             // the system's error code of the last refused command
  // Set from the const State when the system answers E_NOTIMPL, hence mutable; from then on no
  // window is reported as cloaked.
  mutable bool cloakingUnknown_ = false;  // the system cannot say whether a window is cloaked
};

}  // namespace vantrel
