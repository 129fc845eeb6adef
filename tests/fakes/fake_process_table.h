// An in-memory process table for native tests: any Windows version, a snapshot and an
// identifier list in any order, readable and unreadable processes, failing enumerations.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/process_table.h"

namespace vantrel::testing {

class FakeProcessTable : public ProcessTable {
 public:
  WindowsVersion version{kPlatformNt, 10, 0};
  std::vector<SnapshotProcess> snapshot;          // what the Tool Help way reports
  std::vector<ProcessId> ids;                     // what the PSAPI way reports
  std::map<ProcessId, std::wstring> paths;        // processes that can be opened and read
  std::map<ProcessId, std::uint64_t> startTimes;  // processes whose start time can be read
  mutable int listsTaken = 0;                     // snapshots and identifier lists asked for
  bool snapshotFails = false;
  bool idsFail = false;
  std::map<ProcessId, std::wstring> refusals;  // EndProcess fails with this reason
  std::vector<ProcessId> ended;
  std::optional<std::vector<ProcessLink>> parents;  // empty: no snapshot of parents

  // A process in both ways; a readable one when path is not empty.
  void Add(ProcessId id, std::wstring exeFile, std::wstring path = {}) {
    snapshot.push_back({id, std::move(exeFile)});
    ids.push_back(id);
    if (!path.empty())
      paths[id] = std::move(path);
  }
  void Clear() {
    snapshot.clear();
    ids.clear();
    paths.clear();
    startTimes.clear();
  }

  WindowsVersion Version() const override { return version; }
  std::optional<std::vector<SnapshotProcess>> SnapshotProcesses() const override {
    ++listsTaken;
    if (snapshotFails)
      return std::nullopt;
    return snapshot;
  }
  std::optional<std::vector<ProcessId>> ProcessIds() const override {
    ++listsTaken;
    if (idsFail)
      return std::nullopt;
    return ids;
  }
  std::wstring ProcessImageName(ProcessId id) const override {
    auto it = paths.find(id);
    return it == paths.end() ? std::wstring() : it->second;
  }
  std::optional<std::uint64_t> ProcessStartTime(ProcessId id) const override {
    auto it = startTimes.find(id);
    return it == startTimes.end() ? std::nullopt : std::optional<std::uint64_t>(it->second);
  }
  std::optional<std::vector<ProcessLink>> ProcessParents() const override { return parents; }
  std::optional<std::wstring> EndProcess(ProcessId id) override {
    if (auto it = refusals.find(id); it != refusals.end())
      return it->second;
    ended.push_back(id);
    return std::nullopt;
  }
};

}  // namespace vantrel::testing
