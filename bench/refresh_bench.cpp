// refresh_bench.exe: how long a window list refresh takes as the desktop grows, and what one
// process list per refresh saves over one per window.
//
// Usage: refresh_bench.exe [--windows 50,200,1000] [--helpers 10] [--passes 15]
//
// For each window count W it starts K helper processes (this program again, in --child mode)
// that own W titled windows between them, then times the median of repeated passes of
//   (a) the floor: enumerate the windows and read each one's title, rectangle, visibility and
//       monitor, nothing else;
//   (b) RefreshWindowList end to end with one process list per refresh;
//   (c) the same with a process list of its own for every window;
// and prints each figure and the ratios b/a and c/b.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dlgMain.h"
#include "bench_support.h"
#include "inventory/myprocessunit.h"
#include "platform/win32_handles.h"
#include "platform/win32_text.h"
#include "platform/win32_window_manager.h"

namespace vantrel {
namespace {

using namespace bench;

constexpr wchar_t kTitlePrefix[] = L"Vantrel bench window ";

// --- child mode ------------------------------------------------------------------------------

int ChildMain(DWORD parentId, int index, int count) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kHelperClass;
  wc.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  ::RegisterClassExW(&wc);
  std::vector<HWND> windows;
  for (int i = 0; i < count; ++i) {
    const std::wstring title = kTitlePrefix + std::to_wstring(index) + L"-" + std::to_wstring(i);
    const int x = 20 + (i * 37 + index * 11) % 900, y = 20 + (i * 23 + index * 17) % 700;
    HWND hwnd = ::CreateWindowExW(0, kHelperClass, title.c_str(), WS_OVERLAPPEDWINDOW, x, y, 240,
                                  160, nullptr, nullptr, wc.hInstance, nullptr);
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    windows.push_back(hwnd);
  }
  // Lives until the benchmark ends it, or ends by itself when the benchmark is gone.
  UniqueKernelHandle parent(::OpenProcess(SYNCHRONIZE, FALSE, parentId));
  HANDLE wait = parent.Get();
  for (;;) {
    const DWORD r = ::MsgWaitForMultipleObjects(wait ? 1 : 0, wait ? &wait : nullptr, FALSE,
                                                INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0 && wait)
      return 0;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT)
        return 0;
      ::DispatchMessageW(&msg);
    }
  }
}

// --- parent mode -----------------------------------------------------------------------------

volatile std::size_t benchSink = 0;  // keeps the floor's reads from being optimised away

// What any list of the desktop must read: each window's title, and for a titled one its
// rectangle, visibility and monitor. Returns the number of titled windows.
int Floor(const WindowManager& windows) {
  int titled = 0;
  std::size_t sink = 0;
  for (WindowHandle handle : windows.EnumerateWindows()) {
    const std::wstring title = windows.WindowTitle(handle);
    if (title.empty())
      continue;
    const Rect rect = windows.WindowRect(handle).value_or(Rect{});
    sink += title.size() + static_cast<std::size_t>(rect.left) + windows.IsVisible(handle) +
            windows.IsOnPrimaryMonitor(rect);
    ++titled;
  }
  benchSink = benchSink + sink;
  return titled;
}

int ParentMain(int argc, wchar_t** argv) {
  std::vector<int> sizes{50, 200, 1000};
  int helperCount = 10;
  int passes = 15;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::wcscmp(argv[i], L"--windows") == 0)
      sizes = ParseList(argv[i + 1]);
    else if (std::wcscmp(argv[i], L"--helpers") == 0)
      helperCount = std::max(1, _wtoi(argv[i + 1]));
    else if (std::wcscmp(argv[i], L"--passes") == 0)
      passes = std::max(1, _wtoi(argv[i + 1]));
  }

  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  Win32WindowManager windows;
  TfrmMain main(windows);
  if (!main.Create()) {
    std::printf("the main window could not be created\n");
    return 1;
  }
  main.ShowMainWindow();
  PumpUntil([&] { return main.IsVisible(); }, std::chrono::seconds(10));
  main.AllVisible1Click(kListAll);

  const TfrmMain::OwnerNamesFactory perWindow = [&windows, &main] {
    return std::make_unique<PerWindowOwnerNames>(windows, main.Processes());
  };

  std::printf(
      "helpers %d; medians of %d rounds (per-window: every third round); b/a and c/b are "
      "the median (lower-upper quartile) of the ratios within each round\n",
      helperCount, passes);
  std::printf("%8s %10s %8s %12s %12s %14s %19s %19s %12s %12s\n", "windows", "processes", "titled",
              "floor a ms", "refresh b ms", "per-window c ms", "b/a", "c/b", "one list ms",
              "no tree ms");
  for (int size : sizes) {
    Helpers helpers(helperCount, size / helperCount);
    const int expected = size / helperCount * helperCount;
    if (!PumpUntil([&] { return BenchWindowCount() >= expected; }, std::chrono::seconds(60))) {
      std::printf("%8d: only %d helper windows appeared\n", size, BenchWindowCount());
      return 1;
    }
    helpers.WaitUntilIdle();
    PumpUntil([] { return false; }, std::chrono::seconds(1));  // let the helpers paint
    // The figures are taken in interleaved rounds, so that a busy machine slows all alike.
    ProcessList processes;
    BuildProcessList(main.Processes(), processes);
    auto buildList = [&] {
      ProcessList list;
      BuildProcessList(main.Processes(), list);
    };
    auto collect = [&] {
      PerRefreshOwnerNames owners(windows, main.Processes());
      CollectWindowList(windows, owners, L"", kListAll, CompareTextUserLocale);
    };
    auto refresh = [&] { main.RefreshWindowList(L""); };
    std::vector<double> floorMs, listMs, collectMs, refreshMs, perWindowMs;
    // Ratios are taken within each round, then their median: a machine that speeds up or slows
    // down during the run moves both sides of a round alike.
    std::vector<double> ratioBA, ratioCB;
    refresh();  // warm-up
    for (int round = 0; round < passes; ++round) {
      floorMs.push_back(TimeMs([&] { Floor(windows); }));
      listMs.push_back(TimeMs(buildList));
      collectMs.push_back(TimeMs(collect));
      refreshMs.push_back(TimeMs(refresh));
      ratioBA.push_back(refreshMs.back() / floorMs.back());
      if (round % 3 == 0) {
        main.SetOwnerNamesFactory(perWindow);
        perWindowMs.push_back(TimeMs(refresh));
        main.SetOwnerNamesFactory(nullptr);
        ratioCB.push_back(perWindowMs.back() / refreshMs.back());
      }
    }
    const double a = Median(floorMs), b = Median(refreshMs), c = Median(perWindowMs);
    std::printf("%8d %10zu %8d %12.2f %12.2f %14.2f %19s %19s %12.2f %12.2f\n", expected,
                processes.size(), Floor(windows), a, b, c, Spread(ratioBA).c_str(),
                Spread(ratioCB).c_str(), Median(listMs), Median(collectMs));
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace
}  // namespace vantrel

int wmain(int argc, wchar_t** argv) {
  if (argc >= 5 && std::wcscmp(argv[1], L"--child") == 0) {
    return vantrel::ChildMain(static_cast<DWORD>(_wtoi(argv[2])), _wtoi(argv[3]), _wtoi(argv[4]));
  }
  return vantrel::ParentMain(argc, argv);
}
