// Linked into each executable directly, so it stands in for the C++ runtime's own handler.
// That one names the exception's type for the console, and carries a whole C++ demangler
// (45 KB, more than any part of ours) for it; a tray program has no console to name it on.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  static bool terminating = false;
  if (!terminating) {
    terminating = true;
    const char* what = "an exception that is not a std::exception";
    if (const std::exception_ptr thrown = std::current_exception()) {
      try {
        std::rethrow_exception(thrown);
      } catch (const std::exception& error) {
        what = error.what();
      } catch (...) {
      }
    } else {
      what = "terminate called without an active exception";
    }
    ::OutputDebugStringA(what);
    std::fputs("unexpected error: ", stderr);
    std::fputs(what, stderr);
    std::fputs("\n", stderr);
  }
  std::abort();
}

}  // namespace __gnu_cxx
