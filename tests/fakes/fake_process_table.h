// An in-memory process table for native tests: any Windows version, a snapshot and an
// identifier list in any order, readable and unreadable processes, failing enumerations.
#pragma once

#include <map>
#include <memory>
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
  // The program a process id stood for when the list was made, where it differs from the one
  // running now under that id (ProcessStartTime answers it).
  std::map<ProcessId, std::uint64_t> listedStartTimes;
  // Processes that run (those with a start time) but cannot be opened to be ended: the reason.
  std::map<ProcessId, std::wstring> openRefusals;
  std::map<ProcessId, std::wstring> refusals;  // End fails with this reason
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
    if (auto listed = listedStartTimes.find(id); listed != listedStartTimes.end())
      return listed->second;
    auto it = startTimes.find(id);
    return it == startTimes.end() ? std::nullopt : std::optional<std::uint64_t>(it->second);
  }
  std::optional<std::vector<ProcessLink>> ProcessParents() const override { return parents; }
  // A process runs while it has a start time; one that ends or is replaced under its id leaves
  // a handle that no longer reaches a running process.
  OpenedToEnd OpenToEnd(ProcessId id) override {
    OpenedToEnd opened;
    if (auto it = openRefusals.find(id); it != openRefusals.end()) {
      opened.reason = it->second;
      return opened;
    }
    auto it = startTimes.find(id);
    if (it == startTimes.end()) {
      opened.gone = true;
      opened.reason = L"The parameter is incorrect.";
      return opened;
    }
    opened.process = std::make_unique<Held>(*this, id, it->second);
    return opened;
  }

 private:
  class Held final : public ProcessToEnd {
   public:
    Held(FakeProcessTable& table, ProcessId id, std::uint64_t started)
        : table_(table), id_(id), started_(started) {}
    std::optional<std::uint64_t> StartTime() const override {
      auto it = table_.startTimes.find(id_);
      if (it == table_.startTimes.end() || it->second != started_)
        return std::nullopt;
      return started_;
    }
    std::optional<std::wstring> End() override {
      if (auto it = table_.refusals.find(id_); it != table_.refusals.end())
        return it->second;
      if (!StartTime())
        return L"Access is denied.";  // what Windows answers for an ended process
      table_.ended.push_back(id_);
      table_.startTimes.erase(id_);
      return std::nullopt;
    }

   private:
    FakeProcessTable& table_;
    ProcessId id_;
    std::uint64_t started_;
  };
};

}  // namespace vantrel::testing
