// keystroke_bench.exe: how long one character typed into the quick search field takes until
// the quick list shows the new matches, against one plain refresh of the main window's list
// in the same rounds.
//
// Usage: keystroke_bench.exe [--windows 50,200,1000] [--helpers 10] [--passes 15]
//
// The helper windows are those of refresh_bench.exe in --child mode, which must stand beside
// this program. For each window count W, each round times
//   (b) RefreshWindowList with the text the search field holds as the filter, as the refresh
//       benchmark does;
//   (k) the keystroke: the field holds "Vantrel bench windo", a "w" is typed (WM_CHAR), and the
//       time runs until the text change has rebuilt the main tree, copied it into the quick list
//       and the list has painted (UpdateWindow);
//   (u) a burst: the field holds "Vantrel benc", the eight characters "h window" are posted at
//       once, and the time runs until the quick list shows the matches of the last text;
//   (s) the keystroke k with the three search options on (words in any order, the program's
//       name, case in every alphabet), which list the same windows here;
//   (r) the keystroke k with "best matches first" and "letters in order" on: the same windows,
//       scored, put in order of match and recency, and drawn with their matched letters marked;
// and prints the medians and the spread of the per-round ratios k/b, u/b, s/k and r/k. The five
// rotate in which goes first.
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
#include "bench_support.h"
#include "app/forms.h"
#include "platform/win32_handles.h"
#include "platform/win32_window_manager.h"
#include "quicksearch/dlgQSearch.h"
#include "quicksearch/dlgQuickList.h"

namespace vantrel {
namespace {

using namespace bench;

constexpr wchar_t kTypedBefore[] = L"Vantrel bench windo";
constexpr wchar_t kTypedAfter[] = L"Vantrel bench window";
constexpr wchar_t kBurstBefore[] = L"Vantrel benc";
constexpr wchar_t kBurst[] = L"h window";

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
  search.Bind(main.Controller(), quickList);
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
      "helpers %d; medians of %d rounds; k/b and s/k are the medians (lower-upper quartiles) of "
      "the ratios within each round\n",
      helperCount, passes);
  std::printf("%8s %8s %8s %14s %14s %19s %12s %19s %14s %19s %14s %19s\n", "windows", "titled",
              "listed", "refresh b ms", "keystroke k ms", "k/b", "burst u ms", "u/b",
              "options s ms", "s/k", "ranked r ms", "r/k");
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
    std::vector<double> refreshMs, keystrokeMs, burstMs, optionsMs, rankedMs, ratios, burstRatios,
        optionRatios, rankedRatios;
    auto setOptions = [&](bool on) {
      SettingsValues& settings = main.Settings();
      settings.wordsAnyOrder = settings.matchProgramName = settings.ignoreCaseAll = on;
    };
    auto setRanking = [&](bool on) {
      SettingsValues& settings = main.Settings();
      settings.bestFirst = settings.lettersInOrder = on;
    };
    auto refresh = [&] {
      // With the text the box holds: the refresh sets the list's filter, and a keystroke that
      // found its new text already there would rebuild nothing.
      refreshMs.push_back(TimeMs([&] { main.RefreshWindowList(kTypedBefore); }));
    };
    auto keystroke = [&] {
      keystrokeMs.push_back(TimeMs([&] { typeChar(L'w'); }));
      typeChar(L'\b');  // back to the text before, untimed
    };
    auto burst = [&] {
      search.SearchField().SetText(kBurstBefore);  // untimed, like the text it ends with
      const WPARAM at = std::wcslen(kBurstBefore);
      ::SendMessageW(field, EM_SETSEL, at, static_cast<LPARAM>(at));
      burstMs.push_back(TimeMs([&] {
        for (const wchar_t* c = kBurst; *c; ++c)
          ::PostMessageW(field, WM_CHAR, *c, 1);
        PumpUntil([&] { return search.SearchField().Text() == kTypedAfter &&
                               !main.FilterRebuildWaiting(); },
                  std::chrono::seconds(60));
        ::UpdateWindow(listTree);
      }));
      typeChar(L'\b');
    };
    auto keystrokeWithOptions = [&] {
      setOptions(true);
      optionsMs.push_back(TimeMs([&] { typeChar(L'w'); }));
      typeChar(L'\b');
      setOptions(false);
    };
    auto keystrokeRanked = [&] {
      setRanking(true);
      rankedMs.push_back(TimeMs([&] { typeChar(L'w'); }));
      typeChar(L'\b');
      setRanking(false);
    };
    // Which goes first rotates, so none always finds another's leftovers.
    const std::function<void()> parts[] = {refresh, keystroke, burst, keystrokeWithOptions,
                                           keystrokeRanked};
    constexpr int kParts = static_cast<int>(std::size(parts));
    for (int round = 0; round < passes; ++round) {
      for (int i = 0; i < kParts; ++i)
        parts[(round + i) % kParts]();
      ratios.push_back(keystrokeMs.back() / refreshMs.back());
      burstRatios.push_back(burstMs.back() / refreshMs.back());
      optionRatios.push_back(optionsMs.back() / keystrokeMs.back());
      rankedRatios.push_back(rankedMs.back() / keystrokeMs.back());
    }
    const char* settingNames[] = {"options off", "options on", "ranking on"};
    for (int on = 0; on < 3; ++on) {
      setOptions(on == 1);
      setRanking(on == 2);
      typeChar(L'w');
      const int listed = quickList.Tree().Count() / 5;
      typeChar(L'\b');
      if (search.SearchField().Text() != kTypedBefore || listed != expected) {
        std::printf("%8d: the keystroke listed %d windows, not %d (%s)\n", expected, listed,
                    expected, settingNames[on]);
        return 1;
      }
    }
    setOptions(false);
    setRanking(false);
    std::printf("%8d %8d %8d %14.2f %14.2f %19s %12.2f %19s %14.2f %19s %14.2f %19s\n", expected,
                BenchWindowCount(), expected, Median(refreshMs), Median(keystrokeMs),
                Spread(ratios).c_str(), Median(burstMs), Spread(burstRatios).c_str(),
                Median(optionsMs), Spread(optionRatios).c_str(), Median(rankedMs),
                Spread(rankedRatios).c_str());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace
}  // namespace vantrel

int wmain(int argc, wchar_t** argv) {
  return vantrel::Main(argc, argv);
}
