// v6_floor.exe: the fair floor of the start-up and memory benchmarks for a program built on the
// themed common controls. Under the version 6 manifest it opens one window holding a tree view
// and a status bar, and no more; it ends when the window is closed.
#include <windows.h>
#include <commctrl.h>

namespace {

HWND tree = nullptr;
HWND status = nullptr;

void Layout(HWND hwnd) {
  RECT client{}, bar{};
  ::GetClientRect(hwnd, &client);
  ::SendMessageW(status, WM_SIZE, 0, 0);
  ::GetWindowRect(status, &bar);
  ::MoveWindow(tree, 0, 0, client.right, client.bottom - (bar.bottom - bar.top), TRUE);
}

LRESULT CALLBACK FloorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      tree = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                               WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, 0, 0, 0,
                               0, hwnd, nullptr, nullptr, nullptr);
      status = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                 nullptr, nullptr, nullptr);
      return tree && status ? 0 : -1;
    case WM_SIZE:
      Layout(hwnd);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof(cls);
  cls.lpfnWndProc = FloorProc;
  cls.hInstance = instance;
  cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = L"VantrelV6Floor";
  if (!::RegisterClassExW(&cls))
    return 1;
  HWND hwnd =
      ::CreateWindowExW(0, cls.lpszClassName, L"Floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 304, 416, nullptr, nullptr, instance, nullptr);
  if (!hwnd)
    return 1;
  ::ShowWindow(hwnd, show);
  ::UpdateWindow(hwnd);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
