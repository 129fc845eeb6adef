// helper_windows.exe: top-level windows of known titles and states for the end-to-end tests.
//
// Usage: helper_windows.exe [--no-stdin] [--churn MS] --window "key=value;key=value;..."
//                           [--window ...]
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
//
// Once every window exists it prints one line per window, in the order given:
//   HWND <decimal handle> <title as UTF-8>
// then "READY", and runs a message loop until it is killed or its standard input reaches its
// end (a closed pipe), so the test that started it ends it by closing the pipe. --no-stdin
// keeps it running regardless of standard input.
//
// --churn MS: after READY, every MS milliseconds one more visible window titled
// "E2E Churn <n>" (n counting up) is created and, beyond the newest four, the oldest one is
// destroyed, so windows come and go while a list of them is read.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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
  RECT rect{200, 200, 500, 400};
};

const wchar_t kPlainClass[] = L"VantrelE2EHelper";
const wchar_t kIconClass[] = L"VantrelE2EHelperIcon";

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

bool RegisterClasses(HINSTANCE instance) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof(cls);
  cls.lpfnWndProc = HelperProc;
  cls.hInstance = instance;
  cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  cls.lpszClassName = kPlainClass;
  if (!::RegisterClassExW(&cls))
    return false;
  cls.lpszClassName = kIconClass;
  cls.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  cls.hIconSm = ::LoadIconW(nullptr, IDI_APPLICATION);
  return ::RegisterClassExW(&cls) != 0;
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
  HWND hwnd =
      ::CreateWindowExW(exStyle, desc.icon ? kIconClass : kPlainClass, desc.title.c_str(), style,
                        desc.rect.left, desc.rect.top, desc.rect.right - desc.rect.left,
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

struct Churn {
  HINSTANCE instance = nullptr;
  std::vector<HWND> alive;
  unsigned long next = 0;
};
Churn churn;

void ChurnStep() {
  constexpr size_t kKeep = 4;
  const int offset = static_cast<int>(churn.next % 8) * 30;
  HWND hwnd = ::CreateWindowExW(WS_EX_NOACTIVATE, kPlainClass,
                                (L"E2E Churn " + std::to_wstring(churn.next++)).c_str(),
                                WS_OVERLAPPEDWINDOW, 40 + offset, 600 + offset, 200, 120, nullptr,
                                nullptr, churn.instance, nullptr);
  if (hwnd) {
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    churn.alive.push_back(hwnd);
  }
  while (churn.alive.size() > kKeep) {
    ::DestroyWindow(churn.alive.front());
    churn.alive.erase(churn.alive.begin());
  }
}

DWORD WINAPI WatchStdin(void* param) {
  const DWORD mainThread = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(param));
  HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  char buffer[256];
  DWORD read = 0;
  while (::ReadFile(in, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
  }
  ::PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
  return 0;
}

int Fail(const std::wstring& message) {
  WriteOut("ERROR " + vantrel::WideToUtf8(message) + "\n");
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<WindowSpec> descs;
  bool watchStdin = true;
  unsigned long churnMs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--no-stdin") {
      watchStdin = false;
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
  for (const WindowSpec& desc : descs) {
    HWND hwnd = CreateHelperWindow(instance, desc);
    if (!hwnd)
      return Fail(L"CreateWindowExW failed for " + desc.title);
    report += "HWND " + std::to_string(reinterpret_cast<UINT_PTR>(hwnd)) + " " +
              vantrel::WideToUtf8(desc.title) + "\n";
  }
  report += "READY\n";
  WriteOut(report);

  if (watchStdin) {
    // Posted to this thread, which has a message queue by now (it created windows).
    HANDLE watcher = ::CreateThread(
        nullptr, 0, WatchStdin,
        reinterpret_cast<void*>(static_cast<UINT_PTR>(::GetCurrentThreadId())), 0, nullptr);
    if (watcher)
      ::CloseHandle(watcher);
  }

  MSG msg;
  if (churnMs) {
    // A wait of our own rather than a timer: Wine's timers tick far more coarsely.
    churn.instance = instance;
    for (;;) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(churnMs), QS_ALLINPUT);
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
          return 0;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      ChurnStep();
    }
  }
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
