// What the automatic layouts hear of other programs' windows, while they are on: a top-level
// window's move or size by the user ended, it was minimised or restored, or the user switched
// windows. The window switched away from is reported too: a window maximised or snapped by its
// caption buttons or the keyboard tells nothing else, and is caught when the user turns to
// another. Location changes are not heard: the system sends them for every pointer and caret
// move in every program. Shown windows are not either: the caret's showing shares those events
// and comes with each typed key; a new window is activated as it appears.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "platform/window_manager.h"

namespace vantrel {

class WindowMovesWatch {
 public:
  using Listener = std::function<void(WindowHandle window)>;

  WindowMovesWatch() = default;
  WindowMovesWatch(const WindowMovesWatch&) = delete;
  WindowMovesWatch& operator=(const WindowMovesWatch&) = delete;
  ~WindowMovesWatch() { Stop(); }

  bool Watching() const { return !hooks_.empty(); }
  // Out of context, without our own process; calls come on this thread as it takes messages.
  // One watch listens at a time: a second Start takes over from the first.
  void Start(Listener listener);
  void Stop();

  // The system's call, as SetWinEventHook is given it.
  static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                               LONG child, DWORD thread, DWORD time);

 private:
  void Heard(DWORD event, HWND window);

  inline static WindowMovesWatch* current_ = nullptr;
  std::vector<HWINEVENTHOOK> hooks_;
  Listener listener_;
  HWND foreground_ = nullptr;  // the last window switched to
};

}  // namespace vantrel
