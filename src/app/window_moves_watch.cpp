/*
 * Turns system events about other programs' windows into listener calls that carry a window
 * handle. Start sets the hooks and puts the object in a static pointer, through which the system's
 * static callback finds it again. The callback drops events about parts of a window, and Heard
 * then keeps the wanted events of top-level windows. A switch of windows can give two calls, the
 * window left coming first.
 */
#include "app/window_moves_watch.h"

#include <utility>

namespace vantrel {
namespace {

WindowHandle HandleOf(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<UINT_PTR>(window));
}

}  // namespace

void WindowMovesWatch::Start(Listener listener) {
  Stop();
  listener_ = std::move(listener);
  current_ = this;
  foreground_ = ::GetForegroundWindow();
  const DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
  // One hook a range: the events between these (menus, mouse capture, scrolling, Alt+Tab)
  // come with the user's every click.
  const std::pair<DWORD, DWORD> ranges[] = {{EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
                                            {EVENT_SYSTEM_MOVESIZEEND, EVENT_SYSTEM_MOVESIZEEND},
                                            {EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND}};
  for (const auto& [first, last] : ranges) {
    if (HWINEVENTHOOK hook =
            ::SetWinEventHook(first, last, nullptr, &WindowMovesWatch::OnEvent, 0, 0, flags)) {
      hooks_.push_back(hook);
    }
  }
}

void WindowMovesWatch::Stop() {
  for (HWINEVENTHOOK hook : hooks_)
    ::UnhookWinEvent(hook);
  hooks_.clear();
  listener_ = nullptr;
  // Another watch may have taken over since; stopping this one must not silence it.
  if (current_ == this)
    current_ = nullptr;
}

void CALLBACK WindowMovesWatch::OnEvent(HWINEVENTHOOK /*hook*/, DWORD event, HWND window,
                                        LONG object, LONG child, DWORD /*thread*/, DWORD /*time*/) {
  if (object != OBJID_WINDOW || child != CHILDID_SELF || !window || !current_)
    return;
  current_->Heard(event, window);
}

void WindowMovesWatch::Heard(DWORD event, HWND window) {
  if (event != EVENT_SYSTEM_FOREGROUND && event != EVENT_SYSTEM_MOVESIZEEND &&
      event != EVENT_SYSTEM_MINIMIZESTART && event != EVENT_SYSTEM_MINIMIZEEND) {
    return;
  }
  if (::GetAncestor(window, GA_ROOT) != window || !listener_)
    return;
  if (event == EVENT_SYSTEM_FOREGROUND) {
    // With A noted and B coming, the listener hears A, then B; B coming again is heard once.
    const HWND left = std::exchange(foreground_, window);
    if (left && left != window)
      listener_(HandleOf(left));
  }
  listener_(HandleOf(window));
}

}  // namespace vantrel
