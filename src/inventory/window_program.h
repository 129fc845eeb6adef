// Which window a row's commands reach and which process stands behind it. When a program stops
// answering, Windows puts a "Ghost" window of its own in place of the hung one: the row stands
// for the hung window and its program. A Store app's window is a frame (ApplicationFrameWindow)
// of ApplicationFrameHost.exe holding the app's CoreWindow: the row's program is the app's.
#pragma once

#include <string_view>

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

// The hung window behind a ghost; any other window itself.
WindowHandle CommandTarget(const WindowManager& windows, WindowHandle window);

// The process the window stands for: the hung window's behind a ghost, the CoreWindow's in a
// frame that holds one, else the window's own. All bits set when the window is gone.
ProcessId ProgramProcessId(const WindowManager& windows, WindowHandle window);

}  // namespace vantrel
