// vantrelctl.exe: Vantrel's list and commands from the command line. It needs no running Vantrel
// and takes no mutex, so it runs beside the program or without it.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actions/dlgShowPlaceAndSize.h"
#include "ctl/ctl_run.h"
#include "inventory/list_format.h"
#include "inventory/myprocessunit.h"
#include "platform/win32_handles.h"
#include "platform/win32_process_table.h"
#include "platform/win32_text.h"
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

// A console gets the text as it is; a pipe or a file gets UTF-8, so every title survives.
void Write(DWORD which, std::wstring_view text) {
  if (text.empty())
    return;
  HANDLE out = ::GetStdHandle(which);
  if (!out || out == INVALID_HANDLE_VALUE)
    return;
  DWORD mode = 0;
  if (::GetConsoleMode(out, &mode)) {
    constexpr std::size_t kChunk = 8192;
    while (!text.empty()) {
      std::size_t size = std::min(text.size(), kChunk);
      if (size < text.size() && text[size - 1] >= 0xD800 && text[size - 1] <= 0xDBFF)
        --size;  // a pair stays whole
      DWORD written = 0;
      if (!::WriteConsoleW(out, text.data(), static_cast<DWORD>(size), &written, nullptr) ||
          written == 0) {
        return;
      }
      text.remove_prefix(written);
    }
    return;
  }
  std::string bytes = EncodeUtf8(text);
  std::string_view rest(bytes);
  while (!rest.empty()) {
    DWORD written = 0;
    if (!::WriteFile(out, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    rest.remove_prefix(written);
  }
}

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
  ctl::Services services{windows, owners, CompareTextUserLocale, Highlight, {}};
  if (HWND console = ::GetConsoleWindow())
    services.excluded.push_back(FromHwnd(console));

  const ctl::Outcome outcome = ctl::RunWords(words, services);
  Write(STD_OUTPUT_HANDLE, outcome.out);
  Write(STD_ERROR_HANDLE, outcome.err);
  return outcome.exitCode;
}

}  // namespace
}  // namespace vantrel

int wmain(int argc, wchar_t** argv) {
  return vantrel::Main(argc, argv);
}
