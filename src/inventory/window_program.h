// Which window a row's commands reach and which process stands behind it. When a program stops
// answering, Windows puts a "Ghost" window of its own in place of the hung one: the row stands
// for the hung window and its program. A Store app's window is a frame (ApplicationFrameWindow)
// of ApplicationFrameHost.exe holding the app's CoreWindow: the row's program is the app's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/window_manager.h"

namespace vantrel {

inline constexpr std::wstring_view kGhostClass = L"Ghost";
inline constexpr std::wstring_view kFrameClass = L"ApplicationFrameWindow";
inline constexpr std::wstring_view kCoreWindowClass = L"Windows.UI.Core.CoreWindow";

// The process that holds the frames of every Store app.
inline constexpr std::wstring_view kFrameHostFile = L"ApplicationFrameHost.exe";

// A Store app's frame without its app's CoreWindow (the app is suspended or minimised): the
// frame then stands only for ApplicationFrameHost.exe, not for any one app.
bool IsFrameWithoutApp(const WindowManager& windows, WindowHandle window);

// Class names kept from one refresh to the next, so that a refresh asks only about windows it
// has not seen before. A window's class never changes while its handle lives; a handle that the
// system has given to a new window of another process is told apart by that process. Windows
// not asked about in the last two refreshes are let go whenever the set has doubled.
class WindowClassNames {
 public:
  // The window's class name; owner is its process as the window manager reports it now.
  std::wstring_view Of(const WindowManager& windows, WindowHandle window, ProcessId owner);
  void NextRefresh();

 private:
  struct Known {
    ProcessId owner = 0;
    std::wstring name;
    std::uint64_t seen = 0;  // the refresh that last asked
  };
  std::unordered_map<WindowHandle, Known> known_;
  std::uint64_t refresh_ = 0;
  std::size_t keptAtSweep_ = 0;
};

// The hung window behind a ghost; any other window itself.
WindowHandle CommandTarget(const WindowManager& windows, WindowHandle window);

// The process the window stands for: the hung window's behind a ghost, the CoreWindow's in a
// frame that holds one, else the window's own. All bits set when the window is gone. The class
// names, when given, spare asking a known window its class again.
ProcessId ProgramProcessId(const WindowManager& windows, WindowHandle window,
                           WindowClassNames* classes = nullptr);

}  // namespace vantrel
