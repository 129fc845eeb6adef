// An in-memory desktop for native tests: windows with any title, visibility, rectangle,
// minimized state, monitor and class icon, and a record of the commands sent to them.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_manager.h"

namespace vantrel::testing {

struct FakeWindow {
  std::wstring title;
  bool visible = true;
  Rect rect{0, 0, 100, 100};
  bool minimized = false;
  bool onPrimaryMonitor = true;
  IconHandle icon = 0;
  ProcessId process = 0;
  bool maximized = false;
  bool cloaked = false;
  // Where a minimised or maximised window is restored to; its rectangle when not given.
  std::optional<Rect> normal = std::nullopt;
  std::wstring className = L"Window";
  // For a "Ghost" window: the hung window it stands for.
  std::optional<WindowHandle> hungWindow = std::nullopt;
  unsigned dpi = 96;
  // Per-monitor DPI aware: moved to a monitor of another DPI, it takes that DPI and resizes
  // itself for it, its top-left corner kept, as the system suggests at WM_DPICHANGED.
  bool scalesWithDpi = false;
  // Its thread does not answer: the system says so, and commands are taken but not carried out.
  bool hung = false;
  std::uint32_t exStyle = 0;
};

struct FakeCall {
  std::string name;
  WindowHandle window = 0;
  std::vector<long long> args;
  bool operator==(const FakeCall&) const = default;
};

class FakeWindowManager : public WindowManager {
 public:
  // Adds a window at the end of the enumeration order and returns its handle.
  WindowHandle Add(FakeWindow window) {
    WindowHandle handle = nextHandle_;
    nextHandle_ += 4;
    order_.push_back(handle);
    windows_[handle] = std::move(window);
    return handle;
  }
  WindowHandle AddWithHandle(WindowHandle handle, FakeWindow window) {
    order_.push_back(handle);
    windows_[handle] = std::move(window);
    return handle;
  }
  // A child window: known to the window manager but not enumerated with the top-level ones.
  WindowHandle AddChild(WindowHandle parent, FakeWindow window) {
    WindowHandle handle = nextHandle_;
    nextHandle_ += 4;
    windows_[handle] = std::move(window);
    children_[parent].push_back(handle);
    return handle;
  }
  // Puts the window at the top of the enumeration order, as activating it does.
  void Raise(WindowHandle handle) {
    std::erase(order_, handle);
    order_.insert(order_.begin(), handle);
  }
  void Remove(WindowHandle handle) {
    windows_.erase(handle);
    std::erase(order_, handle);
    for (auto& [parent, children] : children_)
      std::erase(children, handle);
  }
  FakeWindow& Window(WindowHandle handle) { return windows_.at(handle); }

  Rect workArea{0, 0, 1920, 1040};
  Size screen{1920, 1080};
  // Empty: the primary screen alone, from screen and workArea.
  std::vector<MonitorArea> monitors;
  // The reason LastRefusal gives, and whether the commands refuse with it.
  std::wstring refusal;
  std::uint32_t refusalCode = 0;
  bool refuseCommands = false;
  bool refuseMoves = false;       // only the moves (SetPos, SetPlacement) refuse
  bool refusePlacements = false;  // only SetPlacement refuses, as Wine's for another program
  // The enumeration order follows the stacking: a window raised (SetPos to the top without
  // kNoZOrder) or activated by a show command goes first.
  bool tracksStacking = false;
  std::vector<FakeCall> calls;
  // Puts the windows first in the enumeration order, in the order given (the first on top).
  void Stack(const std::vector<WindowHandle>& top) {
    for (auto it = top.rbegin(); it != top.rend(); ++it)
      ToTop(*it);
  }
  // What ForegroundWindow answers; SetForeground leaves it, as another thread's window takes
  // the foreground only later.
  std::optional<WindowHandle> foreground;

