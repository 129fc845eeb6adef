// What the refresh and keystroke benchmarks share: the helper processes that own the measured
// windows (refresh_bench.exe in --child mode), pumping, timing and the command line.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32_handles.h"

namespace vantrel::bench {

inline constexpr wchar_t kHelperClass[] = L"VantrelBenchWindow";

void Pump();
bool PumpUntil(const std::function<bool()>& condition, std::chrono::seconds bound);
// How many windows of the helper class exist right now.
int BenchWindowCount();

// refresh_bench.exe in --child mode, started processes times, each owning windowsEach windows.
class Helpers {
 public:
  Helpers(int processes, int windowsEach);
  ~Helpers();
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;
  bool Started() const { return !processes_.empty(); }
  // Bounded: a helper that never settles only makes the first passes slower.
  void WaitUntilIdle() const;

 private:
  std::vector<UniqueKernelHandle> processes_;
};

double TimeMs(const std::function<void()>& pass);
double Median(std::vector<double> times);
// "median (lower quartile-upper quartile)" of per-round ratios, so a figure shows how far it
// can be trusted.
std::string Spread(std::vector<double> ratios);
// "50,200,1000" as numbers.
std::vector<int> ParseList(const wchar_t* text);

}  // namespace vantrel::bench
