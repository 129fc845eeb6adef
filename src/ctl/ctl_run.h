// What vantrelctl does with a request, on the program's own list and command code: the texts
// for standard output and standard error, and the exit code. No call waits for another
// program's window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ctl/ctl_arguments.h"
#include "inventory/window_list.h"
#include "platform/case_mapping.h"
#include "platform/process_table.h"
#include "platform/text_file_store.h"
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
  // Processes whose windows --title never matches: vantrelctl's own and those it runs in.
  std::vector<ProcessId> excludedProcesses;
  // Where list --output writes; without it --output is refused.
  TextFileStore* files = nullptr;
  // The program's settings file ("options.conf"): list --filter matches with its search
  // options, as the main list does. Only read, never written; a file that is missing or
  // cannot be read (or no path) gives the default options.
  std::wstring settingsPath;
  // The system's capitals, for the option that ignores the case of every script.
  const CaseMapping* caseMapping = nullptr;
  // For the layout commands: the processes (start times, program paths), the layouts file and
  // the clock for the time a layout is taken (seconds since 1970 UTC). Without them the layout
  // commands are refused.
  const ProcessTable* processes = nullptr;
  std::wstring layoutsPath;
  std::function<std::int64_t()> now;
  // Waits the milliseconds, between the looks at a restore's windows that wait to take the DPI
  // of their new monitor; without it they are not placed again.
  std::function<void(int)> pause = {};
};

// The search options stored in the settings file; the defaults when it cannot be read.
SearchOptions StoredSearchOptions(TextFileStore* files, const std::wstring& settingsPath);
// Whether the settings file asks for the best matches first; no when it cannot be read.
bool StoredBestFirst(TextFileStore* files, const std::wstring& settingsPath);

// The process and its ancestors, nearest first: the shell, the console host and the terminal
// it was started from. The walk stops at the desktop's shell (every program's ancestor, whose
// folder windows stay targets), at a parent that has ended, and at an identifier that a later
// process has taken.
std::vector<ProcessId> ProcessAndAncestors(const ProcessTable& processes, ProcessId self,
                                           ProcessId desktopShell);

std::wstring VersionText();

Outcome Run(const Request& request, Services& services);

// Reads the words and runs them; bad words give exit code 3 and their one-line reason.
Outcome RunWords(const std::vector<std::wstring>& words, Services& services);

// Standard output or standard error as the system gives it: a console takes the text as it is,
// anything else (a pipe, a file, a device) takes its UTF-8 bytes.
class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual bool IsConsole() const = 0;
  // Each writes the start of what it is given and tells how much it took (possibly less than
  // all), or nothing when the system refused.
  virtual std::optional<std::size_t> WriteText(std::wstring_view text) = 0;
  virtual std::optional<std::size_t> WriteBytes(std::string_view bytes) = 0;
  // Pushes out what the system may still hold back; false when it could not.
  virtual bool Flush() = 0;
  // The system's reason for the last refusal.
  virtual std::wstring LastFailure() const = 0;
};

// Writes the outcome's texts and gives the exit code. Output that cannot be written whole is
// a failure a script must see: exit code 4, with the reason on standard error. A failure to
// write standard error itself has nowhere to be told and leaves the code as it was.
int Deliver(const Outcome& outcome, OutputStream& out, OutputStream& err);

}  // namespace vantrel::ctl
