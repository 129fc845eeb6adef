// The process table of the running system: Tool Help from kernel32, process identifiers and
// module paths from PSAPI. A function the system lacks makes its way fail.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <unordered_map>

#include "platform/process_table.h"
#include "platform/win32_handles.h"

namespace vantrel {

class Win32ProcessTable final : public ProcessTable {
 public:
  // Reads the Windows version and finds the functions once.
  Win32ProcessTable();
  Win32ProcessTable(const Win32ProcessTable&) = delete;
  Win32ProcessTable& operator=(const Win32ProcessTable&) = delete;

  WindowsVersion Version() const override { return version_; }
  std::optional<std::vector<SnapshotProcess>> SnapshotProcesses() const override;
  std::optional<std::vector<ProcessId>> ProcessIds() const override;
  std::optional<std::vector<ProcessLink>> ProcessParents() const override;
  std::wstring ProcessImageName(ProcessId id) const override;
  std::optional<std::uint64_t> ProcessStartTime(ProcessId id) const override;
  OpenedToEnd OpenToEnd(ProcessId id) override;

 private:
  template <typename Take>
  bool WalkSnapshot(Take take) const;
  using CreateSnapshotFn = HANDLE(WINAPI*)(DWORD, DWORD);
  using ProcessWalkFn = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32W*);
  using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
  using ModuleFileNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, wchar_t*, DWORD);

  // Ended processes held open are let go once the held ones have doubled since the last sweep.
  void SweepEnded() const;

  // Processes whose start time was read, held open: while a handle is held the identifier
  // cannot go to another process, so the next question costs one look at whether the process
  // still runs instead of opening it and reading its times again.
  struct HeldProcess {
    UniqueKernelHandle handle;
    std::uint64_t started = 0;
  };
  mutable std::unordered_map<ProcessId, HeldProcess> held_;
  mutable size_t sweepAt_ = 64;

  WindowsVersion version_;
  CreateSnapshotFn createSnapshot_ = nullptr;
  ProcessWalkFn processFirst_ = nullptr;
  ProcessWalkFn processNext_ = nullptr;
  EnumProcessesFn enumProcesses_ = nullptr;
  ModuleFileNameFn moduleFileName_ = nullptr;
};

}  // namespace vantrel
