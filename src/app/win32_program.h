// The controller with the Win32 services it runs on: what the program's windows are views of.
#pragma once

#include <windows.h>

#include "control/program_controller.h"
#include "platform/win32_case_mapping.h"
#include "platform/win32_process_table.h"
#include "platform/win32_text.h"
#include "platform/win32_text_file_store.h"
#include "platform/window_manager.h"

namespace vantrel {

struct Win32Program {
  explicit Win32Program(WindowManager& windowManager)
      : windows(windowManager),
        controller({windowManager, processes, files, &caseMapping, CompareTextUserLocale,
                    static_cast<ProcessId>(::GetCurrentProcessId()),
                    ExecutableFolder() + L"options.conf"}) {}

  WindowManager& windows;
  Win32ProcessTable processes;
  Win32CaseMapping caseMapping;
  Win32TextFileStore files;
  ProgramController controller;
};

}  // namespace vantrel
