#include "inventory/window_recency.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace vantrel {
namespace {

constexpr std::size_t kNew = std::numeric_limits<std::size_t>::max();

// Which of the known places form the longest run that kept its order: the windows that did
// not move. `places` holds each window's place in the old z-order, kNew for a new one.
std::vector<bool> KeptOrder(const std::vector<std::size_t>& places) {
  std::vector<std::size_t> tails;  // index into places of the smallest tail of each length
  std::vector<std::size_t> previous(places.size(), kNew);
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i] == kNew)
      continue;
    const auto at =
        std::lower_bound(tails.begin(), tails.end(), places[i],
                         [&](std::size_t t, std::size_t place) { return places[t] < place; });
    if (at != tails.begin())
      previous[i] = *(at - 1);
    if (at == tails.end())
      tails.push_back(i);
    else
      *at = i;
  }
  std::vector<bool> kept(places.size(), false);
  for (std::size_t i = tails.empty() ? kNew : tails.back(); i != kNew; i = previous[i])
    kept[i] = true;
  return kept;
}

}  // namespace

void RecencyBook::Used(WindowHandle window) {
  std::erase(order_, window);
  order_.insert(order_.begin(), window);
  Reindex();
}

void RecencyBook::Observe(const std::vector<WindowHandle>& zOrder) {
  std::unordered_map<WindowHandle, std::size_t> oldPlace;
  for (std::size_t i = 0; i < seen_.size(); ++i)
    oldPlace.try_emplace(seen_[i], i);
  // Each window once, at its first place.
  std::vector<WindowHandle> windows;
  std::unordered_set<WindowHandle> present;
  for (WindowHandle window : zOrder) {
    if (present.insert(window).second)
      windows.push_back(window);
  }
  std::vector<std::size_t> places(windows.size(), kNew);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (const auto found = oldPlace.find(windows[i]); found != oldPlace.end())
      places[i] = found->second;
  }

  std::vector<WindowHandle> order;
  order.reserve(windows.size());
  std::unordered_set<WindowHandle> placed;
  if (seen_.empty()) {
    // Nothing to compare with yet: the z-order is the order, after what the program brought.
    for (WindowHandle window : order_) {
      if (present.contains(window) && placed.insert(window).second)
        order.push_back(window);
    }
  } else {
    const std::vector<bool> kept = KeptOrder(places);
    // A window that moved rose when it now stands above one that stood above it before.
    std::size_t lowest = kNew;  // the smallest old place among the windows below
    std::vector<bool> rose(windows.size(), false);
    for (std::size_t i = windows.size(); i-- > 0;) {
      rose[i] = places[i] == kNew || (!kept[i] && lowest != kNew && lowest < places[i]);
      if (places[i] != kNew)
        lowest = std::min(lowest, places[i]);
    }
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (rose[i] && placed.insert(windows[i]).second)
        order.push_back(windows[i]);
    }
    for (WindowHandle window : order_) {
      if (present.contains(window) && placed.insert(window).second)
        order.push_back(window);
    }
  }
  for (WindowHandle window : windows) {
    if (placed.insert(window).second)
      order.push_back(window);
  }
  order_ = std::move(order);
  seen_ = std::move(windows);
  Reindex();
}

std::size_t RecencyBook::Rank(WindowHandle window) const {
  const auto found = ranks_.find(window);
  return found == ranks_.end() ? order_.size() : found->second;
}

void RecencyBook::Reindex() {
  ranks_.clear();
  ranks_.reserve(order_.size());
  for (std::size_t i = 0; i < order_.size(); ++i)
    ranks_.try_emplace(order_[i], i);
}

}  // namespace vantrel
