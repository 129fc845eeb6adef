// helper_windows.exe: top-level windows of known titles and states for the end-to-end tests.
//
// Usage: helper_windows.exe [--no-stdin] [--tray] [--churn MS]
//                           [--window "key=value;key=value;..."] ...
//
// Keys of one window (all optional):
//   title=TEXT        the title; \uXXXX escapes stand for UTF-16 units, "\\" for a backslash.
//                     The command line goes through Wine's locale conversion, so non-ASCII
//                     titles are safer as titlehex.
//   titlehex=HEX      the title as UTF-16 code units, four hex digits each ("03A9006D" = "Ωm").
//   visible=0|1       shown (default 1) or created hidden.
//   minimized=0|1     minimized (hidden and minimized when visible=0).
//   maximized=0|1     maximized.
//   rect=L,T,R,B      the window rectangle in screen coordinates (default 200,200,500,400).
//   icon=0|1          the window class has an icon (IDI_APPLICATION) or none (default 0).
//   topmost=0|1       WS_EX_TOPMOST.
//   toolwindow=0|1    WS_EX_TOOLWINDOW.
//   noactivate=0|1    WS_EX_NOACTIVATE.
//   class=NAME        a window class of that name (registered here) instead of the helper's own,
//                     to stand for another program's window ("Progman", "WorkerW").
//
// --tray puts up a notification-area icon of the helper's own (on a hidden window without a
// title, so window lists leave it out), waiting up to 10 s for the shell to take it, and puts
// it back when the shell broadcasts "TaskbarCreated". Wine's explorer shows its task bar, and
// shrinks the work area by it, only while some icon exists.
//
// Once every window exists it prints one line per window, in the order given:
//   HWND <decimal handle> <title as UTF-8>
// and with --tray "TRAY <decimal handle of the icon's window>",
// then "READY", and runs a message loop until it is killed or its standard input reaches its
// end (a closed pipe), so the test that started it ends it by closing the pipe. --no-stdin
// keeps it running regardless of standard input.
//
// --churn MS: after READY, a thread of its own creates one more visible window titled
// "E2E Churn <n>" (n counting up) every MS milliseconds and, beyond the newest four, destroys
// the oldest one, so windows come and go while a list of them is read.
//
// Lines on standard input, each answered on standard output once done:
//   hang MS     the windows' thread stops pumping messages (sent ones included) until
//               "resume" or MS milliseconds: answers "HUNG" when it stops, "RESUMED" after
//   resume      ends a hang
//   clipboard   puts the first window's title on the clipboard with that window as the
//               clipboard's owner: answers "CLIPBOARD"
//   run LINE    titles the first window with the command line LINE (UTF-8), as cmd titles its
//               console, and runs it as a child process of this one, waiting up to 60 s
//               while the windows go on answering: answers "RAN <exit code>" ("RAN -1" when
//               it could not start or did not end)
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32_text.h"

namespace {

struct WindowSpec {
  std::wstring title;
  bool visible = true;
  bool minimized = false;
  bool maximized = false;
  bool icon = false;
  bool topmost = false;
  bool toolWindow = false;
  bool noActivate = false;
  std::wstring className;
  RECT rect{200, 200, 500, 400};
};

const wchar_t kPlainClass[] = L"VantrelE2EHelper";
const wchar_t kIconClass[] = L"VantrelE2EHelperIcon";
const wchar_t kTrayClass[] = L"VantrelE2EHelperTray";
constexpr UINT kTrayIconId = 1;

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9')
    return c - L'0';
  if (c >= L'a' && c <= L'f')
    return c - L'a' + 10;
  if (c >= L'A' && c <= L'F')
    return c - L'A' + 10;
  return -1;
}

bool ParseHexUnits(const std::wstring& hex, size_t from, size_t count, std::wstring& out) {
  if (from + count * 4 > hex.size())
    return false;
  for (size_t i = 0; i < count; ++i) {
    unsigned value = 0;
    for (size_t k = 0; k < 4; ++k) {
      const int digit = HexDigit(hex[from + i * 4 + k]);
      if (digit < 0)
        return false;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    out.push_back(static_cast<wchar_t>(value));
  }
  return true;
}

bool Unescape(const std::wstring& text, std::wstring& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\\' || i + 1 >= text.size()) {
      out.push_back(text[i]);
      continue;
    }
    if (text[i + 1] == L'\\') {
      out.push_back(L'\\');
      ++i;
    } else if (text[i + 1] == L'u') {
      if (!ParseHexUnits(text, i + 2, 1, out))
        return false;
      i += 5;
    } else {
      out.push_back(text[i]);
    }
  }
  return true;
}

