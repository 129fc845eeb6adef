// Taking a layout: the windows of the "All Windows" list that are visible or minimised, found by
// the list's own rules so that the two never disagree, with their places.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inventory/window_list.h"
#include "inventory/window_program.h"
#include "layouts/layout.h"
#include "platform/process_table.h"
#include "platform/window_manager.h"

namespace vantrel::layouts {

// What a layout reads of a window it keeps.
struct KeptWindow {
  std::wstring title;
  std::wstring className;
  WindowState state;
  std::optional<ProcessId> owner;  // read on the way when the class names are kept
};
// The window as a layout keeps it; empty for a window a layout leaves alone: one without a
// title, hidden or cloaked (a minimised one is kept), the shell's own (the desktop and the task
// bars: restoring them would move the desktop), and tool windows and windows that never take
// activation (palettes, notifications, tooltips, menus). The class names, when given, spare
// asking a window met before its class again.
std::optional<KeptWindow> KeptByLayouts(const WindowManager& windows, WindowHandle window,
                                        WindowClassNames* classes = nullptr);

// In z-order, topmost first. A window that goes while it is read is left out. What a layout
// keeps only for people and scripts (the DPI) is read only when asked for: a restore matches
// and moves without it.
enum class Capture { ForLayout, ForMatching };
std::vector<SavedWindow> CaptureWindows(const WindowManager& windows, OwnerProcessNames& owners,
                                        const ProcessTable& processes,
                                        const std::vector<SavedMonitor>& setup,
                                        Capture purpose = Capture::ForLayout,
                                        WindowClassNames* classes = nullptr);

Layout CaptureLayout(const WindowManager& windows, OwnerProcessNames& owners,
                     const ProcessTable& processes, std::wstring name, std::int64_t takenAt,
                     bool automatic, WindowClassNames* classes = nullptr);

// The monitor of the set-up the rectangle overlaps most; the primary one (or none, when the
// set-up has none) when it overlaps none.
SavedMonitor MonitorOf(const Rect& rect, const std::vector<SavedMonitor>& setup);

}  // namespace vantrel::layouts
