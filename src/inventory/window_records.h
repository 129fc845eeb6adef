// The windows of the list as records for leaving the program (vantrelctl list, Save List As):
// the same windows in the same order as the main list, each with its facts as values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/window_list.h"
#include "platform/window_manager.h"

namespace vantrel {

struct WindowRecord {
  WindowHandle handle = 0;
  std::wstring title;
  ProcessId processId = 0;
  std::wstring program;  // the owner process's name as the list shows it
  bool visible = false;
  Rect rect;
  std::wstring monitor;  // "primary", the monitor's number from 1, or "none"
  bool operator==(const WindowRecord&) const = default;
};

// The area the two rectangles share, 0 when they do not overlap.
std::int64_t OverlapArea(const Rect& a, const Rect& b);

// The monitor the rectangle overlaps most: "primary", its number in the system's order (from
// 1), or "none" when it overlaps no monitor.
std::wstring MonitorName(const Rect& rect, const std::vector<MonitorArea>& monitors);

// One listed window's record, its place and process read now; empty when the window has gone.
std::optional<WindowRecord> RecordOf(const WindowManager& windows,
                                     const std::vector<MonitorArea>& monitors, WindowHandle window,
                                     std::wstring_view title, std::wstring_view program,
                                     bool visible);

// The records of a list's windows, in its order, their places read now. A window that has
// gone by the time its facts are read is left out.
std::vector<WindowRecord> RecordsOf(const WindowManager& windows, const WindowList& list);

// The main list's windows for the filter and mode, in its order. A window that has gone by the
// time its facts are read is left out.
std::vector<WindowRecord> CollectWindowRecords(const WindowManager& windows,
                                               OwnerProcessNames& owners, std::wstring_view filter,
                                               int listMode, const TextCompare& compare);
// The same with the search options of the filter, as the main list matches.
std::vector<WindowRecord> CollectWindowRecords(const WindowManager& windows,
                                               OwnerProcessNames& owners,
                                               const WindowFilter& filter, int listMode,
                                               const TextCompare& compare);

}  // namespace vantrel