bool ParseFlag(const std::wstring& value, bool& flag) {
  if (value == L"0" || value == L"1") {
    flag = value == L"1";
    return true;
  }
  return false;
}

bool ParseRect(const std::wstring& value, RECT& rect) {
  long parts[4];
  const wchar_t* p = value.c_str();
  for (long& part : parts) {
    wchar_t* end = nullptr;
    part = std::wcstol(p, &end, 10);
    if (end == p)
      return false;
    p = *end == L',' ? end + 1 : end;
  }
  if (*p != L'\0')
    return false;
  rect = RECT{parts[0], parts[1], parts[2], parts[3]};
  return true;
}

bool ParseSpec(const std::wstring& text, WindowSpec& desc, std::wstring& error) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L';', start);
    if (end == std::wstring::npos)
      end = text.size();
    const std::wstring item = text.substr(start, end - start);
    start = end + 1;
    if (item.empty())
      continue;
    const size_t eq = item.find(L'=');
    const std::wstring key = item.substr(0, eq);
    const std::wstring value = eq == std::wstring::npos ? L"" : item.substr(eq + 1);
    bool ok = true;
    if (key == L"title") {
      desc.title.clear();
      ok = Unescape(value, desc.title);
    } else if (key == L"titlehex") {
      desc.title.clear();
      ok = value.size() % 4 == 0 && ParseHexUnits(value, 0, value.size() / 4, desc.title);
    } else if (key == L"visible") {
      ok = ParseFlag(value, desc.visible);
    } else if (key == L"minimized") {
      ok = ParseFlag(value, desc.minimized);
    } else if (key == L"maximized") {
      ok = ParseFlag(value, desc.maximized);
    } else if (key == L"icon") {
      ok = ParseFlag(value, desc.icon);
    } else if (key == L"topmost") {
      ok = ParseFlag(value, desc.topmost);
    } else if (key == L"toolwindow") {
      ok = ParseFlag(value, desc.toolWindow);
    } else if (key == L"noactivate") {
      ok = ParseFlag(value, desc.noActivate);
    } else if (key == L"class") {
      desc.className = value;
      ok = !value.empty();
    } else if (key == L"rect") {
      ok = ParseRect(value, desc.rect);
    } else {
      ok = false;
    }
    if (!ok) {
      error = L"bad window option: " + item;
      return false;
    }
  }
  return true;
}

void WriteOut(const std::string& text) {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  ::WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::FlushFileBuffers(out);
}

NOTIFYICONDATAW TrayIconData(HWND owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = owner;
  data.uID = kTrayIconId;
  data.uFlags = NIF_ICON | NIF_TIP;
  data.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  ::lstrcpynW(data.szTip, L"E2E tray helper", static_cast<int>(std::size(data.szTip)));
  return data;
}

LRESULT CALLBACK TrayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  static const UINT taskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
  if (taskbarCreated && message == taskbarCreated) {
    NOTIFYICONDATAW data = TrayIconData(hwnd);
    ::Shell_NotifyIconW(NIM_ADD, &data);
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// The shell may still be starting: it is asked again until it takes the icon.
HWND CreateTrayIcon(HINSTANCE instance) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof(cls);
  cls.lpfnWndProc = TrayProc;
  cls.hInstance = instance;
  cls.lpszClassName = kTrayClass;
  if (!::RegisterClassExW(&cls))
    return nullptr;
  HWND hwnd = ::CreateWindowExW(0, kTrayClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                instance, nullptr);
  if (!hwnd)
    return nullptr;
  NOTIFYICONDATAW data = TrayIconData(hwnd);
  const ULONGLONG deadline = ::GetTickCount64() + 10000;
  while (!::Shell_NotifyIconW(NIM_ADD, &data)) {
    if (::GetTickCount64() >= deadline) {
      ::DestroyWindow(hwnd);
      return nullptr;
    }
    ::Sleep(100);
  }
  return hwnd;
}

void RemoveTrayIcon(HWND hwnd) {
  NOTIFYICONDATAW data = TrayIconData(hwnd);
  ::Shell_NotifyIconW(NIM_DELETE, &data);
  ::DestroyWindow(hwnd);
}

