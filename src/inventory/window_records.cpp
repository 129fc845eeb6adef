/*
 * Turns the main list into records of plain values. The list is collected first, with titles,
 * program names and order settled there; RecordsOf then asks the window manager again for each
 * branch's rectangle and process. A record can therefore be newer than the list it came from, and
 * there may be fewer records than branches.
 */
#include "inventory/window_records.h"

#include <algorithm>
#include <cstdint>

#include "inventory/window_program.h"

namespace vantrel {

// Edges are widened to 64 bits before they are subtracted, so neither the difference nor the
// product is computed in a narrower type. Spans 0 to 100 and 80 to 200 share 100 - 80 = 20.
std::int64_t OverlapArea(const Rect& a, const Rect& b) {
  const std::int64_t width =
      std::int64_t{std::min(a.right, b.right)} - std::int64_t{std::max(a.left, b.left)};
  const std::int64_t height =
      std::int64_t{std::min(a.bottom, b.bottom)} - std::int64_t{std::max(a.top, b.top)};
  // Both sides are tested because two negative gaps, say -10 and -5, would multiply to an area of
  // 50.
  return width > 0 && height > 0 ? width * height : 0;
}

std::wstring MonitorName(const Rect& rect, const std::vector<MonitorArea>& monitors) {
  std::int64_t best = 0;
  std::size_t bestIndex = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const std::int64_t area = OverlapArea(rect, monitors[i].bounds);
    // Strictly greater, so of two monitors with equal shares the earlier one wins.
    if (area > best) {
      best = area;
      bestIndex = i;
    }
  }
  // Tested before bestIndex is used, which is still 0 when nothing overlapped or there are no
  // monitors.
  if (best == 0)
    return L"none";
  if (monitors[bestIndex].primary)
    return L"primary";
  return std::to_wstring(bestIndex + 1);
}

std::optional<WindowRecord> RecordOf(const WindowManager& windows,
                                     const std::vector<MonitorArea>& monitors, WindowHandle window,
                                     std::wstring_view title, std::wstring_view program,
                                     bool visible) {
  const auto rect = windows.WindowRect(window);
  const ProcessId processId = ProgramProcessId(windows, window);
  if (!rect || processId == 0xFFFFFFFFu)
    return std::nullopt;  // gone while it was listed
  WindowRecord record;
  record.handle = window;
  record.title = std::wstring(title);
  record.processId = processId;
  record.program = std::wstring(program);
  record.visible = visible;
  record.rect = *rect;
  record.monitor = MonitorName(*rect, monitors);
  return record;
}

std::vector<WindowRecord> CollectWindowRecords(const WindowManager& windows,
                                               OwnerProcessNames& owners, std::wstring_view filter,
                                               int listMode, const TextCompare& compare) {
  // A filter built from the text alone has each search option off.
  return CollectWindowRecords(windows, owners, WindowFilter(filter), listMode, compare);
}

std::vector<WindowRecord> CollectWindowRecords(const WindowManager& windows,
                                               OwnerProcessNames& owners,
                                               const WindowFilter& filter, int listMode,
                                               const TextCompare& compare) {
  return RecordsOf(windows, CollectWindowList(windows, owners, filter, listMode, compare));
}

std::vector<WindowRecord> RecordsOf(const WindowManager& windows, const WindowList& list) {
  // Read once, so that all records of one call are measured against the same monitors.
  const std::vector<MonitorArea> monitors = windows.Monitors();
  std::vector<WindowRecord> records;
  records.reserve(list.branches.size());
  for (const WindowBranch& branch : list.branches) {
    if (auto record = RecordOf(windows, monitors, branch.handle, branch.title,
                               OwnerProgramOf(branch), branch.visible)) {
      records.push_back(std::move(*record));
    }
  }
  return records;
}

}  // namespace vantrel
