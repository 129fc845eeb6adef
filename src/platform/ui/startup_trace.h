// Start-up steps with their time since the first one, to read beside Wine's own trace
// (WINEDEBUG=+timestamp,+loaddll,+debugstr). Only a build configured with
// -DVANTREL_STARTUP_TRACE=ON writes them; otherwise every call is empty.
#pragma once

#ifdef VANTREL_STARTUP_TRACE
#include <windows.h>

#include <cstdio>
#endif

namespace vantrel::ui {

#ifdef VANTREL_STARTUP_TRACE
inline void StartupStep(const char* step) {
  static LARGE_INTEGER frequency{}, first{};
  if (!frequency.QuadPart) {
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&first);
  }
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  char line[160];
  std::snprintf(line, sizeof(line), "vantrel start-up %8.2f ms  %s\n",
                static_cast<double>(now.QuadPart - first.QuadPart) * 1000.0 /
                    static_cast<double>(frequency.QuadPart),
                step);
  ::OutputDebugStringA(line);
}
#else
inline void StartupStep(const char*) {}
#endif

}  // namespace vantrel::ui