LRESULT CALLBACK HelperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(hwnd, &paint);
    wchar_t title[256] = {};
    ::GetWindowTextW(hwnd, title, 256);
    RECT client;
    ::GetClientRect(hwnd, &client);
    ::DrawTextW(dc, title, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::EndPaint(hwnd, &paint);
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterHelperClass(HINSTANCE instance, const wchar_t* name, bool icon) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof(cls);
  cls.lpfnWndProc = HelperProc;
  cls.hInstance = instance;
  cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  cls.lpszClassName = name;
  if (icon) {
    cls.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    cls.hIconSm = ::LoadIconW(nullptr, IDI_APPLICATION);
  }
  return ::RegisterClassExW(&cls) != 0;
}

bool RegisterClasses(HINSTANCE instance) {
  return RegisterHelperClass(instance, kPlainClass, false) &&
         RegisterHelperClass(instance, kIconClass, true);
}

HWND CreateHelperWindow(HINSTANCE instance, const WindowSpec& desc) {
  DWORD style = WS_OVERLAPPEDWINDOW;
  if (desc.minimized)
    style |= WS_MINIMIZE;
  else if (desc.maximized)
    style |= WS_MAXIMIZE;
  DWORD exStyle = 0;
  if (desc.topmost)
    exStyle |= WS_EX_TOPMOST;
  if (desc.toolWindow)
    exStyle |= WS_EX_TOOLWINDOW;
  if (desc.noActivate)
    exStyle |= WS_EX_NOACTIVATE;
  const wchar_t* className = desc.icon ? kIconClass : kPlainClass;
  if (!desc.className.empty()) {
    // Fails harmlessly when a window before registered it.
    RegisterHelperClass(instance, desc.className.c_str(), false);
    className = desc.className.c_str();
  }
  HWND hwnd =
      ::CreateWindowExW(exStyle, className, desc.title.c_str(), style, desc.rect.left,
                        desc.rect.top, desc.rect.right - desc.rect.left,
                        desc.rect.bottom - desc.rect.top, nullptr, nullptr, instance, nullptr);
  if (!hwnd || !desc.visible)
    return hwnd;
  int show = SW_SHOWNOACTIVATE;
  if (desc.minimized)
    show = SW_SHOWMINNOACTIVE;
  else if (desc.maximized)
    show = SW_SHOWMAXIMIZED;
  ::ShowWindow(hwnd, show);
  ::UpdateWindow(hwnd);
  return hwnd;
}

// Thread messages from the standard input watcher to the windows' thread.
constexpr UINT kHangMessage = WM_APP + 1;  // wParam: the longest hang in milliseconds
constexpr UINT kClipboardMessage = WM_APP + 2;

HANDLE g_resume = nullptr;  // set to end a hang
HWND g_first = nullptr;     // the first window, titled by "run"

// Runs from the standard input watcher, so that the windows' thread keeps pumping messages
// while the child looks at them.
void RunChild(const std::wstring& commandLine) {
  if (g_first)
    ::SetWindowTextW(g_first, commandLine.c_str());
  std::wstring line = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION child{};
  long long code = -1;
  if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                       nullptr, &startup, &child)) {
    DWORD exitCode = 0;
    if (::WaitForSingleObject(child.hProcess, 60000) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(child.hProcess, &exitCode)) {
      code = exitCode;
    }
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
  }
  WriteOut("RAN " + std::to_string(code) + "\n");
}

// Waits by itself rather than on a timer: Wine's timers tick far more coarsely.
DWORD WINAPI ChurnWindows(void* param) {
  const auto intervalMs = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(param));
  constexpr size_t kKeep = 4;
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  std::vector<HWND> alive;
  for (unsigned long next = 0;; ++next) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, intervalMs, QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    const int offset = static_cast<int>(next % 8) * 30;
    HWND hwnd =
        ::CreateWindowExW(WS_EX_NOACTIVATE, kPlainClass,
                          (L"E2E Churn " + std::to_wstring(next)).c_str(), WS_OVERLAPPEDWINDOW,
                          40 + offset, 600 + offset, 200, 120, nullptr, nullptr, instance, nullptr);
    if (hwnd) {
      ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
      alive.push_back(hwnd);
    }
    while (alive.size() > kKeep) {
      ::DestroyWindow(alive.front());
      alive.erase(alive.begin());
    }
  }
}

