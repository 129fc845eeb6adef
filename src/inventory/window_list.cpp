/*
 * Builds the sorted window list and the texts shown for each window. CollectWindowList walks the
 * enumerated handles, drops those without a title or rejected by the filter or the list mode, and
 * has MakeBranch turn the rest into branches of four text lines. These lines are also read back as
 * data, by OwnerProgramOf through its prefix and by ParseHandleLine as decimal digits, so a change
 * to their wording must be made in the readers too. StatusText works from the totals gathered
 * during the walk.
 */
#include "inventory/window_list.h"

#include <algorithm>

namespace vantrel {

std::wstring LowerAsciiLetters(std::wstring_view text) {
  std::wstring lowered(text);
  for (wchar_t& c : lowered) {
    // Letters outside A to Z pass unchanged, so the result does not depend on the user's locale.
    if (c >= L'A' && c <= L'Z')
      c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return lowered;
}

bool MatchesFilter(std::wstring_view title, std::wstring_view filter) {
  if (filter.empty())
    return true;
  // Both sides are lowered, so the filter "PAD" finds "Notepad".
  return LowerAsciiLetters(title).find(LowerAsciiLetters(filter)) != std::wstring::npos;
}

bool FitsListMode(int listMode, bool visible) {
  switch (listMode) {
    case kListAll:
      return true;
    case kListOnlyVisible:
      return visible;
    case kListOnlyHidden:
      return !visible;
    // An unknown mode lists nothing.
    default:
      return false;
  }
}

std::wstring PlacementText(const Rect& rect, bool minimized, bool onPrimaryMonitor,
                           const Rect& work) {
  if (minimized)
    return L"Minimized to task bar";
  std::wstring suffix = onPrimaryMonitor ? L" - Primary Monitor" : L" - Additional Monitor";
  // Compared with the work area's width and height, not its right and bottom edges.
  if (rect.left < work.left || rect.left > work.Width() || rect.top < work.top ||
      rect.top > work.Height()) {
    // Replaces the monitor suffix instead of adding to it: with a work area that starts at 0, a
    // window at -5, 10 reads "-5x10 Outside of desktop".
    suffix = L" Outside of desktop";
  }
  return std::to_wstring(rect.left) + L"x" + std::to_wstring(rect.top) + suffix;
}

std::wstring HandleLine(WindowHandle handle) {
  return std::wstring(kHandlePrefix) + std::to_wstring(handle);
}

std::optional<WindowHandle> ParseHandleLine(std::wstring_view line) {
  constexpr size_t kDigitsFrom = 7;  // the blank after "Handle:" and the digits
  if (line.size() <= kDigitsFrom)
    return std::nullopt;
  std::wstring_view text = line.substr(kDigitsFrom);
  while (!text.empty() && text.front() == L' ')
    text.remove_prefix(1);
  if (text.empty())
    return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9')
      return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - L'0');
    // Tested after each digit, so value is at most 32 bits wide before the next multiplication and
    // cannot wrap: 4294967295 is accepted, 4294967296 is not.
    if (value > 0xFFFFFFFFull)
      return std::nullopt;
  }
  return static_cast<WindowHandle>(value);
}

namespace {

WindowBranch MakeBranch(const WindowManager& windows, OwnerProcessNames& owners,
                        WindowHandle handle, std::wstring title, const Rect& rect,
                        WindowState state, const Rect& workArea) {
  const bool visible = state.visible && !state.cloaked;
  WindowBranch branch;
  branch.handle = handle;
  branch.title = std::move(title);
  branch.icon = windows.ClassIcon(handle);
  branch.visible = visible;
  std::wstring position =
      std::wstring(kPositionPrefix) +
      PlacementText(rect, state.minimized, windows.IsOnPrimaryMonitor(rect), workArea);
  // Cloaked is tested before invisible, so a window both hidden and cloaked reads as cloaked.
  const std::wstring_view stateText = visible         ? kVisibleState
                                      : state.cloaked ? kCloakedState
                                                      : kInvisibleState;
  // In the order a sort by the user's locale gives them: their first letters differ and stand
  // in that order in every alphabet, so the lines need no sort of their own.
  branch.lines.reserve(4);
  branch.lines.push_back(HandleLine(handle));
  branch.lines.push_back(std::wstring(kOwnerProcessPrefix) + owners.OwnerName(handle));
  branch.lines.push_back(std::move(position));
  // Has to stay last: CategorizeNode takes the state from the last line.
  branch.lines.push_back(std::wstring(kStatePrefix) + std::wstring(stateText));
  return branch;
}

}  // namespace

WindowList CollectWindowList(const WindowManager& windows, OwnerProcessNames& owners,
                             std::wstring_view filter, int listMode, const TextCompare& compare) {
  return CollectWindowList(windows, owners, WindowFilter(filter), listMode, compare);
}

WindowList CollectWindowList(const WindowManager& windows, OwnerProcessNames& owners,
                             const WindowFilter& filter, int listMode, const TextCompare& compare) {
  WindowList list;
  const std::vector<WindowHandle> handles = windows.EnumerateWindows();
  list.enumerated = static_cast<int>(handles.size());
  // Every handle in the enumerated order, before filtering and sorting.
  list.zOrder = handles;
  std::optional<Rect> workArea;  // the same for every window of one refresh
  for (WindowHandle handle : handles) {
    std::wstring title = windows.WindowTitle(handle);
    // The owner's file name is passed as a callable, so it is looked up only if the filter calls
    // it.
    if (title.empty() ||
        !filter.Matches(title, [&owners, handle] { return owners.OwnerFileName(handle); })) {
      continue;
    }
    // A failed read leaves the rectangle as it was, which for a fresh one is all zero.
    const Rect rect = windows.WindowRect(handle).value_or(Rect{});
    const WindowState state = windows.State(handle);
    // A cloaked window is seen nowhere, so it is listed and counted with the invisible ones.
    const bool seen = state.visible && !state.cloaked;
    if (!FitsListMode(listMode, seen))
      continue;
    // Read at the first window that gets this far, so a refresh that lists nothing never asks for
    // it.
    if (!workArea)
      workArea = windows.PrimaryWorkArea();
    list.branches.push_back(
        MakeBranch(windows, owners, handle, std::move(title), rect, state, *workArea));
    if (seen)
      ++list.visibleListed;
  }
  // Stable, so windows with equal titles keep their enumerated order and do not swap places
  // between refreshes without cause.
  std::stable_sort(list.branches.begin(), list.branches.end(),
                   [&compare](const WindowBranch& a, const WindowBranch& b) {
                     return compare(a.title, b.title) < 0;
                   });
  return list;
}

std::wstring_view OwnerProgramOf(const WindowBranch& branch) {
  // The result points into the branch's own line and is valid only while that line is neither
  // changed nor destroyed.
  for (const std::wstring& line : branch.lines) {
    if (line.starts_with(kOwnerProcessPrefix))
      return std::wstring_view(line).substr(kOwnerProcessPrefix.size());
  }
  return {};
}

std::wstring StatusText(const WindowList& list) {
  // The last figure is a remainder, not a count: 10 enumerated and 3 visible listed give "9 / 3 /
  // 6".
  const int summary = list.enumerated - 1;
  const int visible = list.visibleListed;
  return L"Summary / Visible / Invisible: " + std::to_wstring(summary) + L" / " +
         std::to_wstring(visible) + L" / " + std::to_wstring(summary - visible);
}

}  // namespace vantrel
