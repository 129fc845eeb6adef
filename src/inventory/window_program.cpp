/*
 * Works out which window and process a given window stands for, going by its class name.
 * ProgramProcessId reads the window's own process first, then its class, looks behind a ghost or
 * inside a frame, and falls back to the own process when that finds nothing. The class may come
 * from a WindowClassNames cache, whose entries age by the count that NextRefresh advances.
 */
#include "inventory/window_program.h"

#include <algorithm>

namespace vantrel {
namespace {

constexpr ProcessId kNoProcess = 0xFFFFFFFFu;
constexpr std::size_t kLeastSweep = 256;

}  // namespace

// The returned view points into the stored entry, so it lasts only until that entry is replaced or
// erased.
std::wstring_view WindowClassNames::Of(const WindowManager& windows, WindowHandle window,
                                       ProcessId owner) {
  auto found = known_.find(window);
  if (found == known_.end() || found->second.owner != owner) {
    std::wstring name = windows.ClassName(window);
    if (name.empty()) {  // gone: nothing to keep
      if (found != known_.end())
        known_.erase(found);
      return {};
    }
    found = known_.insert_or_assign(window, Known{owner, std::move(name), 0}).first;
  }
  found->second.seen = refresh_;
  return found->second.name;
}

void WindowClassNames::NextRefresh() {
  ++refresh_;
  // After a sweep that kept 300 entries the next one waits for 600; below 256 entries nothing is
  // swept.
  if (known_.size() < std::max(kLeastSweep, 2 * keptAtSweep_))
    return;
  // An entry last asked for in refresh 5 survives a sweep in refresh 7 and goes in refresh 8.
  std::erase_if(known_, [this](const auto& entry) { return entry.second.seen + 2 < refresh_; });
  keptAtSweep_ = known_.size();
}

WindowHandle CommandTarget(const WindowManager& windows, WindowHandle window) {
  if (windows.ClassName(window) != kGhostClass)
    return window;
  // A ghost whose hung window has gone (or answered again) stands for nothing but itself.
  return windows.HungWindowFromGhost(window).value_or(window);
}

bool IsFrameWithoutApp(const WindowManager& windows, WindowHandle window) {
  return windows.ClassName(window) == kFrameClass &&
         !windows.ChildOfClass(window, kCoreWindowClass);
}

ProcessId ProgramProcessId(const WindowManager& windows, WindowHandle window,
                           WindowClassNames* classes) {
  const ProcessId own = windows.OwnerProcessId(window);
  if (own == kNoProcess)
    return kNoProcess;  // gone
  // Declared out here because className may view its text until the end of the function.
  std::wstring asked;
  std::wstring_view className;
  if (classes) {
    className = classes->Of(windows, window, own);
  } else {
    asked = windows.ClassName(window);
    className = asked;
  }
  if (className == kGhostClass) {
    if (const auto hung = windows.HungWindowFromGhost(window)) {
      const ProcessId id = windows.OwnerProcessId(*hung);
      if (id != kNoProcess)
        return id;
    }
  } else if (className == kFrameClass) {
    // A suspended or minimised app's CoreWindow leaves the frame: the frame is then its own.
    if (const auto core = windows.ChildOfClass(window, kCoreWindowClass)) {
      const ProcessId id = windows.OwnerProcessId(*core);
      if (id != kNoProcess)
        return id;
    }
  }
  return own;
}

}  // namespace vantrel
