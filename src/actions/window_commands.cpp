/*
 * Turns each command into a short run of window-manager calls and words the outcome for the user.
 * Show, hide, centre and close pass the selected handle through CommandTarget, and a refused main
 * step ends the command, after which FailedCommandText can ask the window manager why. Ending a
 * program is the longest path: it finds the process behind the window, turns away protected ones,
 * opens it, asks the user, checks again and ends it through the handle already open. Nothing is
 * remembered here between calls; the target rectangle belongs to the caller.
 */
#include "actions/window_commands.h"

#include <array>

#include "actions/window_geometry.h"
#include "inventory/window_list.h"
#include "inventory/window_program.h"
#include "inventory/window_search.h"

namespace vantrel {
namespace {

// The foreground may be refused to a background program; that is no failure of the show. A
// refused show goes no further: a refused command changes nothing else.
bool BringForward(WindowManager& windows, WindowHandle window) {
  if (!windows.Show(window, ShowCommand::ShowNormal))
    return false;
  windows.SetForeground(window);
  windows.SetActive(window);
  return true;
}

}  // namespace

void StoreWindowRect(const WindowManager& windows, WindowHandle window, Rect& targetRect) {
  if (const auto rect = windows.WindowRect(window))
    targetRect = *rect;
}

bool ShowSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect) {
  // Resolved once, so that the rectangle stored and the window shown are the same one. The
  // rectangle is read before the show and so is the one the window had when the command came; it
  // stays stored even if the show is refused.
  window = CommandTarget(windows, window);
  StoreWindowRect(windows, window, targetRect);
  return BringForward(windows, window);
}

bool HideSelectedWindow(WindowManager& windows, WindowHandle window) {
  return windows.Show(CommandTarget(windows, window), ShowCommand::Hide);
}

bool CenterSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect) {
  window = CommandTarget(windows, window);
  StoreWindowRect(windows, window, targetRect);
  // The size comes from the stored rectangle, so a vanished window is centred at the size of
  // the last one stored; the move then fails, and nothing follows it.
  const Point origin = CenteredOrigin(windows.PrimaryScreenSize(), targetRect);
  // The two zeros for the size are ignored because of kNoSize. On a 1920 by 1080 screen a window
  // of 800 by 600 goes to 960 - 400 = 560 and 540 - 300 = 240.
  if (!windows.SetPos(window, ZOrder::Top, origin.x, origin.y, 0, 0, swp::kNoSize))
    return false;
  return BringForward(windows, window);
}

bool SetTopmost(WindowManager& windows, WindowHandle window, bool on) {
  // Both flags are needed: without them the zeros would move the window to the corner and shrink
  // it to nothing. Only its topmost state is meant to change.
  return windows.SetPos(window, on ? ZOrder::Topmost : ZOrder::NoTopmost, 0, 0, 0, 0,
                        swp::kNoMove | swp::kNoSize);
}

CloseOutcome CloseSelectedWindow(WindowManager& windows, WindowHandle window,
                                 ProcessId ownProcess) {
  if (!windows.IsWindow(window))
    return CloseOutcome::Gone;
  // Tested on the selected handle itself, before CommandTarget, and answered as Hidden whatever
  // the hide returns.
  if (windows.OwnerProcessId(window) == ownProcess) {
    windows.Show(window, ShowCommand::Hide);
    return CloseOutcome::Hidden;
  }
  const WindowHandle target = CommandTarget(windows, window);
  if (windows.PostClose(target))
    return CloseOutcome::Posted;
  // The window may have vanished between the first check and the post, so a failed post counts as
  // a refusal only if the target still exists.
  return windows.IsWindow(target) ? CloseOutcome::Refused : CloseOutcome::Gone;
}

