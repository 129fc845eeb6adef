// The commands run on the selected window (Show, Hide, To Center, Close Window, End Program)
// and the lock of the main window on top, as sequences of window-manager calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/process_table.h"
#include "platform/window_manager.h"

namespace vantrel {

// Stores the window's rectangle; a failed query leaves the previous value.
void StoreWindowRect(const WindowManager& windows, WindowHandle window, Rect& targetRect);

// Each command answers whether its main step (the show, the hide, the move) was taken; a
// refusal is then told by FailedCommandText. A ghost's commands reach the hung window it
// stands for.

// Restores or shows the window and tries to bring it to the foreground.
bool ShowSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect);
bool HideSelectedWindow(WindowManager& windows, WindowHandle window);
// Moves the window, at its size, to the centre of the primary screen, then shows it as Show does.
bool CenterSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect);

// The status bar's words when a command on a window did not happen: the window was gone, or
// Windows refused, with why in plain words.
std::wstring GoneText(std::wstring_view command, std::wstring_view title);
// End Program's: the window, or the program behind it, is not the one listed any more.
std::wstring EndProgramGoneText(std::wstring_view title);
std::wstring RefusedText(std::wstring_view command, std::wstring_view title,
                         std::uint32_t systemError, std::wstring_view systemReason);
// One of the two for a command the window manager has just refused on the window.
std::wstring FailedCommandText(const WindowManager& windows, WindowHandle window,
                               std::wstring_view command, std::wstring_view title);

// Puts the window into the topmost group, or takes it out.
bool SetTopmost(WindowManager& windows, WindowHandle window, bool on);

enum class CloseOutcome { Gone, Hidden, Posted, Refused };
// Close Window: a window of this program is hidden, as its own Close does; any other is asked
// to close by a posted WM_CLOSE, so a program that hangs cannot hang this one. Refused when
// Windows would not take the message.
CloseOutcome CloseSelectedWindow(WindowManager& windows, WindowHandle window, ProcessId ownProcess);

// What End Program shows: the question, the refusal for our own process, the failure.
std::wstring EndProgramQuestion(std::wstring_view programFile, ProcessId id,
                                std::wstring_view title);
inline constexpr std::wstring_view kEndOwnProgramRefused =
    L"This window belongs to Vantrel itself, which does not end its own process. Use Exit to "
    L"leave Vantrel.";
std::wstring EndProgramFailed(std::wstring_view programFile, ProcessId id,
                              std::wstring_view reason);

// How End Program talks to the user: ask answers Yes (true) or No; tell informs; fail reports
// an error.
struct EndProgramDialogs {
  std::function<bool(const std::wstring&)> ask;
  std::function<void(std::wstring_view)> tell;
  std::function<void(const std::wstring&)> fail;
};

// The processes whose end takes the Windows session down, or its desktop with it.
bool IsSessionCritical(std::wstring_view programFile);
std::wstring EndSessionProgramRefused(std::wstring_view programFile, ProcessId id);

// ApplicationFrameHost.exe holds the windows of every Store app: ending it closes them all.
// It is what a Store app's frame stands for once the app is suspended or minimised.
bool IsFrameHost(std::wstring_view programFile);
std::wstring EndFrameHostRefused(ProcessId id);

enum class EndOutcome { Gone, OwnProcess, SessionCritical, FrameHost, Declined, Ended, Refused };
// End Program on the selected window: programFile and title as its branch shows them. The
// session's own processes and ApplicationFrameHost.exe are refused with the reason, before any
// question. The process (the program a ghost or a Store app's frame stands for) is opened before
// the question and ended through that handle after it, and only while the window is still that
// program's and the handle's process is the one listed: a process id alone may have been given
// to another program meanwhile.
EndOutcome EndSelectedProgram(const WindowManager& windows, ProcessTable& processes,
                              WindowHandle window, ProcessId ownProcess,
                              std::wstring_view programFile, std::wstring_view title,
                              const EndProgramDialogs& dialogs);

}  // namespace vantrel