DWORD WINAPI WatchStdin(void* param) {
  const DWORD mainThread = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(param));
  HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  char buffer[256];
  DWORD read = 0;
  std::string pending;
  while (::ReadFile(in, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    pending.append(buffer, read);
    size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, newline);
      pending.erase(0, newline + 1);
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      if (line.rfind("hang ", 0) == 0) {
        ::ResetEvent(g_resume);
        ::PostThreadMessageW(mainThread, kHangMessage,
                             static_cast<WPARAM>(std::strtoul(line.c_str() + 5, nullptr, 10)), 0);
      } else if (line == "resume") {
        ::SetEvent(g_resume);
      } else if (line == "clipboard") {
        ::PostThreadMessageW(mainThread, kClipboardMessage, 0, 0);
      } else if (line.rfind("run ", 0) == 0) {
        RunChild(vantrel::Utf8ToWide(line.substr(4)));
      }
    }
  }
  ::SetEvent(g_resume);
  ::PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
  return 0;
}

// Blocks the thread outright: no message of any kind is handled until the hang ends.
void Hang(DWORD milliseconds) {
  WriteOut("HUNG\n");
  ::WaitForSingleObject(g_resume, milliseconds);
  WriteOut("RESUMED\n");
}

void TakeClipboard(HWND owner) {
  if (owner && ::OpenClipboard(owner)) {
    ::EmptyClipboard();
    wchar_t title[256] = {};
    const int length = ::GetWindowTextW(owner, title, 256);
    if (HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, (length + 1) * sizeof(wchar_t))) {
      std::memcpy(::GlobalLock(data), title, (length + 1) * sizeof(wchar_t));
      ::GlobalUnlock(data);
      if (!::SetClipboardData(CF_UNICODETEXT, data))
        ::GlobalFree(data);
    }
    ::CloseClipboard();
  }
  WriteOut("CLIPBOARD\n");
}

int Fail(const std::wstring& message) {
  WriteOut("ERROR " + vantrel::WideToUtf8(message) + "\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<WindowSpec> descs;
  bool watchStdin = true;
  bool tray = false;
  unsigned long churnMs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--no-stdin") {
      watchStdin = false;
    } else if (arg == L"--tray") {
      tray = true;
    } else if (arg == L"--churn" && i + 1 < argc) {
      churnMs = std::wcstoul(argv[++i], nullptr, 10);
      if (churnMs == 0)
        return Fail(L"bad churn interval: " + std::wstring(argv[i]));
    } else if (arg == L"--window" && i + 1 < argc) {
      WindowSpec desc;
      std::wstring error;
      if (!ParseSpec(argv[++i], desc, error))
        return Fail(error);
      descs.push_back(desc);
    } else {
      return Fail(L"unknown argument: " + arg);
    }
  }

  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (!RegisterClasses(instance))
    return Fail(L"RegisterClassExW failed");

  std::string report;
  HWND first = nullptr;
  for (const WindowSpec& desc : descs) {
    HWND hwnd = CreateHelperWindow(instance, desc);
    if (!hwnd)
      return Fail(L"CreateWindowExW failed for " + desc.title);
    if (!first)
      first = hwnd;
    report += "HWND " + std::to_string(reinterpret_cast<UINT_PTR>(hwnd)) + " " +
              vantrel::WideToUtf8(desc.title) + "\n";
  }
  HWND trayWindow = nullptr;
  if (tray) {
    trayWindow = CreateTrayIcon(instance);
    if (!trayWindow)
      return Fail(L"the shell took no tray icon");
    report += "TRAY " + std::to_string(reinterpret_cast<UINT_PTR>(trayWindow)) + "\n";
  }
  report += "READY\n";
  WriteOut(report);

  g_first = first;
  g_resume = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (watchStdin) {
    // Posted to this thread, which has a message queue by now (it created windows).
    HANDLE watcher = ::CreateThread(
        nullptr, 0, WatchStdin,
        reinterpret_cast<void*>(static_cast<UINT_PTR>(::GetCurrentThreadId())), 0, nullptr);
    if (watcher)
      ::CloseHandle(watcher);
  }

  if (churnMs) {
    HANDLE churner =
        ::CreateThread(nullptr, 0, ChurnWindows,
                       reinterpret_cast<void*>(static_cast<UINT_PTR>(churnMs)), 0, nullptr);
    if (churner)
      ::CloseHandle(churner);
  }

  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!msg.hwnd && msg.message == kHangMessage) {
      Hang(static_cast<DWORD>(msg.wParam));
      continue;
    }
    if (!msg.hwnd && msg.message == kClipboardMessage) {
      TakeClipboard(first);
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (trayWindow)
    RemoveTrayIcon(trayWindow);
  return 0;
}
