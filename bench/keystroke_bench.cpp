// keystroke_bench.exe: how long one character typed into the quick search field takes until
// the quick list shows the new matches, against one plain refresh of the main window's list
// in the same rounds.
//
// Usage: keystroke_bench.exe [--windows 50,200,1000] [--helpers 10] [--passes 15]
//
// The helper windows are those of refresh_bench.exe in --child mode, which must stand beside
// this program. For each window count W, each round times
//   (b) RefreshWindowList with the search text as the filter, as the refresh benchmark does;
//   (k) the keystroke: the field holds "Vantrel bench windo", a "w" is typed (WM_CHAR), and the
//       time runs until the text change has rebuilt the main tree, copied it into the quick list
//       and the list has painted (UpdateWindow);
// and prints the medians and the median of the per-round ratios k/b. The two alternate in
// which goes first.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "app/dlgMain.h"
#include "app/forms.h"
#include "platform/win32_handles.h"
#include "platform/win32_window_manager.h"
#include "quicksearch/dlgQSearch.h"
#include "quicksearch/dlgQuickList.h"

namespace vantrel {
namespace {

constexpr wchar_t kHelperClass[] = L"VantrelBenchWindow";
constexpr wchar_t kTypedBefore[] = L"Vantrel bench windo";
constexpr wchar_t kTypedAfter[] = L"Vantrel bench window";

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::seconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    Pump();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

BOOL CALLBACK CountBenchWindow(HWND hwnd, LPARAM param) {
  wchar_t cls[64] = {};
  if (::GetClassNameW(hwnd, cls, 64) && std::wcscmp(cls, kHelperClass) == 0)
    ++*reinterpret_cast<int*>(param);
  return TRUE;
}

int BenchWindowCount() {
  int count = 0;
  ::EnumWindows(CountBenchWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

// The refresh benchmark's helper processes, each owning its share of the windows.
class Helpers {
 public:
  Helpers(int processes, int windowsEach) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring helper(self);
    helper = helper.substr(0, helper.find_last_of(L"\\/") + 1) + L"refresh_bench.exe";
    for (int i = 0; i < processes; ++i) {
      std::wstring commandLine = L"\"" + helper + L"\" --child " +
                                 std::to_wstring(::GetCurrentProcessId()) + L" " +
                                 std::to_wstring(i) + L" " + std::to_wstring(windowsEach);
      STARTUPINFOW startup{};
      startup.cb = sizeof(startup);
      PROCESS_INFORMATION info{};
      if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &info)) {
        continue;
      }
      UniqueKernelHandle thread(info.hThread);
      processes_.emplace_back(info.hProcess);
    }
  }
  ~Helpers() {
    for (UniqueKernelHandle& p : processes_)
      ::TerminateProcess(p.Get(), 0);
    for (UniqueKernelHandle& p : processes_)
      ::WaitForSingleObject(p.Get(), 10000);
  }
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;
  bool Started() const { return !processes_.empty(); }
  void WaitUntilIdle() const {
    for (const UniqueKernelHandle& p : processes_)
      ::WaitForInputIdle(p.Get(), 10000);
  }

 private:
  std::vector<UniqueKernelHandle> processes_;
};

double TimeMs(const std::function<void()>& pass) {
  Pump();
  const auto start = std::chrono::steady_clock::now();
  pass();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times.empty() ? 0.0 : times[times.size() / 2];
}

std::vector<int> ParseList(const wchar_t* text) {
  std::vector<int> values;
  for (const wchar_t* p = text; *p;) {
    wchar_t* end = nullptr;
    const long v = std::wcstol(p, &end, 10);
    if (end == p)
      break;
    values.push_back(static_cast<int>(v));
    p = *end == L',' ? end + 1 : end;
  }
  return values;
}

int Main(int argc, wchar_t** argv) {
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
  TfrmQSearch search;
  TfrmQuickList quickList;
  frmMain = &main;
  frmQSearch = &search;
  frmQuickList = &quickList;
  if (!main.Create() || !search.Create(nullptr) || !quickList.Create(nullptr)) {
    std::printf("the windows could not be created\n");
    return 1;
  }
  main.ShowMainWindow();
  PumpUntil([&] { return main.IsVisible(); }, std::chrono::seconds(10));
  main.AllVisible1Click(kListAll);
  search.ShowOrFront();
  PumpUntil([&] { return search.IsVisible(); }, std::chrono::seconds(10));

  HWND field = search.SearchField().Hwnd();
  HWND listTree = quickList.Tree().Hwnd();
  auto typeChar = [&](wchar_t c) {
    ::SendMessageW(field, WM_CHAR, c, 1);
    ::UpdateWindow(listTree);
  };

  std::printf(
      "helpers %d; medians of %d rounds; k/b is the median of the ratios within each "
      "round\n",
      helperCount, passes);
  std::printf("%8s %8s %8s %14s %14s %8s\n", "windows", "titled", "listed", "refresh b ms",
              "keystroke k ms", "k/b");
  for (int size : sizes) {
    Helpers helpers(helperCount, size / helperCount);
    const int expected = size / helperCount * helperCount;
    if (!helpers.Started() ||
        !PumpUntil([&] { return BenchWindowCount() >= expected; }, std::chrono::seconds(60))) {
      std::printf("%8d: only %d helper windows appeared (is refresh_bench.exe beside me?)\n", size,
                  BenchWindowCount());
      return 1;
    }
    helpers.WaitUntilIdle();
    PumpUntil([] { return false; }, std::chrono::seconds(1));

    search.SearchField().SetText(kTypedBefore);
    const WPARAM end = std::wcslen(kTypedBefore);
    ::SendMessageW(field, EM_SETSEL, end, static_cast<LPARAM>(end));  // the caret at the end
    Pump();
    std::vector<double> refreshMs, keystrokeMs, ratios;
    auto refresh = [&] {
      refreshMs.push_back(TimeMs([&] { main.RefreshWindowList(kTypedAfter); }));
    };
    auto keystroke = [&] {
      keystrokeMs.push_back(TimeMs([&] { typeChar(L'w'); }));
      typeChar(L'\b');  // back to the text before, untimed
    };
    // Which of the two goes first alternates, so neither always finds the other's leftovers.
    for (int round = 0; round < passes; ++round) {
      if (round % 2 == 0) {
        refresh();
        keystroke();
      } else {
        keystroke();
        refresh();
      }
      ratios.push_back(keystrokeMs.back() / refreshMs.back());
    }
    typeChar(L'w');
    const int listed = quickList.Tree().Count() / 5;
    if (search.SearchField().Text() != kTypedAfter || listed != expected) {
      std::printf("%8d: the keystroke listed %d windows, not %d\n", expected, listed, expected);
      return 1;
    }
    std::printf("%8d %8d %8d %14.2f %14.2f %8.2f\n", expected, BenchWindowCount(), listed,
                Median(refreshMs), Median(keystrokeMs), Median(ratios));
    std::fflush(stdout);
    typeChar(L'\b');
  }
  return 0;
}

}  // namespace
}  // namespace vantrel

int wmain(int argc, wchar_t** argv) {
  return vantrel::Main(argc, argv);
}
