/*
 * Answers questions about running processes: lists them from a Tool Help snapshot or through
 * PSAPI, and opens single ones for a path, a start time or ending. The constructor looks up the
 * functions that may be absent, and a method that finds its function null reports failure instead
 * of calling it. ProcessStartTime keeps the handles it opened in held_ and looks there first. It
 * changes held_ and sweepAt_ although it is const, and no lock guards them, so its calls on one
 * table must not overlap.
 */
#include "platform/win32_process_table.h"

#include <algorithm>

#include "platform/system_library.h"
#include "platform/ui/error_box.h"
#include "platform/win32_handles.h"

namespace vantrel {
namespace {

WindowsVersion ReadWindowsVersion() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!::GetVersionExW(&info))
    return WindowsVersion{};
  return WindowsVersion{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion};
}

template <typename Fn>
Fn FindFunction(HMODULE module, const char* name) {
  if (!module)
    return nullptr;
  // A missing name gives null, and the casts keep it null, which is what the methods test for
  // before they call.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

constexpr DWORD kQueryAndRead = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;  // 0x410
// PROCESS_QUERY_LIMITED_INFORMATION opens more processes (elevated ones too) but is unknown
// before Vista, where the full query right is asked instead.
constexpr DWORD kQueryLimited = 0x1000;
constexpr DWORD kPathCharacters = 260;
constexpr DWORD kMaxProcessIds = 1025;

}  // namespace

Win32ProcessTable::Win32ProcessTable() : version_(ReadWindowsVersion()) {
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  createSnapshot_ = FindFunction<CreateSnapshotFn>(kernel, "CreateToolhelp32Snapshot");
  processFirst_ = FindFunction<ProcessWalkFn>(kernel, "Process32FirstW");
  processNext_ = FindFunction<ProcessWalkFn>(kernel, "Process32NextW");
  enumProcesses_ = SystemFunction<EnumProcessesFn>(L"psapi.dll", "EnumProcesses");
  moduleFileName_ = SystemFunction<ModuleFileNameFn>(L"psapi.dll", "GetModuleFileNameExW");
}

// Calls take for every entry of a fresh process snapshot; false when none could be taken.
template <typename Take>
bool Win32ProcessTable::WalkSnapshot(Take take) const {
  if (!createSnapshot_ || !processFirst_ || !processNext_)
    return false;
  UniqueFileHandle snapshot(createSnapshot_(TH32CS_SNAPPROCESS, 0));
  if (!snapshot)
    return false;
  PROCESSENTRY32W entry{};
  // The walk functions reject an entry whose dwSize was not set beforehand.
  entry.dwSize = sizeof(entry);
  for (BOOL more = processFirst_(snapshot.Get(), &entry); more;
       more = processNext_(snapshot.Get(), &entry)) {
    take(entry);
  }
  return true;
}

std::optional<std::vector<SnapshotProcess>> Win32ProcessTable::SnapshotProcesses() const {
  std::vector<SnapshotProcess> processes;
  processes.reserve(128);
  const bool taken = WalkSnapshot([&processes](PROCESSENTRY32W& entry) {
    // Ends the name inside its array before it is read as a zero-terminated string; the lambda
    // takes the entry non-const for this.
    entry.szExeFile[MAX_PATH - 1] = L'\0';
    processes.push_back({entry.th32ProcessID, entry.szExeFile});
  });
  if (!taken)
    return std::nullopt;
  return processes;
}

std::optional<std::vector<ProcessLink>> Win32ProcessTable::ProcessParents() const {
  std::vector<ProcessLink> links;
  links.reserve(128);
  const bool taken = WalkSnapshot([&links](const PROCESSENTRY32W& entry) {
    // The parent may have ended since, and its identifier may by now belong to another process.
    links.push_back({entry.th32ProcessID, entry.th32ParentProcessID});
  });
  if (!taken)
    return std::nullopt;
  return links;
}

std::optional<std::vector<ProcessId>> Win32ProcessTable::ProcessIds() const {
  if (!enumProcesses_)
    return std::nullopt;
  std::vector<DWORD> ids(kMaxProcessIds);
  DWORD bytes = 0;
  if (!enumProcesses_(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes))
    return std::nullopt;
  // bytes counts what was filled in: 400 bytes leave 400 / 4 = 100 identifiers, and the unused
  // zeros behind them go.
  ids.resize(bytes / sizeof(DWORD));
  return std::vector<ProcessId>(ids.begin(), ids.end());
}

