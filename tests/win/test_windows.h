// Real top-level windows for the Windows test tier, destroyed with their owner object.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <functional>
#include <string>

namespace vantrel::testing {

struct TestWindowArgs {
  std::wstring title;
  bool visible = true;
  bool minimized = false;
  bool withIcon = true;
  RECT rect{100, 50, 500, 350};
  DWORD exStyle = 0;
};

class TestWindow {
 public:
  explicit TestWindow(const TestWindowArgs& args) {
    const wchar_t* cls = args.withIcon ? L"VantrelTestWindowIcon" : L"VantrelTestWindowPlain";
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = cls;
    wc.hIcon = args.withIcon ? ::LoadIconW(nullptr, IDI_APPLICATION) : nullptr;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ::RegisterClassExW(&wc);  // fails harmlessly when already registered
    hwnd_ = ::CreateWindowExW(args.exStyle, cls, args.title.c_str(), WS_OVERLAPPEDWINDOW,
                              args.rect.left, args.rect.top, args.rect.right - args.rect.left,
                              args.rect.bottom - args.rect.top, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
    if (args.minimized) {
      ::ShowWindow(hwnd_, SW_SHOWMINNOACTIVE);
    } else if (args.visible) {
      ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    }
  }
  ~TestWindow() { ::DestroyWindow(hwnd_); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND Hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// The text and image of a tree item, read as the program's readers read them.
inline std::wstring TreeItemText(HWND tree, HTREEITEM item, int* image = nullptr) {
  wchar_t text[512] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT | TVIF_IMAGE;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = 512;
  TreeView_GetItem(tree, &tv);
  if (image)
    *image = tv.iImage;
  return text;
}

// Pumps messages until the condition holds or the bound runs out.
inline bool PumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds bound = std::chrono::milliseconds(5000)) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// The first control with the id anywhere below root (controls inside panels and tool bars too).
inline HWND FindControl(HWND root, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  ::EnumChildWindows(
      root,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (::GetDlgCtrlID(child) != s->id)
          return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace vantrel::testing
