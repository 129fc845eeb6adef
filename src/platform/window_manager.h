// The window manager as the program sees it: enumeration, inspection and commands on
// top-level windows, and the screen measures used to describe their places.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Window handles are 32 bits wide on every Windows, 64-bit included; this is the value
// written after "Handle: " and read back from it.
using WindowHandle = std::uint32_t;
using ProcessId = std::uint32_t;
// A class icon, opaque outside the Win32 layer; 0 means none.
using IconHandle = std::uintptr_t;

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const Size&) const = default;
};

// One display monitor: its whole area and the part left free by task bars, in screen pixels.
struct MonitorArea {
  Rect bounds;
  Rect workArea;
  bool primary = false;
  bool operator==(const MonitorArea&) const = default;
};

// A monitor with the system's name of its display device ("\\.\DISPLAY1"), by which a monitor
// is known again when the set-up changes; the name is empty where it is not known.
struct NamedMonitor {
  MonitorArea area;
  std::wstring device;
  bool operator==(const NamedMonitor&) const = default;
};

struct WindowState {
  bool visible = false;
  bool minimized = false;
  // Visible by its style but shown nowhere: cloaked by the system (a suspended Store app, a
  // window of another virtual desktop).
  bool cloaked = false;
};

// The numbers are the system's show commands.
enum class ShowCommand {
  Hide = 0,
  ShowNormal = 1,
  ShowMaximized = 3,
  ShowNoActivate = 4,  // restores a minimised or maximised window without activating it
  ShowMinNoActive = 7
};

// A window's show state and the place it is restored to (in screen pixels), as the window
// manager keeps them for a minimised or maximised window too.
enum class ShowState { Normal, Minimized, Maximized };
struct WindowPlacement {
  ShowState state = ShowState::Normal;
  Rect normal;
  bool operator==(const WindowPlacement&) const = default;
};

// Insert-after values of SetWindowPos; the numbers are the system's.
enum class ZOrder : std::int32_t { Top = 0, Topmost = -1, NoTopmost = -2 };

namespace swp {
inline constexpr unsigned kNoSize = 1;
inline constexpr unsigned kNoMove = 2;
inline constexpr unsigned kNoZOrder = 4;
inline constexpr unsigned kNoActivate = 0x10;
// Handed to the window's thread without waiting, whichever thread that is; without it the
// window manager adds it for another thread's window by itself.
inline constexpr unsigned kAsyncWindowPos = 0x4000;
}  // namespace swp

// Extended style bits of a window; the numbers are the system's.
namespace exstyle {
inline constexpr std::uint32_t kToolWindow = 0x80;
inline constexpr std::uint32_t kNoActivate = 0x08000000;
}  // namespace exstyle

class WindowManager {
 public:
  virtual ~WindowManager() = default;

  // Every top-level window of the desktop, in the system's order.
  virtual std::vector<WindowHandle> EnumerateWindows() const = 0;
  // Empty when there is no title or the window is gone.
  virtual std::wstring WindowTitle(WindowHandle window) const = 0;
  virtual std::optional<Rect> WindowRect(WindowHandle window) const = 0;
  virtual bool IsVisible(WindowHandle window) const = 0;
  virtual bool IsMinimized(WindowHandle window) const = 0;
  // Both answers from one question, where the window manager can give them so.
  virtual WindowState State(WindowHandle window) const {
    return {IsVisible(window), IsMinimized(window)};
  }
  virtual IconHandle ClassIcon(WindowHandle window) const = 0;
  virtual bool IsWindow(WindowHandle window) const = 0;
  // All bits set when the window is gone.
  virtual ProcessId OwnerProcessId(WindowHandle window) const = 0;
  // Whether the monitor nearest to the rectangle is the primary one.
  virtual bool IsOnPrimaryMonitor(const Rect& rect) const = 0;
  virtual Rect PrimaryWorkArea() const = 0;
  virtual Size PrimaryScreenSize() const = 0;
  // Every display monitor in the system's order; by default the primary screen alone.
  virtual std::vector<MonitorArea> Monitors() const {
    const Size screen = PrimaryScreenSize();
    return {MonitorArea{Rect{0, 0, screen.width, screen.height}, PrimaryWorkArea(), true}};
  }
  // The same monitors, in the same order, with their device names; by default without names.
  virtual std::vector<NamedMonitor> NamedMonitors() const {
    std::vector<NamedMonitor> named;
    for (const MonitorArea& area : Monitors())
      named.push_back({area, {}});
    return named;
  }

  // The commands never wait for a window of another thread: its thread carries them out when
  // it next handles messages, in the order they were given, and the answer only says whether
  // the command was taken.
  virtual bool Show(WindowHandle window, ShowCommand command) = 0;
  virtual bool SetForeground(WindowHandle window) = 0;
  virtual bool SetActive(WindowHandle window) = 0;
  virtual bool SetPos(WindowHandle window, ZOrder insertAfter, int x, int y, int cx, int cy,
                      unsigned flags) = 0;
  // Empty when the window is gone.
  virtual std::optional<WindowPlacement> Placement(WindowHandle window) const = 0;
  // Gives the window its restore place and show state, without activating it, except where the
  // system has no way: a window it maximises is activated by the maximising.
  virtual bool SetPlacement(WindowHandle window, const WindowPlacement& placement) = 0;
  // Gives the window a restore place and leaves it in its state (a maximised window stays
  // maximised where it is, a minimised one minimised), neither shown anew nor activated; a
  // normal window goes there. False where the system refuses (and by default).
  virtual bool SetRestorePlace(WindowHandle, const Rect&) { return false; }
  // Asks the window to close (a posted WM_CLOSE); its program may still refuse.
  virtual bool PostClose(WindowHandle window) = 0;
  // The system's reason why the last refused command above was refused; empty when unknown.
  virtual std::wstring LastRefusal() const { return {}; }
  // The system's error code of that refusal; 0 when unknown.
  virtual std::uint32_t LastRefusalCode() const { return 0; }

  // The foreground window, the one the user works in; empty when there is none.
  virtual std::optional<WindowHandle> ForegroundWindow() const { return std::nullopt; }

  // The window's class name; empty when the window is gone.
  virtual std::wstring ClassName(WindowHandle) const { return {}; }
  // The hung window a "Ghost" window stands in for; empty for any other window, and where the
  // system cannot tell.
  virtual std::optional<WindowHandle> HungWindowFromGhost(WindowHandle) const {
    return std::nullopt;
  }
  // The window's first child window of the class; empty when it has none.
  virtual std::optional<WindowHandle> ChildOfClass(WindowHandle, std::wstring_view) const {
    return std::nullopt;
  }
  // The window's dots per inch; 96 where the system cannot tell.
  virtual unsigned WindowDpi(WindowHandle) const { return 96; }
  // The dots per inch of the monitor nearest to the rectangle; 96 where the system cannot tell
  // a window's DPI.
  virtual unsigned DpiAt(const Rect&) const { return 96; }
  // Whether the window's thread has stopped answering, as the system judges it (no message
  // taken for a few seconds); asking never waits for the window.
  virtual bool IsHung(WindowHandle) const { return false; }
  // The window's extended style (the exstyle bits); 0 when the window is gone.
  virtual std::uint32_t ExtendedStyle(WindowHandle) const { return 0; }
};

}  // namespace vantrel
