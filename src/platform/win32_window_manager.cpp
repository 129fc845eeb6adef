#include "platform/win32_window_manager.h"

#include <windows.h>

#include "platform/system_library.h"
#include "platform/text_cut.h"
#include "platform/ui/error_box.h"
#include "platform/win32_handles.h"

namespace vantrel {
namespace {

static_assert(swp::kAsyncWindowPos == SWP_ASYNCWINDOWPOS && swp::kNoSize == SWP_NOSIZE &&
              swp::kNoMove == SWP_NOMOVE && swp::kNoZOrder == SWP_NOZORDER &&
              swp::kNoActivate == SWP_NOACTIVATE);

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (::GetMonitorInfoW(monitor, &info)) {
    reinterpret_cast<std::vector<NamedMonitor>*>(param)->push_back(NamedMonitor{
        MonitorArea{Rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                         info.rcMonitor.bottom},
                    Rect{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom},
                    (info.dwFlags & MONITORINFOF_PRIMARY) != 0},
        std::wstring(info.szDevice)});
  }
  return TRUE;
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<WindowHandle>*>(param)->push_back(FromHwnd(hwnd));
  return TRUE;
}

RECT ToRECT(const Rect& r) {
  return RECT{r.left, r.top, r.right, r.bottom};
}
Rect FromRECT(const RECT& r) {
  return Rect{r.left, r.top, r.right, r.bottom};
}

// A window of another thread (another program's, above all) is changed by its own thread; the
// synchronous calls wait for that thread, and a hung program would freeze us with it.
bool OfOtherThread(HWND hwnd) {
  return ::GetWindowThreadProcessId(hwnd, nullptr) != ::GetCurrentThreadId();
}

}  // namespace

std::vector<WindowHandle> Win32WindowManager::EnumerateWindows() const {
  std::vector<WindowHandle> handles;
  handles.reserve(256);
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&handles));
  return handles;
}

