// vantrelctl.exe: Vantrel's list and commands from the command line. It needs no running Vantrel
// and takes no mutex, so it runs beside the program or without it.
#include <windows.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "actions/dlgShowPlaceAndSize.h"
#include "ctl/ctl_run.h"
#include "inventory/list_format.h"
#include "inventory/myprocessunit.h"
#include "layouts/layout_file.h"
#include "platform/ui/error_box.h"
#include "platform/win32_case_mapping.h"
#include "platform/win32_handles.h"
#include "platform/win32_process_table.h"
#include "platform/win32_text.h"
#include "platform/win32_text_file_store.h"
#include "platform/win32_window_manager.h"

namespace vantrel {
namespace {

// Places and sizes are read in real pixels, as the program reads them, whatever the scale of
// the screen; the call exists from Windows 10 1703 on, and the older one from Vista.
void BecomeDpiAware() {
  using SetContextFn = BOOL(WINAPI*)(HANDLE);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  auto setContext = reinterpret_cast<SetContextFn>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
  if (setContext && setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4))))
    return;
  ::SetProcessDPIAware();
}

// One standard handle. A handle that is missing (the stream was closed before the start)
// refuses every write, so that the output is never lost without a word.
class StdStream final : public ctl::OutputStream {
 public:
  explicit StdStream(DWORD which) : handle_(::GetStdHandle(which)) {
    if (handle_ == INVALID_HANDLE_VALUE)
      handle_ = nullptr;
    DWORD mode = 0;
    console_ = handle_ && ::GetConsoleMode(handle_, &mode);
  }

  bool IsConsole() const override { return console_; }

  std::optional<std::size_t> WriteText(std::wstring_view text) override {
    DWORD written = 0;
    if (!handle_)
      return Refused(ERROR_INVALID_HANDLE);
    if (!::WriteConsoleW(handle_, text.data(), static_cast<DWORD>(text.size()), &written,
                         nullptr)) {
      return Refused(::GetLastError());
    }
    return written;
  }

  std::optional<std::size_t> WriteBytes(std::string_view bytes) override {
    DWORD written = 0;
    if (!handle_)
      return Refused(ERROR_INVALID_HANDLE);
    // At most a megabyte a call, so that the size always fits a DWORD.
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!::WriteFile(handle_, bytes.data(), size, &written, nullptr))
      return Refused(::GetLastError());
    return written;
  }

  // Only a file on a disk holds written bytes back; a pipe's flush would wait for its reader.
  bool Flush() override {
    if (console_ || !handle_ || ::GetFileType(handle_) != FILE_TYPE_DISK)
      return true;
    // A handle opened to append only may not be flushed; its bytes are written all the same.
    if (::FlushFileBuffers(handle_) || ::GetLastError() == ERROR_ACCESS_DENIED)
      return true;
    failure_ = ::GetLastError();
    return false;
  }

  std::wstring LastFailure() const override {
    return failure_ ? SystemErrorMessage(failure_) : std::wstring();
  }

 private:
  std::nullopt_t Refused(DWORD code) {
    failure_ = code;
    return std::nullopt;
  }

  HANDLE handle_ = nullptr;
  bool console_ = false;
  DWORD failure_ = 0;
};

// The program's own overlay, run to the end of its fade before the process ends.
void Highlight(const Rect& rect) {
  TfrmShowPlaceAndSize overlay;
  if (!overlay.Create())
    return;
  overlay.TargetRect = rect;
  overlay.ShowOverlay();
  MSG message;
  while (overlay.IsVisible() && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

int Main(int argc, wchar_t** argv) {
  BecomeDpiAware();
  std::vector<std::wstring> words;
  for (int i = 1; i < argc; ++i)
    words.emplace_back(argv[i]);

  Win32WindowManager windows;
  Win32ProcessTable processes;
  PerRefreshOwnerNames owners(windows, processes);
  Win32TextFileStore files;
  Win32CaseMapping caseMapping;
  ctl::Services services{.windows = windows,
                         .owners = owners,
                         .compare = CompareTextUserLocale,
                         .highlight = Highlight,
                         .excluded = {},
                         .excludedProcesses = {},
                         .files = &files,
                         // The same file vantrel.exe reads, beside it.
                         .settingsPath = ExecutableFolder() + L"options.conf",
                         .caseMapping = &caseMapping,
                         .processes = &processes,
                         .layoutsPath = ExecutableFolder() + std::wstring(layouts::kLayoutFileName),
                         .now = [] { return static_cast<std::int64_t>(std::time(nullptr)); },
                         .pause = [](int ms) { ::Sleep(static_cast<DWORD>(ms)); }};
  // The console window, and under Windows Terminal the terminal's window that owns the hidden
  // console window; their titles often hold the very text searched for.
  if (HWND console = ::GetConsoleWindow()) {
    services.excluded.push_back(FromHwnd(console));
    if (HWND terminal = ::GetAncestor(console, GA_ROOTOWNER); terminal && terminal != console)
      services.excluded.push_back(FromHwnd(terminal));
  }
  DWORD shell = 0;
  if (HWND desktopShell = ::GetShellWindow())
    ::GetWindowThreadProcessId(desktopShell, &shell);
  services.excludedProcesses = ctl::ProcessAndAncestors(processes, ::GetCurrentProcessId(), shell);

  const ctl::Outcome outcome = ctl::RunWords(words, services);
  StdStream out(STD_OUTPUT_HANDLE);
  StdStream err(STD_ERROR_HANDLE);
  return ctl::Deliver(outcome, out, err);
}

}  // namespace
}  // namespace vantrel

int wmain(int argc, wchar_t** argv) {
  return vantrel::Main(argc, argv);
}
