/*
 * Turns monitors into the two texts a display set-up is known by, a key for matching and a
 * description for people, and holds the rules by which layouts, descriptions and names count as
 * equal or valid. The functions work on the values passed to them and keep no state. SetupOf gives
 * the saved form of the system's monitors, which SetupKey and SetupDescription then read.
 */
#include "layouts/layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>

#include "platform/character_limit.h"

namespace vantrel::layouts {

std::vector<SavedMonitor> SetupOf(const std::vector<NamedMonitor>& monitors) {
  std::vector<SavedMonitor> setup;
  setup.reserve(monitors.size());
  for (const NamedMonitor& monitor : monitors)
    setup.push_back({monitor.device, monitor.area.bounds, monitor.area.primary});
  return setup;
}

// Each monitor becomes its four edges, with a star on the primary one, and the sorted parts are
// joined by semicolons: a primary at the origin with a second monitor to its left gives
// "-1920,0,0,1080;0,0,1920,1080*". No monitors give an empty key.
std::wstring SetupKey(const std::vector<SavedMonitor>& monitors) {
  std::vector<std::wstring> parts;
  for (const SavedMonitor& m : monitors) {
    const Rect& b = m.bounds;
    parts.push_back(std::to_wstring(b.left) + L"," + std::to_wstring(b.top) + L"," +
                    std::to_wstring(b.right) + L"," + std::to_wstring(b.bottom) +
                    (m.primary ? L"*" : L""));
  }
  // The system may list the same monitors in another order after a change.
  std::sort(parts.begin(), parts.end());
  std::wstring key;
  for (const std::wstring& part : parts)
    key += (key.empty() ? L"" : L";") + part;
  return key;
}

std::wstring SetupDescription(const std::vector<SavedMonitor>& monitors) {
  std::int64_t left = std::numeric_limits<std::int64_t>::max();
  std::int64_t top = left;
  std::int64_t right = std::numeric_limits<std::int64_t>::min();
  std::int64_t bottom = right;
  for (const SavedMonitor& m : monitors) {
    left = std::min<std::int64_t>(left, m.bounds.left);
    top = std::min<std::int64_t>(top, m.bounds.top);
    right = std::max<std::int64_t>(right, m.bounds.right);
    bottom = std::max<std::int64_t>(bottom, m.bounds.bottom);
  }
  // Without monitors the edges still hold their starting extremes, whose difference would
  // overflow, so the size is given as 0 × 0.
  const std::int64_t width = monitors.empty() ? 0 : right - left;
  const std::int64_t height = monitors.empty() ? 0 : bottom - top;
  return std::to_wstring(monitors.size()) +
         (monitors.size() == 1 ? L" monitor, " : L" monitors, ") + std::to_wstring(width) +
         L" \u00D7 " + std::to_wstring(height);
}

bool SamePlaces(const Layout& a, const Layout& b) {
  if (a.windows.size() != b.windows.size())
    return false;
  auto identity = [](const SavedWindow& w) {
    return std::tuple(w.handle, w.processId, w.processStarted);
  };
  // Sorts pointers, so no window is copied; they stay good as long as the layout passed in. The
  // same windows then line up index by index, whatever their z-order.
  auto sorted = [&](const Layout& layout) {
    std::vector<const SavedWindow*> windows;
    for (const SavedWindow& window : layout.windows)
      windows.push_back(&window);
    std::sort(windows.begin(), windows.end(), [&](const SavedWindow* x, const SavedWindow* y) {
      return identity(*x) < identity(*y);
    });
    return windows;
  };
  const std::vector<const SavedWindow*> left = sorted(a);
  const std::vector<const SavedWindow*> right = sorted(b);
  for (std::size_t i = 0; i < left.size(); ++i) {
    const SavedWindow& x = *left[i];
    const SavedWindow& y = *right[i];
    if (identity(x) != identity(y) || x.placement != y.placement || x.dpi != y.dpi ||
        x.monitor.bounds != y.monitor.bounds || x.monitor.primary != y.monitor.primary) {
      return false;
    }
  }
  return true;
}

bool SameSetupDescription(std::wstring_view a, std::wstring_view b) {
  auto same = [](wchar_t x, wchar_t y) {
    auto times = [](wchar_t c) { return c == L'\u00D7' || c == L'x' || c == L'X'; };
    return x == y || (times(x) && times(y));
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

std::optional<std::wstring> NameProblem(std::wstring_view name) {
  if (name.empty())
    return L"a layout's name cannot be empty";
  for (const wchar_t c : name) {
    const auto unit = static_cast<std::uint32_t>(c);
    // Refuses 0x00 to 0x1F and 0x7F to 0x9F; a space (0x20) and a no-break space (0xA0) pass.
    if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F))
      return L"a layout's name cannot hold a control character";
  }
  // Counted as the name box counts them.
  const std::size_t characters = CharacterCount(name);
  if (characters > kMaxNameCharacters) {
    return L"a layout's name can be at most " + std::to_wstring(kMaxNameCharacters) +
           L" characters long; this one has " + std::to_wstring(characters);
  }
  return std::nullopt;
}

// Compares unit by unit without normalising: an accented letter typed as one unit differs from the
// same letter typed as a base and a combining accent.
bool SameName(std::wstring_view a, std::wstring_view b) {
  return a == b;
}

}  // namespace vantrel::layouts