  std::vector<WindowHandle> EnumerateWindows() const override { return order_; }
  std::wstring WindowTitle(WindowHandle w) const override {
    auto it = windows_.find(w);
    return it == windows_.end() ? std::wstring() : it->second.title;
  }
  std::optional<Rect> WindowRect(WindowHandle w) const override {
    auto it = windows_.find(w);
    if (it == windows_.end())
      return std::nullopt;
    return it->second.rect;
  }
  bool IsVisible(WindowHandle w) const override {
    auto it = windows_.find(w);
    return it != windows_.end() && it->second.visible;
  }
  bool IsMinimized(WindowHandle w) const override {
    auto it = windows_.find(w);
    return it != windows_.end() && it->second.minimized;
  }
  WindowState State(WindowHandle w) const override {
    auto it = windows_.find(w);
    if (it == windows_.end())
      return {};
    return {it->second.visible, it->second.minimized, it->second.visible && it->second.cloaked};
  }
  IconHandle ClassIcon(WindowHandle w) const override {
    auto it = windows_.find(w);
    return it == windows_.end() ? 0 : it->second.icon;
  }
  bool IsWindow(WindowHandle w) const override { return windows_.count(w) != 0; }
  ProcessId OwnerProcessId(WindowHandle w) const override {
    auto it = windows_.find(w);
    return it == windows_.end() ? 0xFFFFFFFFu : it->second.process;
  }
  bool IsOnPrimaryMonitor(const Rect& rect) const override {
    for (const auto& [handle, window] : windows_) {
      if (window.rect == rect)
        return window.onPrimaryMonitor;
    }
    return true;
  }
  Rect PrimaryWorkArea() const override { return workArea; }
  Size PrimaryScreenSize() const override { return screen; }
  std::vector<MonitorArea> Monitors() const override {
    return monitors.empty() ? WindowManager::Monitors() : monitors;
  }
  // The device names of the monitors above, by their place in that list.
  std::vector<std::wstring> monitorDevices;
  // Their DPI, by their place in that list; 96 for those not given.
  std::vector<unsigned> monitorDpis;
  // The windows that scale with the DPI take a new DPI only at DeliverDpiChanges, as a window's
  // own thread does some time after the move.
  bool dpiChangesWait = false;
  void DeliverDpiChanges() {
    const bool waiting = dpiChangesWait;
    dpiChangesWait = false;
    for (auto& [handle, window] : windows_)
      TakeDpi(window);
    dpiChangesWait = waiting;
  }
  unsigned DpiAt(const Rect& rect) const override {
    const std::vector<MonitorArea> all = Monitors();
    const std::int32_t x = rect.left + rect.Width() / 2;
    const std::int32_t y = rect.top + rect.Height() / 2;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Rect& b = all[i].bounds;
      if (x >= b.left && x < b.right && y >= b.top && y < b.bottom)
        return i < monitorDpis.size() ? monitorDpis[i] : 96;
    }
    return monitorDpis.empty() ? 96 : monitorDpis.front();
  }
  std::vector<NamedMonitor> NamedMonitors() const override {
    std::vector<NamedMonitor> named = WindowManager::NamedMonitors();
    for (std::size_t i = 0; i < named.size() && i < monitorDevices.size(); ++i)
      named[i].device = monitorDevices[i];
    return named;
  }
  std::wstring LastRefusal() const override { return refusal; }
  std::uint32_t LastRefusalCode() const override { return refusalCode; }
  std::wstring ClassName(WindowHandle w) const override {
    auto it = windows_.find(w);
    return it == windows_.end() ? std::wstring() : it->second.className;
  }
  std::optional<WindowHandle> HungWindowFromGhost(WindowHandle w) const override {
    auto it = windows_.find(w);
    if (it == windows_.end() || !it->second.hungWindow || !IsWindow(*it->second.hungWindow))
      return std::nullopt;
    return it->second.hungWindow;
  }
  unsigned WindowDpi(WindowHandle w) const override {
    auto it = windows_.find(w);
    return it == windows_.end() ? 96 : it->second.dpi;
  }
  bool IsHung(WindowHandle w) const override {
    auto it = windows_.find(w);
    return it != windows_.end() && it->second.hung;
  }
  std::uint32_t ExtendedStyle(WindowHandle w) const override {
    auto it = windows_.find(w);
    return it == windows_.end() ? 0 : it->second.exStyle;
  }
  std::optional<WindowHandle> ChildOfClass(WindowHandle w, std::wstring_view name) const override {
    auto it = children_.find(w);
    if (it == children_.end())
      return std::nullopt;
    for (WindowHandle child : it->second) {
      if (ClassName(child) == name)
        return child;
    }
    return std::nullopt;
  }