namespace {

constexpr std::uint32_t kAccessDenied = 5;            // ERROR_ACCESS_DENIED
constexpr std::uint32_t kInvalidWindowHandle = 1400;  // ERROR_INVALID_WINDOW_HANDLE
// EndSelectedProgram takes this id from ProgramProcessId to mean that the window is gone.
constexpr ProcessId kNoProcess = 0xFFFFFFFFu;

// Strips full stops and blanks, line breaks included, from the end, but only blanks from the
// front. "Access is denied." followed by a line break becomes "Access is denied", to which
// RefusedText adds its own full stop. The result is a view into the caller's text and must not
// outlive it.
std::wstring_view Trimmed(std::wstring_view text) {
  while (!text.empty() && (text.back() == L'.' || text.back() <= L' '))
    text.remove_suffix(1);
  while (!text.empty() && text.front() <= L' ')
    text.remove_prefix(1);
  return text;
}

std::wstring WindowNamed(std::wstring_view title) {
  if (title.empty())
    return L"the untitled window";
  return L"the window \"" + std::wstring(title) + L"\"";
}

}  // namespace

std::wstring GoneText(std::wstring_view command, std::wstring_view title) {
  return std::wstring(command) + L": " + WindowNamed(title) + L" is gone.";
}

std::wstring EndProgramGoneText(std::wstring_view title) {
  return L"End Program: " + WindowNamed(title) + L" or its program is gone; nothing was ended.";
}

std::wstring RefusedText(std::wstring_view command, std::wstring_view title,
                         std::uint32_t systemError, std::wstring_view systemReason) {
  std::wstring text = std::wstring(command) + L" failed on " + WindowNamed(title) + L". ";
  // Windows keeps a normal program's messages and moves away from a program running with
  // more rights, and says only "access is denied".
  if (systemError == kAccessDenied)
    return text + L"Windows refused: the window belongs to a program running as administrator.";
  const std::wstring_view reason = Trimmed(systemReason);
  // Also reached when the reason held nothing but full stops and blanks.
  if (reason.empty())
    return text + L"Windows refused without giving a reason.";
  return text + L"Windows refused: " + std::wstring(reason) + L".";
}

std::wstring FailedCommandText(const WindowManager& windows, WindowHandle window,
                               std::wstring_view command, std::wstring_view title) {
  const std::uint32_t error = windows.LastRefusalCode();
  // Either sign is enough: the refusal named an invalid handle, or the window no longer exists.
  // The existence test resolves the handle again because the commands act on the target, not on
  // the handle that was selected.
  if (error == kInvalidWindowHandle || !windows.IsWindow(CommandTarget(windows, window)))
    return GoneText(command, title);
  return RefusedText(command, title, error, windows.LastRefusal());
}

namespace {

// With an empty file name only the id is left, as in: the program (process id 42).
std::wstring ProgramNamed(std::wstring_view programFile, ProcessId id) {
  std::wstring text = L"the program ";
  if (!programFile.empty()) {
    text += L'"';
    text += programFile;
    text += L"\" ";
  }
  text += L"(process id " + std::to_wstring(id) + L")";
  return text;
}

}  // namespace

std::wstring EndProgramQuestion(std::wstring_view programFile, ProcessId id,
                                std::wstring_view title) {
  std::wstring text = L"End " + ProgramNamed(programFile, id) + L"?\n\nIt owns the window \"";
  text += title;
  text += L"\". Work not saved in that program will be lost.";
  return text;
}

std::wstring EndProgramFailed(std::wstring_view programFile, ProcessId id,
                              std::wstring_view reason) {
  // Only the end is trimmed here, and no full stop is put back after the reason.
  while (!reason.empty() && (reason.back() == L'.' || reason.back() <= L' '))
    reason.remove_suffix(1);
  std::wstring text = L"Cannot end " + ProgramNamed(programFile, id) + L". ";
  text += reason;
  return text;
}

namespace {

// Where the window manager names the program: the system's name for the process, from its
// path where it can be read, else from the process list.
std::wstring ProcessFileName(const ProcessTable& processes, ProcessId id) {
  const std::wstring path = processes.ProcessImageName(id);
  if (!path.empty())
    return std::wstring(FileNamePart(path));
  if (const auto snapshot = processes.SnapshotProcesses()) {
    for (const SnapshotProcess& process : *snapshot) {
      if (process.id == id)
        return process.exeFile;
    }
  }
  // An empty name matches no critical name, so the caller then relies on the name it was given and
  // on the frame check.
  return {};
}

}  // namespace

