// layout_bench.exe: how long saving and restoring a layout take against one refresh of the main
// window's list, on the same desktop in the same rounds.
//
// Usage: layout_bench.exe [--windows 200] [--helpers 10] [--passes 15]
//
// The helper windows are those of refresh_bench.exe in --child mode, which must stand beside
// this program. Two layouts are taken first, "A" with the windows where they start and "B"
// with every window moved 40 pixels. Each round then times
//   (b) RefreshWindowList, as the refresh benchmark does;
//   (s) LayoutBook::Save: the capture of every listed window and the read-modify-write of
//       layouts.json (a file of its own in the temporary folder);
//   (r) LayoutBook::Restore of A or B in turn, so that every round moves every helper window:
//       the file read, the capture of today's windows, the matching and the moves handed to
//       the windows' threads (asynchronous: the time ends when the last move is handed over,
//       and the next step starts a second later, once the helpers have carried them out);
// rotating which goes first, and prints the medians and the spread of the ratios s/b and r/b
// within each round; then, for where the time goes, the capture of today's windows alone and
// the read of the file alone (LayoutBook::Entries).
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "app/dlgMain.h"
#include "bench_support.h"
#include "inventory/myprocessunit.h"
#include "layouts/layout_book.h"
#include "layouts/layout_capture.h"
#include "platform/win32_text_file_store.h"
#include "platform/win32_window_manager.h"

namespace vantrel {
namespace {

using namespace bench;

// Moves every helper window by the offset, handed to their threads, and waits until they are
// there.
void MoveHelpers(int offset, const Helpers& helpers) {
  std::vector<HWND> windows;
  HWND hwnd = nullptr;
  while ((hwnd = ::FindWindowExW(nullptr, hwnd, kHelperClass, nullptr)) != nullptr)
    windows.push_back(hwnd);
  for (HWND h : windows) {
    RECT r{};
    ::GetWindowRect(h, &r);
    ::SetWindowPos(h, nullptr, r.left + offset, r.top + offset, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
  }
  Pump();
  helpers.WaitUntilIdle();
}

int Run(int argc, wchar_t** argv) {
  int size = 200;
  int helperCount = 10;
  int passes = 15;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::wcscmp(argv[i], L"--windows") == 0)
      size = std::max(1, _wtoi(argv[i + 1]));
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

  Helpers helpers(helperCount, size / helperCount);
  const int expected = size / helperCount * helperCount;
  if (!PumpUntil([&] { return BenchWindowCount() >= expected; }, std::chrono::seconds(60))) {
    std::printf("only %d helper windows appeared\n", BenchWindowCount());
    return 1;
  }
  helpers.WaitUntilIdle();
  PumpUntil([] { return false; }, std::chrono::seconds(1));  // let the helpers paint

  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + L"layout_bench.json";
  ::DeleteFileW(path.c_str());
  Win32TextFileStore files;
  layouts::LayoutBook book(windows, main.Processes(), files, path,
                           [] { return static_cast<std::int64_t>(std::time(nullptr)); });
  book.Save(L"A", layouts::Replace::Any);
  MoveHelpers(40, helpers);
  book.Save(L"B", layouts::Replace::Any);

  std::vector<double> refreshMs, saveMs, restoreMs, ratioSave, ratioRestore, captureMs, readMs;
  std::size_t saved = 0;
  int movedLast = 0;
  main.RefreshWindowList(L"");  // warm-up
  for (int round = 0; round < passes; ++round) {
    double refresh = 0, save = 0, restore = 0;
    const std::function<void()> steps[] = {
        [&] { refresh = TimeMs([&] { main.RefreshWindowList(L""); }); },
        [&] {
          save = TimeMs([&] { saved = book.Save(L"Round", layouts::Replace::Any).windowCount; });
        },
        [&] {
          const layouts::LayoutId id{round % 2 == 0 ? L"A" : L"B", false};
          restore = TimeMs([&] { movedLast = book.Restore(id).result.putBack; });
          // The helpers carry the moves out after the restore returns, and under Wine they are
          // still at it when their input queues are idle again: the step after the restore
          // would pay for them. A second of pumping lets them finish.
          helpers.WaitUntilIdle();
          for (int i = 0; i < 20; ++i) {
            ::Sleep(50);
            Pump();
          }
        },
    };
    for (int i = 0; i < 3; ++i)
      steps[(round + i) % 3]();
    // Two parts of both, on their own: reading today's windows, and reading the file.
    captureMs.push_back(TimeMs([&] {
      PerRefreshOwnerNames owners(windows, main.Processes());
      layouts::CaptureWindows(windows, owners, main.Processes(), {});
    }));
    readMs.push_back(TimeMs([&] { book.Entries(); }));
    // The moves are carried out by the helpers' threads; they finish outside the timing.
    Pump();
    helpers.WaitUntilIdle();
    refreshMs.push_back(refresh);
    saveMs.push_back(save);
    restoreMs.push_back(restore);
    ratioSave.push_back(save / refresh);
    ratioRestore.push_back(restore / refresh);
  }
  ::DeleteFileW(path.c_str());
  std::printf(
      "helper windows %d over %d processes; windows in a layout %zu, put back by a "
      "restore %d; medians of %d rounds\n",
      expected, helperCount, saved, movedLast, passes);
  std::printf("%12s %12s %12s %19s %19s %12s %12s\n", "refresh b ms", "save s ms",
              "restore r ms", "s/b", "r/b", "capture ms", "file ms");
  std::printf("%12.2f %12.2f %12.2f %19s %19s %12.2f %12.2f\n", Median(refreshMs),
              Median(saveMs), Median(restoreMs), Spread(ratioSave).c_str(),
              Spread(ratioRestore).c_str(), Median(captureMs), Median(readMs));
  std::fflush(stdout);
  return 0;
}

}  // namespace
}  // namespace vantrel

int wmain(int argc, wchar_t** argv) {
  return vantrel::Run(argc, argv);
}
