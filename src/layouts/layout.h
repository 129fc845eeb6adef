// A layout: the places of the listed windows at one moment, with the display set-up they were
// taken on, as plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_manager.h"

namespace vantrel::layouts {

// One monitor of a set-up: the system's device name and the monitor's whole area. The name is
// kept for people; a set-up is known by the areas alone, since docks and hubs renumber the
// devices between sessions.
struct SavedMonitor {
  std::wstring device;
  Rect bounds;
  bool primary = false;
  bool operator==(const SavedMonitor&) const = default;
};

// One window as it was saved.
struct SavedWindow {
  std::wstring program;  // the owner program's full path (its bare name where unreadable)
  std::wstring className;
  std::wstring title;
  WindowPlacement placement;  // show state and normal (restore) rectangle
  SavedMonitor monitor;       // the monitor its normal rectangle lies on most
  unsigned dpi = 96;
  int zOrder = 0;  // 0 is the topmost window of the desktop
  // Which window it was, to find the very same one again while it lives.
  WindowHandle handle = 0;
  ProcessId processId = 0;
  std::uint64_t processStarted = 0;  // the system's 100-ns units; 0 when it could not be read
  bool operator==(const SavedWindow&) const = default;
};

struct Layout {
  std::wstring name;         // an automatic layout's is its set-up's description
  std::int64_t takenAt = 0;  // seconds since 1970-01-01 UTC
  bool automatic = false;
  std::vector<SavedMonitor> monitors;  // the set-up, in the system's order
  std::vector<SavedWindow> windows;    // in z-order, topmost first
  bool operator==(const Layout&) const = default;
};

std::vector<SavedMonitor> SetupOf(const std::vector<NamedMonitor>& monitors);

// The same for the same monitors (their areas on the desktop and which one is primary) in any
// order, whatever the system calls them; text for the file and for comparing. It is worked out
// from the monitors wherever it is needed, so layouts of any age match by today's rule.
std::wstring SetupKey(const std::vector<SavedMonitor>& monitors);
// For people: "1 monitor, 1920 × 1080", "2 monitors, 3840 × 1080" (the size of the smallest
// rectangle holding them all).
std::wstring SetupDescription(const std::vector<SavedMonitor>& monitors);
// Whether two set-up descriptions are the same, the "×" typed as "x" or "X" in either.
bool SameSetupDescription(std::wstring_view a, std::wstring_view b);

// Whether the two hold the same windows (the very same: handle, process and its start time) in
// the same places, states, monitors (by area) and DPI. The stacking order, the titles and the
// time taken may differ: a layout rewritten for those alone would be rewritten at every switch
// of windows and every page a browser opens.
bool SamePlaces(const Layout& a, const Layout& b);

inline constexpr std::size_t kMaxNameCharacters = 64;
// Why the text cannot name a layout (empty, longer than 64 characters, or holding a control
// character); nothing when it can. A surrogate pair is one character.
std::optional<std::wstring> NameProblem(std::wstring_view name);

// Names are compared as typed: "Work" and "work" are two layouts.
bool SameName(std::wstring_view a, std::wstring_view b);

}  // namespace vantrel::layouts