std::wstring Win32WindowManager::WindowTitle(WindowHandle window) const {
  // The same limit as the list has always had: at most 254 units of a title. One unit more is
  // read, to see whether the cut would split a surrogate pair.
  constexpr std::size_t kTitleLimit = 254;
  wchar_t buffer[kTitleLimit + 2] = {};
  const int length = ::GetWindowTextW(ToHwnd(window), buffer, kTitleLimit + 2);
  const std::wstring_view read(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
  return std::wstring(CutWhole(read, kTitleLimit));
}

std::optional<Rect> Win32WindowManager::WindowRect(WindowHandle window) const {
  RECT r;
  if (!::GetWindowRect(ToHwnd(window), &r))
    return std::nullopt;
  return FromRECT(r);
}

bool Win32WindowManager::IsVisible(WindowHandle window) const {
  return ::IsWindowVisible(ToHwnd(window)) != FALSE;
}

bool Win32WindowManager::IsMinimized(WindowHandle window) const {
  return ::IsIconic(ToHwnd(window)) != FALSE;
}

namespace {

// Windows 8 and later cloak windows that are visible by their style but shown nowhere; Windows
// 7's desktop window manager knows no such attribute and answers an error, which reads as not
// cloaked. One that says it is not implemented (Wine's) is not asked again.
bool IsCloaked(HWND hwnd, bool& unanswerable) {
  using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
  static const auto get = SystemFunction<GetAttribute>(L"dwmapi.dll", "DwmGetWindowAttribute");
  if (!get || unanswerable)
    return false;
  constexpr DWORD kDwmwaCloaked = 14;
  DWORD cloaked = 0;
  const HRESULT result = get(hwnd, kDwmwaCloaked, &cloaked, sizeof(cloaked));
  if (result == E_NOTIMPL)
    unanswerable = true;
  return SUCCEEDED(result) && cloaked != 0;
}

}  // namespace

// For a top-level window the visibility is its own WS_VISIBLE bit (its parent, the desktop, is
// always visible), so one style read answers both: one round trip fewer per window in a refresh.
WindowState Win32WindowManager::State(WindowHandle window) const {
  const HWND hwnd = ToHwnd(window);
  const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
  const bool visible = (style & WS_VISIBLE) != 0;
  return {visible, (style & WS_MINIMIZE) != 0, visible && IsCloaked(hwnd, cloakingUnknown_)};
}

IconHandle Win32WindowManager::ClassIcon(WindowHandle window) const {
  return static_cast<IconHandle>(::GetClassLongPtrW(ToHwnd(window), GCLP_HICON));
}

bool Win32WindowManager::IsWindow(WindowHandle window) const {
  return ::IsWindow(ToHwnd(window)) != FALSE;
}

ProcessId Win32WindowManager::OwnerProcessId(WindowHandle window) const {
  DWORD pid = 0xFFFFFFFF;
  if (::GetWindowThreadProcessId(ToHwnd(window), &pid) == 0)
    return 0xFFFFFFFF;  // not left to whatever the system wrote for a window that is gone
  return pid;
}

bool Win32WindowManager::IsOnPrimaryMonitor(const Rect& rect) const {
  RECT r = ToRECT(rect);
  // The primary monitor is the one at the origin. Comparing handles spares a GetMonitorInfo per
  // window, which under Wine costs as much as the rest of a window's reads together.
  return ::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST) ==
         ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

Rect Win32WindowManager::PrimaryWorkArea() const {
  RECT r{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return FromRECT(r);
}

Size Win32WindowManager::PrimaryScreenSize() const {
  return Size{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

std::vector<MonitorArea> Win32WindowManager::Monitors() const {
  std::vector<MonitorArea> monitors;
  for (const NamedMonitor& named : NamedMonitors())
    monitors.push_back(named.area);
  return monitors;
}

std::vector<NamedMonitor> Win32WindowManager::NamedMonitors() const {
  std::vector<NamedMonitor> monitors;
  ::EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
  if (monitors.empty())  // the primary screen alone, by the base's rule
    monitors.push_back(NamedMonitor{WindowManager::Monitors().front(), {}});
  return monitors;
}

bool Win32WindowManager::Refused() {
  refusal_ = ::GetLastError();
  return false;
}

std::wstring Win32WindowManager::LastRefusal() const {
  return refusal_ ? SystemErrorMessage(refusal_) : std::wstring();
}

bool Win32WindowManager::Show(WindowHandle window, ShowCommand command) {
  HWND hwnd = ToHwnd(window);
  if (OfOtherThread(hwnd))
    return ::ShowWindowAsync(hwnd, static_cast<int>(command)) != FALSE || Refused();
  ::ShowWindow(hwnd, static_cast<int>(command));  // answers the earlier visibility
  return ::IsWindow(hwnd) != FALSE || Refused();
}

std::optional<WindowHandle> Win32WindowManager::ForegroundWindow() const {
  const HWND window = ::GetForegroundWindow();
  if (!window)
    return std::nullopt;
  return FromHwnd(window);
}

bool Win32WindowManager::SetForeground(WindowHandle window) {
  return ::SetForegroundWindow(ToHwnd(window)) != FALSE;
}

bool Win32WindowManager::SetActive(WindowHandle window) {
  return ::SetActiveWindow(ToHwnd(window)) != nullptr;
}

bool Win32WindowManager::SetPos(WindowHandle window, ZOrder insertAfter, int x, int y, int cx,
                                int cy, unsigned flags) {
  HWND hwnd = ToHwnd(window);
  HWND after = reinterpret_cast<HWND>(static_cast<std::intptr_t>(insertAfter));
  // A caller that asks for the asynchronous form spares the question whose thread it is.
  if (!(flags & SWP_ASYNCWINDOWPOS) && OfOtherThread(hwnd))
    flags |= SWP_ASYNCWINDOWPOS;
  return ::SetWindowPos(hwnd, after, x, y, cx, cy, flags) != FALSE || Refused();
}

namespace {

// The restore place is kept in workspace coordinates, relative to the primary monitor's work
// area, except for tool windows, whose places are screen coordinates.
POINT WorkspaceOrigin(HWND hwnd) {
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Where the work area starts at the screen's corner, as it does with the task bar at the
  // bottom, both coordinate systems are one; the window is not asked its style.
  if ((work.left == 0 && work.top == 0) ||
      (::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
    return POINT{0, 0};
  return POINT{work.left, work.top};
}

}  // namespace

std::optional<WindowPlacement> Win32WindowManager::Placement(WindowHandle window) const {
  HWND hwnd = ToHwnd(window);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  if (!::GetWindowPlacement(hwnd, &wp))
    return std::nullopt;
  const POINT origin = WorkspaceOrigin(hwnd);
  ::OffsetRect(&wp.rcNormalPosition, origin.x, origin.y);
  WindowPlacement placement;
  placement.normal = FromRECT(wp.rcNormalPosition);
  // The show command is the window's state as it is now, whether it is shown or hidden.
  if (wp.showCmd == SW_SHOWMINIMIZED)
    placement.state = ShowState::Minimized;
  else if (wp.showCmd == SW_SHOWMAXIMIZED)
    placement.state = ShowState::Maximized;
  return placement;
}

bool Win32WindowManager::SetPlacement(WindowHandle window, const WindowPlacement& placement) {
  HWND hwnd = ToHwnd(window);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  if (!::GetWindowPlacement(hwnd, &wp))
    return Refused();
  wp.rcNormalPosition = ToRECT(placement.normal);
  const POINT origin = WorkspaceOrigin(hwnd);
  ::OffsetRect(&wp.rcNormalPosition, -origin.x, -origin.y);
  wp.showCmd = placement.state == ShowState::Minimized   ? SW_SHOWMINNOACTIVE
               : placement.state == ShowState::Maximized ? SW_SHOWMAXIMIZED
                                                         : SW_SHOWNOACTIVATE;
  // Posted to a window of another thread, so that a program that does not answer cannot hold
  // us up.
  wp.flags = OfOtherThread(hwnd) ? WPF_ASYNCWINDOWPLACEMENT : 0;
  return ::SetWindowPlacement(hwnd, &wp) != FALSE || Refused();
}

bool Win32WindowManager::SetRestorePlace(WindowHandle window, const Rect& normal) {
  HWND hwnd = ToHwnd(window);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  if (!::GetWindowPlacement(hwnd, &wp))
    return Refused();
  wp.rcNormalPosition = ToRECT(normal);
  const POINT origin = WorkspaceOrigin(hwnd);
  ::OffsetRect(&wp.rcNormalPosition, -origin.x, -origin.y);
  // Shown as it is: SW_SHOWNA changes neither the state nor the activation.
  wp.showCmd = SW_SHOWNA;
  wp.flags =
      (wp.flags & WPF_RESTORETOMAXIMIZED) | (OfOtherThread(hwnd) ? WPF_ASYNCWINDOWPLACEMENT : 0);
  return ::SetWindowPlacement(hwnd, &wp) != FALSE || Refused();
}

bool Win32WindowManager::PostClose(WindowHandle window) {
  return ::PostMessageW(ToHwnd(window), WM_CLOSE, 0, 0) != FALSE || Refused();
}

std::wstring Win32WindowManager::ClassName(WindowHandle window) const {
  wchar_t buffer[257] = {};  // class names are at most 256 characters
  const int length = ::GetClassNameW(ToHwnd(window), buffer, 257);
  return std::wstring(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::optional<WindowHandle> Win32WindowManager::HungWindowFromGhost(WindowHandle window) const {
  // Exported by name since Windows 7 but undocumented: looked up, never linked.
  using HungFromGhostFn = HWND(WINAPI*)(HWND);
  static const auto hungFromGhost =
      SystemFunction<HungFromGhostFn>(L"user32.dll", "HungWindowFromGhostWindow");
  if (!hungFromGhost)
    return std::nullopt;
  const HWND hung = hungFromGhost(ToHwnd(window));
  if (!hung)
    return std::nullopt;
  return FromHwnd(hung);
}

std::optional<WindowHandle> Win32WindowManager::ChildOfClass(WindowHandle window,
                                                             std::wstring_view className) const {
  const std::wstring name(className);
  const HWND child = ::FindWindowExW(ToHwnd(window), nullptr, name.c_str(), nullptr);
  if (!child)
    return std::nullopt;
  return FromHwnd(child);
}

unsigned Win32WindowManager::WindowDpi(WindowHandle window) const {
  // Windows 10 1607 and later; older systems have one DPI for every window, the screen's.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow =
      SystemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  const UINT dpi = getDpiForWindow ? getDpiForWindow(ToHwnd(window)) : 0;
  return dpi != 0 ? dpi : 96;
}

unsigned Win32WindowManager::DpiAt(const Rect& rect) const {
  // Windows 8.1 and later; where no window's DPI can be told (before Windows 10 1607), the
  // monitors' DPI is of no use either.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForWindow =
      SystemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  static const auto getDpiForMonitor =
      SystemFunction<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  if (!getDpiForWindow || !getDpiForMonitor)
    return 96;
  const RECT r = ToRECT(rect);
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  UINT x = 0;
  UINT y = 0;
  if (FAILED(getDpiForMonitor(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x,
                              &y)) ||
      x == 0) {
    return 96;
  }
  return x;
}

bool Win32WindowManager::IsHung(WindowHandle window) const {
  return ::IsHungAppWindow(ToHwnd(window)) != FALSE;
}

std::uint32_t Win32WindowManager::ExtendedStyle(WindowHandle window) const {
  return static_cast<std::uint32_t>(::GetWindowLongPtrW(ToHwnd(window), GWL_EXSTYLE));
}

}  // namespace vantrel