std::wstring Win32ProcessTable::ProcessImageName(ProcessId id) const {
  if (!moduleFileName_)
    return {};
  UniqueKernelHandle process(::OpenProcess(kQueryAndRead, FALSE, id));
  if (!process)
    return {};
  wchar_t buffer[kPathCharacters] = {};
  if (moduleFileName_(process.Get(), nullptr, buffer, kPathCharacters) == 0)
    return {};
  // wcsnlen stops at the end of the buffer even if no terminating zero was written.
  return std::wstring(buffer, ::wcsnlen(buffer, kPathCharacters));
}

namespace {

// An ended process can still be opened while anyone holds a handle to it. Its handle is
// signalled once it has ended, whatever its exit code: the exit code alone cannot tell, since a
// process may end with the code that means "still active" (259).
bool StillRuns(HANDLE process) {
  // A wait of zero milliseconds only asks: WAIT_TIMEOUT means not signalled yet. The handle needs
  // the SYNCHRONIZE right, or the wait fails and the process counts as ended.
  return ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

}  // namespace

std::optional<std::uint64_t> Win32ProcessTable::ProcessStartTime(ProcessId id) const {
  if (auto known = held_.find(id); known != held_.end()) {
    if (StillRuns(known->second.handle.Get()))
      return known->second.started;
    held_.erase(known);  // ended: the identifier is free for a new process again
    return std::nullopt;
  }
  UniqueKernelHandle process(::OpenProcess(kQueryLimited | SYNCHRONIZE, FALSE, id));
  if (!process)
    process = UniqueKernelHandle(::OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, id));
  if (!process || !StillRuns(process.Get()))
    return std::nullopt;
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!::GetProcessTimes(process.Get(), &created, &exited, &kernel, &user))
    return std::nullopt;
  // Widened before the shift, since a 32-bit value cannot be shifted by 32. A high part of 1 and a
  // low part of 5 give 4294967296 + 5 = 4294967301.
  const std::uint64_t started =
      (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
  held_.emplace(id, HeldProcess{std::move(process), started});
  // The sweep may drop entries, even the new one, so the answer comes from the local value and not
  // from held_.
  if (held_.size() >= sweepAt_)
    SweepEnded();
  return started;
}

void Win32ProcessTable::SweepEnded() const {
  std::erase_if(held_, [](const auto& entry) { return !StillRuns(entry.second.handle.Get()); });
  // With 50 processes left the next sweep comes at 100; with 20 left it comes at 64, the floor
  // that spares a small table frequent sweeps.
  sweepAt_ = std::max<size_t>(64, held_.size() * 2);
}

namespace {

// Owns the handle of one process to be ended. While it is held the identifier cannot pass to
// another process, so StartTime and End concern the same one.
class Win32ProcessToEnd final : public ProcessToEnd {
 public:
  explicit Win32ProcessToEnd(UniqueKernelHandle process) : process_(std::move(process)) {}

  // An ended process's times can still be read through a handle: it must still run.
  std::optional<std::uint64_t> StartTime() const override {
    if (!StillRuns(process_.Get()))
      return std::nullopt;
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process_.Get(), &created, &exited, &kernel, &user))
      return std::nullopt;
    return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
  }

  std::optional<std::wstring> End() override {
    // Exit code 1. The call only starts the end: it may return before the process is gone.
    if (!::TerminateProcess(process_.Get(), 1))
      return SystemErrorMessage(::GetLastError());
    return std::nullopt;
  }

 private:
  UniqueKernelHandle process_;
};

}  // namespace

OpenedToEnd Win32ProcessTable::OpenToEnd(ProcessId id) {
  // The query right added below serves StartTime, and SYNCHRONIZE serves its check that the
  // process still runs.
  constexpr DWORD kEndAndWatch = PROCESS_TERMINATE | SYNCHRONIZE;
  UniqueKernelHandle process(::OpenProcess(kEndAndWatch | kQueryLimited, FALSE, id));
  if (!process)
    process =
        UniqueKernelHandle(::OpenProcess(kEndAndWatch | PROCESS_QUERY_INFORMATION, FALSE, id));
  OpenedToEnd opened;
  if (!process) {
    // Saved at once, before another call can overwrite it; it tells why the second attempt failed.
    const DWORD error = ::GetLastError();
    // The system's word for an identifier no process has.
    opened.gone = error == ERROR_INVALID_PARAMETER;
    opened.reason = SystemErrorMessage(error);
    return opened;
  }
  opened.process = std::make_unique<Win32ProcessToEnd>(std::move(process));
  return opened;
}

}  // namespace vantrel
