#include "inventory/myprocessunit.h"

#include <algorithm>

namespace vantrel {
namespace {

constexpr ProcessId kIdleProcessId = 0;
constexpr ProcessId kNt4SystemProcessId = 2;

// The name of one snapshot entry, the same whether the whole list is built or one entry.
std::wstring SnapshotEntryName(const ProcessTable& processes, bool readPaths,
                               const SnapshotProcess& process) {
  if (process.id == kIdleProcessId)
    return std::wstring(kSystemIdleProcessName);
  if (!readPaths)
    return process.exeFile;
  std::wstring name = processes.ProcessImageName(process.id);
  // Protected processes, and 64-bit ones seen from a 32-bit build, cannot be read.
  return name.empty() ? process.exeFile : name;
}

// The name of one identifier; empty leaves the entry out.
std::wstring IdentifierName(const ProcessTable& processes, bool nt4, ProcessId id) {
  if (id == kIdleProcessId)
    return std::wstring(kSystemIdleProcessName);
  if (id == kNt4SystemProcessId && nt4)
    return std::wstring(kSystemProcessName);
  return processes.ProcessImageName(id);
}

bool BuildFromSnapshot(const ProcessTable& processes, ProcessList& list) {
  const auto snapshot = processes.SnapshotProcesses();
  if (!snapshot)
    return false;
  const bool readPaths = IsNt5OrLater(processes.Version());
  for (const SnapshotProcess& process : *snapshot)
    list.push_back({SnapshotEntryName(processes, readPaths, process), process.id});
  return true;
}

bool BuildFromProcessIds(const ProcessTable& processes, ProcessList& list) {
  const auto ids = processes.ProcessIds();
  if (!ids)
    return false;
  const bool nt4 = IsNt4(processes.Version());
  for (ProcessId id : *ids) {
    std::wstring name = IdentifierName(processes, nt4, id);
    if (!name.empty())
      list.push_back({std::move(name), id});
  }
  return true;
}

}  // namespace

bool IsNt3(const WindowsVersion& v) {
  return v.platform == kPlatformNt && v.major == 3 &&
         (v.minor == 1 || v.minor == 5 || v.minor == 51);
}

bool IsNt4(const WindowsVersion& v) {
  return v.platform == kPlatformNt && v.major == 4;
}

bool IsNt5OrLater(const WindowsVersion& v) {
  return v.platform == kPlatformNt && v.major >= 5;
}

ProcessListWay ChooseProcessListWay(const WindowsVersion& version) {
  return IsNt3(version) || IsNt4(version) ? ProcessListWay::ProcessIds : ProcessListWay::Snapshot;
}

bool BuildProcessList(const ProcessTable& processes, ProcessList& list) {
  switch (ChooseProcessListWay(processes.Version())) {
    case ProcessListWay::ProcessIds:
      return BuildFromProcessIds(processes, list);
    case ProcessListWay::Snapshot:
      break;
  }
  return BuildFromSnapshot(processes, list);
}

std::wstring FindProcessName(const ProcessList& list, ProcessId id) {
  auto it = std::find_if(list.begin(), list.end(),
                         [id](const ProcessEntry& entry) { return entry.id == id; });
  return it == list.end() ? std::wstring() : it->name;
}

std::wstring OwnerProcessName(const WindowManager& windows, const ProcessTable& processes,
                              WindowHandle window) {
  if (!windows.IsWindow(window))
    return {};
  const ProcessId id = ProgramProcessId(windows, window);
  ProcessList list;
  if (!BuildProcessList(processes, list))
    return {};
  return FindProcessName(list, id);
}

std::wstring PerWindowOwnerNames::OwnerName(WindowHandle window) {
  return OwnerProcessName(windows_, processes_, window);
}

void PerRefreshOwnerNames::TakeList() {
  const WindowsVersion version = processes_.Version();
  if (ChooseProcessListWay(version) == ProcessListWay::ProcessIds) {
    nt4_ = IsNt4(version);
    if (auto ids = processes_.ProcessIds()) {
      listed_ = true;
      for (ProcessId id : *ids)
        entries_.push_back({id, {}});
    }
  } else {
    byIdentifier_ = false;
    readPaths_ = IsNt5OrLater(version);
    if (auto snapshot = processes_.SnapshotProcesses()) {
      listed_ = true;
      entries_ = std::move(*snapshot);
    }
  }
  for (size_t i = 0; i < entries_.size(); ++i)
    positions_[entries_[i].id].push_back(i);
}

const std::wstring* OwnerNameCache::Find(ProcessId id, std::uint64_t started) const {
  auto it = known_.find(id);
  return it != known_.end() && it->second.started == started ? &it->second.name : nullptr;
}

void OwnerNameCache::Remember(ProcessId id, std::uint64_t started, std::wstring name) {
  if (known_.size() >= kMaxKnown && !known_.contains(id))
    known_.clear();
  known_[id] = Known{started, std::move(name)};
}

std::wstring PerRefreshOwnerNames::OwnerName(WindowHandle window) {
  // A window that is gone has no process, and no process has the identifier it then reports.
  const ProcessId id = ProgramProcessId(windows_, window, classes_);
  if (auto known = names_.find(id); known != names_.end())
    return known->second;
  std::optional<std::uint64_t> started;
  if (cache_) {
    started = processes_.ProcessStartTime(id);
    if (started) {
      if (const std::wstring* name = cache_->Find(id, *started))
        return names_.emplace(id, *name).first->second;
    }
  }
  std::wstring name = NameFromList(id);
  // A process started after the list was taken is not in it yet: not kept, so it is named at
  // the next refresh as a fresh list would name it.
  if (started && !name.empty())
    cache_->Remember(id, *started, name);
  return names_.emplace(id, std::move(name)).first->second;
}

std::wstring PerRefreshOwnerNames::NameFromList(ProcessId id) {
  if (!taken_) {
    taken_ = true;
    TakeList();
  }
  if (!listed_)
    return {};
  // The entry the whole list would have named first: on the identifier way, entries with
  // empty names are left out of it.
  std::wstring name;
  if (auto found = positions_.find(id); found != positions_.end()) {
    for (size_t i : found->second) {
      name = byIdentifier_ ? IdentifierName(processes_, nt4_, id)
                           : SnapshotEntryName(processes_, readPaths_, entries_[i]);
      if (!byIdentifier_ || !name.empty())
        break;
    }
  }
  return name;
}

}  // namespace vantrel