bool IsSessionCritical(std::wstring_view programFile) {
  static constexpr std::array<std::wstring_view, 7> kCritical = {
      L"dwm.exe",      L"csrss.exe", L"wininit.exe", L"winlogon.exe",
      L"services.exe", L"lsass.exe", L"smss.exe"};
  // The folder is dropped and the case folded before an exact comparison, so the names in the
  // table must stay in lower case and without a path.
  const std::wstring name = LowerAsciiLetters(FileNamePart(programFile));
  for (std::wstring_view critical : kCritical) {
    if (name == critical)
      return true;
  }
  return false;
}

std::wstring EndSessionProgramRefused(std::wstring_view programFile, ProcessId id) {
  return L"Vantrel does not end " + ProgramNamed(FileNamePart(programFile), id) +
         L": it is part of Windows, and ending it takes down the Windows session or its desktop "
         L"with every program in it.";
}

bool IsFrameHost(std::wstring_view programFile) {
  return LowerAsciiLetters(FileNamePart(programFile)) == LowerAsciiLetters(kFrameHostFile);
}

std::wstring EndFrameHostRefused(ProcessId id) {
  return L"Vantrel does not end " + ProgramNamed(kFrameHostFile, id) +
         L", which holds the windows of every Store app: the app is suspended or minimised; "
         L"restore it first.";
}

EndOutcome EndSelectedProgram(const WindowManager& windows, ProcessTable& processes,
                              WindowHandle window, ProcessId ownProcess,
                              std::wstring_view programFile, std::wstring_view title,
                              const EndProgramDialogs& dialogs) {
  if (!windows.IsWindow(window))
    return EndOutcome::Gone;
  const ProcessId id = ProgramProcessId(windows, window);
  if (id == kNoProcess)
    return EndOutcome::Gone;
  if (id == ownProcess) {
    dialogs.tell(kEndOwnProgramRefused);
    return EndOutcome::OwnProcess;
  }
  // Both names: the one the user saw, and the system's, which a stale row cannot hide.
  const std::wstring systemFile = ProcessFileName(processes, id);
  // The refusal quotes whichever of the two names matched, the given one being tried first.
  for (std::wstring_view name : {programFile, std::wstring_view(systemFile)}) {
    if (IsSessionCritical(name)) {
      dialogs.tell(EndSessionProgramRefused(name, id));
      return EndOutcome::SessionCritical;
    }
  }
  // The frame is checked as well: the host's name may not be readable.
  if (IsFrameWithoutApp(windows, window) || IsFrameHost(programFile) || IsFrameHost(systemFile)) {
    dialogs.tell(EndFrameHostRefused(id));
    return EndOutcome::FrameHost;
  }
  // Opened before the question because Windows does not reuse a process id while a handle to the
  // process is open, however long the user takes to answer.
  OpenedToEnd opened = processes.OpenToEnd(id);
  if (!opened.process) {
    // A failed open is reported as an error only while the window still exists; otherwise the
    // program simply ended first.
    if (opened.gone || !windows.IsWindow(window))
      return EndOutcome::Gone;
    dialogs.fail(EndProgramFailed(programFile, id, opened.reason));
    return EndOutcome::Refused;
  }
  // The handle must reach the process that was listed, not a later one given its id.
  const auto started = opened.process->StartTime();
  const auto listed = processes.ProcessStartTime(id);
  // A handle whose start time cannot be read is given up, since the later check would have nothing
  // to compare with. A missing start time for the id is tolerated; only two known and different
  // times prove another process.
  if (!started || (listed && *listed != *started))
    return EndOutcome::Gone;
  if (!dialogs.ask(EndProgramQuestion(programFile, id, title)))
    return EndOutcome::Declined;
  // The question can stay open for any length of time, so the window, its program and the process
  // are checked once more. The start times are compared as optionals: one that can no longer be
  // read differs from the value held and also stops the command.
  if (!windows.IsWindow(window) || ProgramProcessId(windows, window) != id ||
      opened.process->StartTime() != started) {
    return EndOutcome::Gone;
  }
  // End answers with a reason only when it failed; an empty answer means the process was ended.
  if (const auto reason = opened.process->End()) {
    dialogs.fail(EndProgramFailed(programFile, id, *reason));
    return EndOutcome::Refused;
  }
  return EndOutcome::Ended;
}

}  // namespace vantrel
