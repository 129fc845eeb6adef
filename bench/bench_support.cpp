/*
 * Starts and ends the helper processes, keeps the calling thread's messages moving during waits,
 * and turns timings into printable figures. A benchmark constructs Helpers, polls BenchWindowCount
 * through PumpUntil until the windows exist, calls WaitUntilIdle, then takes samples with TimeMs.
 * Median and Spread sort their own copies, so the caller's samples stay in round order.
 */
#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace vantrel::bench {
namespace {

BOOL CALLBACK CountBenchWindow(HWND hwnd, LPARAM param) {
  wchar_t cls[64] = {};
  if (::GetClassNameW(hwnd, cls, 64) && std::wcscmp(cls, kHelperClass) == 0)
    ++*reinterpret_cast<int*>(param);
  // TRUE keeps EnumWindows going, so the count covers all top-level windows and not just the first
  // match.
  return TRUE;
}

}  // namespace

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// The condition is tested before the clock, so one that already holds succeeds without pumping.
// One that is always false simply pumps for the whole bound.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::seconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    // The wait that follows ends on new input or after 20 ms, so a change that sends this thread
    // no message is still noticed.
    Pump();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

int BenchWindowCount() {
  int count = 0;
  ::EnumWindows(CountBenchWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

Helpers::Helpers(int processes, int windowsEach) {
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
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info)) {
      continue;
    }
    UniqueKernelHandle thread(info.hThread);
    processes_.emplace_back(info.hProcess);
  }
}

Helpers::~Helpers() {
  // All are told to end before any is waited for, so their shutdowns overlap.
  for (UniqueKernelHandle& p : processes_)
    ::TerminateProcess(p.Get(), 0);
  for (UniqueKernelHandle& p : processes_)
    ::WaitForSingleObject(p.Get(), 10000);
}

void Helpers::WaitUntilIdle() const {
  for (const UniqueKernelHandle& p : processes_)
    ::WaitForInputIdle(p.Get(), 10000);
}

double TimeMs(const std::function<void()>& pass) {
  Pump();  // paints and timers of the last pass are not part of the next
  const auto start = std::chrono::steady_clock::now();
  pass();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  // With an even count this is the upper middle value: 1, 2, 3, 4 gives 3.
  return times.empty() ? 0.0 : times[times.size() / 2];
}

namespace {

// Linear between the two nearest ranks, as Python's statistics.quantiles(method="inclusive").
double Quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty())
    return 0.0;
  // For four values and q = 0.25, at is 0.75: the result lies three quarters of the way from
  // sorted[0] to sorted[1].
  const double at = q * static_cast<double>(sorted.size() - 1);
  const size_t below = static_cast<size_t>(at);
  const size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

}  // namespace

std::string Spread(std::vector<double> ratios) {
  std::sort(ratios.begin(), ratios.end());
  char text[64];
  std::snprintf(text, sizeof(text), "%.2f (%.2f-%.2f)", Quantile(ratios, 0.5),
                Quantile(ratios, 0.25), Quantile(ratios, 0.75));
  return text;
}

std::vector<int> ParseList(const wchar_t* text) {
  std::vector<int> values;
  for (const wchar_t* p = text; *p;) {
    wchar_t* end = nullptr;
    const long v = std::wcstol(p, &end, 10);
    // No digits were consumed, so parsing stops and keeps what it has: "50,x" gives just 50.
    if (end == p)
      break;
    values.push_back(static_cast<int>(v));
    p = *end == L',' ? end + 1 : end;
  }
  return values;
}

}  // namespace vantrel::bench
