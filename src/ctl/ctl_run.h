// What vantrelctl does with a request, on the program's own list and command code: the texts
// for standard output and standard error, and the exit code. No call waits for another
// program's window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ctl/ctl_arguments.h"
#include "inventory/window_list.h"
#include "platform/window_manager.h"

namespace vantrel::ctl {

struct Outcome {
  int exitCode = kExitDone;
  std::wstring out;
  std::wstring err;
};

struct Services {
  WindowManager& windows;
  OwnerProcessNames& owners;
  TextCompare compare;
  // Lays the highlight over the rectangle and returns once its fade has run.
  std::function<void(const Rect&)> highlight;
  // Windows never matched by --title: the console window the command was typed in, whose
  // title often holds the very text searched for.
  std::vector<WindowHandle> excluded;
};

std::wstring VersionText();

Outcome Run(const Request& request, Services& services);

// Reads the words and runs them; bad words give exit code 3 and their one-line reason.
Outcome RunWords(const std::vector<std::wstring>& words, Services& services);

}  // namespace vantrel::ctl