  bool Show(WindowHandle w, ShowCommand command) override {
    calls.push_back({"Show", w, {static_cast<long long>(command)}});
    auto it = windows_.find(w);
    if (it == windows_.end() || refuseCommands)
      return false;
    if (command == ShowCommand::ShowNormal || command == ShowCommand::ShowMaximized)
      ToTop(w);  // activated
    FakeWindow& window = it->second;
    window.visible = command != ShowCommand::Hide;
    if (command == ShowCommand::ShowNormal)
      window.minimized = false;
    // A restored window goes back to its restore place.
    const bool restores = command == ShowCommand::ShowNoActivate;
    const bool normal = !window.minimized && !window.maximized;
    if (restores && !normal) {
      window.rect = window.normal.value_or(window.rect);
      window.normal.reset();  // a normal window's restore place is its rectangle
    }
    if ((command == ShowCommand::ShowMaximized || command == ShowCommand::ShowMinNoActive) &&
        normal) {
      window.normal = window.rect;
    }
    if (restores || command == ShowCommand::ShowMaximized)
      window.minimized = false;
    if (restores)
      window.maximized = false;
    if (command == ShowCommand::ShowMaximized) {
      window.maximized = true;
      window.rect = workArea;
    }
    if (command == ShowCommand::ShowMinNoActive)
      window.minimized = true;
    TakeDpi(window);
    return true;
  }
  std::optional<WindowHandle> ForegroundWindow() const override { return foreground; }
  bool SetForeground(WindowHandle w) override {
    calls.push_back({"SetForeground", w, {}});
    return IsWindow(w);
  }
  bool SetActive(WindowHandle w) override {
    calls.push_back({"SetActive", w, {}});
    return IsWindow(w);
  }
  bool SetPos(WindowHandle w, ZOrder after, int x, int y, int cx, int cy, unsigned flags) override {
    calls.push_back({"SetPos", w, {static_cast<long long>(after), x, y, cx, cy, flags}});
    auto it = windows_.find(w);
    if (it == windows_.end() || refuseCommands || refuseMoves)
      return false;
    if (it->second.hung)
      return true;
    if (!(flags & swp::kNoZOrder) && after == ZOrder::Top)
      ToTop(w);
    Rect& r = it->second.rect;
    if (!(flags & swp::kNoSize)) {
      r.right = r.left + cx;
      r.bottom = r.top + cy;
    }
    if (!(flags & swp::kNoMove)) {
      const int width = r.Width(), height = r.Height();
      r = Rect{x, y, x + width, y + height};
    }
    TakeDpi(it->second);
    return true;
  }
  std::optional<WindowPlacement> Placement(WindowHandle w) const override {
    auto it = windows_.find(w);
    if (it == windows_.end())
      return std::nullopt;
    const FakeWindow& window = it->second;
    return WindowPlacement{window.minimized   ? ShowState::Minimized
                           : window.maximized ? ShowState::Maximized
                                              : ShowState::Normal,
                           window.normal.value_or(window.rect)};
  }
  bool SetPlacement(WindowHandle w, const WindowPlacement& placement) override {
    const Rect& n = placement.normal;
    calls.push_back({"SetPlacement",
                     w,
                     {static_cast<long long>(placement.state), n.left, n.top, n.right, n.bottom}});
    auto it = windows_.find(w);
    if (it == windows_.end() || refuseCommands || refusePlacements)
      return false;
    FakeWindow& window = it->second;
    if (window.hung)
      return true;
    if (placement.state == ShowState::Maximized)
      ToTop(w);  // maximising activates
    window.minimized = placement.state == ShowState::Minimized;
    window.maximized = placement.state == ShowState::Maximized;
    // A normal window's restore place is its rectangle.
    window.normal = placement.state == ShowState::Normal ? std::nullopt : std::optional<Rect>(n);
    if (placement.state == ShowState::Normal)
      window.rect = n;
    else if (placement.state == ShowState::Maximized)
      window.rect = workArea;
    TakeDpi(window);
    return true;
  }
  bool SetRestorePlace(WindowHandle w, const Rect& n) override {
    calls.push_back({"SetRestorePlace", w, {n.left, n.top, n.right, n.bottom}});
    auto it = windows_.find(w);
    if (it == windows_.end() || refuseCommands || refusePlacements)
      return false;
    FakeWindow& window = it->second;
    if (window.hung)
      return true;
    if (window.minimized || window.maximized)
      window.normal = n;
    else
      window.rect = n;
    TakeDpi(window);
    return true;
  }
  bool PostClose(WindowHandle w) override {
    calls.push_back({"PostClose", w, {}});
    return IsWindow(w) && !refuseCommands;
  }

 private:
  // A minimised window takes no DPI; a maximised one takes that of its restore place's monitor
  // and scales its restore place.
  void TakeDpi(FakeWindow& window) {
    if (!window.scalesWithDpi || window.minimized || dpiChangesWait)
      return;
    if (window.maximized && !window.normal)
      window.normal = window.rect;
    Rect& place = window.maximized ? *window.normal : window.rect;
    const unsigned there = DpiAt(place);
    if (there == window.dpi)
      return;
    place.right =
        place.left + static_cast<std::int32_t>(std::int64_t{place.Width()} * there / window.dpi);
    place.bottom =
        place.top + static_cast<std::int32_t>(std::int64_t{place.Height()} * there / window.dpi);
    window.dpi = there;
  }

  void ToTop(WindowHandle w) {
    if (!tracksStacking || std::find(order_.begin(), order_.end(), w) == order_.end())
      return;
    std::erase(order_, w);
    order_.insert(order_.begin(), w);
  }

  std::map<WindowHandle, FakeWindow> windows_;
  std::vector<WindowHandle> order_;
  std::map<WindowHandle, std::vector<WindowHandle>> children_;
  WindowHandle nextHandle_ = 0x10010;
};

}  // namespace vantrel::testing
