// The commands run on the selected window (Show, Hide, To Center) and the lock of the main
// window on top, as sequences of window-manager calls. No result of these calls is examined:
// a window that has gone just lets every call fail.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/process_table.h"
#include "platform/window_manager.h"

namespace vantrel {

// Stores the window's rectangle; a failed query leaves the previous value.
void StoreWindowRect(const WindowManager& windows, WindowHandle window, Rect& targetRect);

// Each command answers whether its main step (the show, the hide, the move) was taken; the
// main window does not look, the command-line companion reports a refusal.

// Restores or shows the window and tries to bring it to the foreground.
bool ShowSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect);
bool HideSelectedWindow(WindowManager& windows, WindowHandle window);
// Moves the window, at its size, to the centre of the primary screen, then shows it as Show does.
bool CenterSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect);

// Puts the window into the topmost group, or takes it out.
bool SetTopmost(WindowManager& windows, WindowHandle window, bool on);

enum class CloseOutcome { Gone, Hidden, Posted };
// Close Window: a window of this program is hidden, as its own Close does; any other is asked
// to close by a posted WM_CLOSE, so a program that hangs cannot hang this one.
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

enum class EndOutcome { Gone, OwnProcess, Declined, Ended, Refused };
// End Program on the selected window: programFile and title as its branch shows them. The
// window must still be there, owned by the same process, after the question: a process id
// alone may have been given to another program meanwhile.
EndOutcome EndSelectedProgram(const WindowManager& windows, ProcessTable& processes,
                              WindowHandle window, ProcessId ownProcess,
                              std::wstring_view programFile, std::wstring_view title,
                              const EndProgramDialogs& dialogs);

}  // namespace vantrel
