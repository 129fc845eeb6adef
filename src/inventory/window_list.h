// The window list as plain data: which top-level windows are listed, with the texts of
// their branches and detail lines, built from a window-manager snapshot before any control
// is touched.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/window_search.h"
#include "platform/window_manager.h"

namespace vantrel {

// List modes, as indexes of the list-mode box and tags of the View menu's radio items.
inline constexpr int kListAll = 0;
inline constexpr int kListOnlyVisible = 1;
inline constexpr int kListOnlyHidden = 2;

inline constexpr std::wstring_view kHandlePrefix = L"Handle: ";
inline constexpr std::wstring_view kOwnerProcessPrefix = L"Owner Process: ";
inline constexpr std::wstring_view kPositionPrefix = L"Position: ";
inline constexpr std::wstring_view kStatePrefix = L"State: ";
inline constexpr std::wstring_view kVisibleState = L"Visible on desktop";
inline constexpr std::wstring_view kInvisibleState = L"Invisible";
inline constexpr std::wstring_view kCloakedState = L"Cloaked";

// Names the owner process of a window. One instance serves one refresh.
class OwnerProcessNames {
 public:
  virtual ~OwnerProcessNames() = default;
  virtual std::wstring OwnerName(WindowHandle window) = 0;
  // The owner program's file name alone, for matching; asked also for windows that end up
  // unlisted.
  virtual std::wstring OwnerFileName(WindowHandle window) {
    return std::wstring(FileNamePart(OwnerName(window)));
  }
};

// Negative, zero or positive like wcscmp; the Win32 layer passes the user locale's word sort.
using TextCompare = std::function<int(std::wstring_view, std::wstring_view)>;

struct WindowBranch {
  WindowHandle handle = 0;
  std::wstring title;
  IconHandle icon = 0;
  bool visible = false;
  std::vector<std::wstring> lines;  // the detail lines, in tree order
  std::vector<TextSpan> marks;      // the title's letters that matched, where they are marked
};

struct WindowList {
  std::vector<WindowBranch> branches;  // in tree order
  std::vector<WindowHandle> zOrder;    // every window the enumeration returned, the top first
  int enumerated = 0;                  // every window the enumeration returned
  int visibleListed = 0;               // listed branches whose window is visible
};

// Lower-cases the letters A to Z and nothing else.
std::wstring LowerAsciiLetters(std::wstring_view text);
bool MatchesFilter(std::wstring_view title, std::wstring_view filter);
bool FitsListMode(int listMode, bool visible);

// The text after "Position: ".
std::wstring PlacementText(const Rect& rect, bool minimized, bool onPrimaryMonitor,
                           const Rect& primaryWorkArea);

std::wstring HandleLine(WindowHandle handle);
// Reads the handle back from a "Handle: " line: the text from its eighth character on, blanks
// skipped, as an unsigned 32-bit decimal. Empty when that is not a number.
std::optional<WindowHandle> ParseHandleLine(std::wstring_view line);

// Snapshot of the desktop narrowed by the filter and the list mode, sorted with compare.
WindowList CollectWindowList(const WindowManager& windows, OwnerProcessNames& owners,
                             std::wstring_view filter, int listMode, const TextCompare& compare);
// The same with the search options of the filter.
WindowList CollectWindowList(const WindowManager& windows, OwnerProcessNames& owners,
                             const WindowFilter& filter, int listMode, const TextCompare& compare);

// The owner program as the branch's "Owner Process: " line names it; empty without one.
std::wstring_view OwnerProgramOf(const WindowBranch& branch);

// "Summary / Visible / Invisible: S / V / I"
std::wstring StatusText(const WindowList& list);

}  // namespace vantrel
