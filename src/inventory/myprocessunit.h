// Which process owns a window, by name: the full path of its executable where it can be
// read, the bare executable name where it cannot, a made-up name for the system's own
// processes, or nothing when the process is not found.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "inventory/window_list.h"
#include "inventory/window_program.h"
#include "platform/process_table.h"
#include "platform/window_manager.h"

namespace vantrel {

inline constexpr std::wstring_view kSystemIdleProcessName = L"System Idle Process";
inline constexpr std::wstring_view kSystemProcessName = L"System Process";

bool IsNt3(const WindowsVersion& version);
bool IsNt4(const WindowsVersion& version);
bool IsNt5OrLater(const WindowsVersion& version);

enum class ProcessListWay { Snapshot, ProcessIds };
// The identifier way on NT 3 and NT 4, the snapshot on every other Windows.
ProcessListWay ChooseProcessListWay(const WindowsVersion& version);

struct ProcessEntry {
  std::wstring name;
  ProcessId id = 0;
  bool operator==(const ProcessEntry&) const = default;
};
// In the order the system reports the processes.
using ProcessList = std::vector<ProcessEntry>;

// Fills the empty list; false when the system's enumeration failed.
bool BuildProcessList(const ProcessTable& processes, ProcessList& list);

// The name of the first entry with the identifier; empty when there is none.
std::wstring FindProcessName(const ProcessList& list, ProcessId id);

// One window's owner, from a process list of its own.
std::wstring OwnerProcessName(const WindowManager& windows, const ProcessTable& processes,
                              WindowHandle window);

// Every window asks for a process list of its own: a refresh opens every running process
// once per listed window.
class PerWindowOwnerNames final : public OwnerProcessNames {
 public:
  PerWindowOwnerNames(const WindowManager& windows, const ProcessTable& processes)
      : windows_(windows), processes_(processes) {}
  std::wstring OwnerName(WindowHandle window) override;

 private:
  const WindowManager& windows_;
  const ProcessTable& processes_;
};

// Owner names that outlive a refresh, for as long as their process runs: a process is known by
// its identifier and start time, so an identifier reused by a new process is not mistaken for
// the old one. Only found names are kept: an empty answer is asked again at the next refresh.
class OwnerNameCache {
 public:
  const std::wstring* Find(ProcessId id, std::uint64_t started) const;
  void Remember(ProcessId id, std::uint64_t started, std::wstring name);

 private:
  struct Known {
    std::uint64_t started = 0;
    std::wstring name;
  };
  // Ended processes are dropped wholesale now and then rather than tracked one by one.
  static constexpr size_t kMaxKnown = 1024;
  std::unordered_map<ProcessId, Known> known_;
};

// The same names from one process list per refresh: the system's list is taken at the first
// question, and each process is opened and read only when a window first asks for it. With a
// cache, a process already named at an earlier refresh is answered from it, and the list is
// taken only when some window's process is not known; with class names kept, a window seen at
// an earlier refresh is not asked its class again.
class PerRefreshOwnerNames final : public OwnerProcessNames {
 public:
  PerRefreshOwnerNames(const WindowManager& windows, const ProcessTable& processes,
                       OwnerNameCache* cache = nullptr, WindowClassNames* classes = nullptr)
      : windows_(windows), processes_(processes), cache_(cache), classes_(classes) {
    if (classes_)
      classes_->NextRefresh();
  }
  std::wstring OwnerName(WindowHandle window) override;

 private:
  void TakeList();
  std::wstring NameFromList(ProcessId id);

  const WindowManager& windows_;
  const ProcessTable& processes_;
  OwnerNameCache* cache_;
  WindowClassNames* classes_;
  bool taken_ = false;
  bool listed_ = false;
  bool byIdentifier_ = true;
  bool nt4_ = false;
  bool readPaths_ = false;
  std::vector<SnapshotProcess> entries_;  // in the system's order; only ids on the PSAPI way
  std::unordered_map<ProcessId, std::vector<size_t>> positions_;
  std::unordered_map<ProcessId, std::wstring> names_;
};

}  // namespace vantrel
