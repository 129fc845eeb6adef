// The running processes as the program sees them: the Windows version, the two ways the
// system lists its processes (Tool Help snapshot, PSAPI process identifiers) and the module
// path of one process.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_manager.h"

namespace vantrel {

// Platform ids, numbered as the system numbers them.
inline constexpr unsigned kPlatformWin32s = 0;
inline constexpr unsigned kPlatformWindows9x = 1;
inline constexpr unsigned kPlatformNt = 2;

struct WindowsVersion {
  unsigned platform = kPlatformNt;
  unsigned major = 0;
  unsigned minor = 0;
};

// A process and the one that started it, as a snapshot records them. The parent may have ended
// since, and its identifier may have gone to a later process.
struct ProcessLink {
  ProcessId id = 0;
  ProcessId parent = 0;
};

// One entry of a Tool Help process snapshot.
struct SnapshotProcess {
  ProcessId id = 0;
  std::wstring exeFile;  // a bare file name, at most 260 characters
};

// One process held open to be ended.
class ProcessToEnd {
 public:
  virtual ~ProcessToEnd() = default;
  // When the process started, read through the held handle; empty once it has ended.
  virtual std::optional<std::uint64_t> StartTime() const = 0;
  // Ends the process at once (TerminateProcess); the system's reason when it refuses.
  virtual std::optional<std::wstring> End() = 0;
};

struct OpenedToEnd {
  std::unique_ptr<ProcessToEnd> process;  // empty when it could not be opened
  bool gone = false;                      // no process has the identifier
  std::wstring reason;                    // the system's reason why it could not be opened
};

class ProcessTable {
 public:
  virtual ~ProcessTable() = default;

  // The version the system reported when the table was made.
  virtual WindowsVersion Version() const = 0;
  // Every entry of a fresh process snapshot, in the system's order; empty when no snapshot
  // could be taken.
  virtual std::optional<std::vector<SnapshotProcess>> SnapshotProcesses() const = 0;
  // The identifiers of the running processes, in the system's order; empty on failure.
  virtual std::optional<std::vector<ProcessId>> ProcessIds() const = 0;
  // The full path of the process's executable; empty when it cannot be opened or read.
  virtual std::wstring ProcessImageName(ProcessId id) const = 0;
  // When the process started, in the system's 100-nanosecond units: with the identifier it
  // tells one process from a later one that reuses the identifier. Empty when the process
  // cannot be opened or has ended.
  virtual std::optional<std::uint64_t> ProcessStartTime(ProcessId id) const = 0;
  // Every running process with its parent, from a fresh snapshot; empty when none could be taken.
  virtual std::optional<std::vector<ProcessLink>> ProcessParents() const { return std::nullopt; }
  // Opens the process to end it later, through the same handle: while it is held, the
  // identifier cannot go to another process.
  virtual OpenedToEnd OpenToEnd(ProcessId id) = 0;
};

}  // namespace vantrel
