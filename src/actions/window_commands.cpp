#include "actions/window_commands.h"

#include "actions/window_geometry.h"

namespace vantrel {
namespace {

// The foreground may be refused to a background program; that is no failure of the show.
bool BringForward(WindowManager& windows, WindowHandle window) {
  const bool shown = windows.Show(window, ShowCommand::ShowNormal);
  windows.SetForeground(window);
  windows.SetActive(window);
  return shown;
}

}  // namespace

void StoreWindowRect(const WindowManager& windows, WindowHandle window, Rect& targetRect) {
  if (const auto rect = windows.WindowRect(window))
    targetRect = *rect;
}

bool ShowSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect) {
  StoreWindowRect(windows, window, targetRect);
  return BringForward(windows, window);
}

bool HideSelectedWindow(WindowManager& windows, WindowHandle window) {
  return windows.Show(window, ShowCommand::Hide);
}

bool CenterSelectedWindow(WindowManager& windows, WindowHandle window, Rect& targetRect) {
  StoreWindowRect(windows, window, targetRect);
  // The size comes from the stored rectangle, so a vanished window is centred at the size of
  // the last one stored; the move then fails like every other call.
  const Point origin = CenteredOrigin(windows.PrimaryScreenSize(), targetRect);
  const bool moved = windows.SetPos(window, ZOrder::Top, origin.x, origin.y, 0, 0, swp::kNoSize);
  return BringForward(windows, window) && moved;
}

bool SetTopmost(WindowManager& windows, WindowHandle window, bool on) {
  return windows.SetPos(window, on ? ZOrder::Topmost : ZOrder::NoTopmost, 0, 0, 0, 0,
                        swp::kNoMove | swp::kNoSize);
}

CloseOutcome CloseSelectedWindow(WindowManager& windows, WindowHandle window,
                                 ProcessId ownProcess) {
  if (!windows.IsWindow(window))
    return CloseOutcome::Gone;
  if (windows.OwnerProcessId(window) == ownProcess) {
    windows.Show(window, ShowCommand::Hide);
    return CloseOutcome::Hidden;
  }
  windows.PostClose(window);
  return CloseOutcome::Posted;
}

namespace {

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
  while (!reason.empty() && (reason.back() == L'.' || reason.back() <= L' '))
    reason.remove_suffix(1);
  std::wstring text = L"Cannot end " + ProgramNamed(programFile, id) + L". ";
  text += reason;
  return text;
}

EndOutcome EndSelectedProgram(const WindowManager& windows, ProcessTable& processes,
                              WindowHandle window, ProcessId ownProcess,
                              std::wstring_view programFile, std::wstring_view title,
                              const EndProgramDialogs& dialogs) {
  if (!windows.IsWindow(window))
    return EndOutcome::Gone;
  const ProcessId id = windows.OwnerProcessId(window);
  if (id == ownProcess) {
    dialogs.tell(kEndOwnProgramRefused);
    return EndOutcome::OwnProcess;
  }
  if (!dialogs.ask(EndProgramQuestion(programFile, id, title)))
    return EndOutcome::Declined;
  if (!windows.IsWindow(window) || windows.OwnerProcessId(window) != id)
    return EndOutcome::Gone;
  if (const auto reason = processes.EndProcess(id)) {
    dialogs.fail(EndProgramFailed(programFile, id, *reason));
    return EndOutcome::Refused;
  }
  return EndOutcome::Ended;
}

}  // namespace vantrel
