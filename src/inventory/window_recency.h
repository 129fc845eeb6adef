// Which windows were used most recently, to order equally good matches. It learns from the
// z-order at each rebuild, where a window the user activated has risen above the others, and
// from single windows known to be in use now: one the program itself brought forward, which
// may not have risen yet by the next rebuild, or rises only to below windows kept on top, and
// the one in the foreground when the user calls the program up.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/window_manager.h"

namespace vantrel {

class RecencyBook {
 public:
  // The window is in use now (brought forward, or in the foreground): the most recent.
  void Used(WindowHandle window);
  // The z-order of a rebuild, the top first. The first one seen is taken as it is; later, the
  // windows that rose above a window that stood over them before (and new windows) become the
  // most recent, in their z-order, and the others keep their order. A window that only sank (a
  // minimised one) keeps its place; windows no longer there are forgotten.
  void Observe(const std::vector<WindowHandle>& zOrder);
  // 0 for the most recent; a window the book does not know comes after every known one.
  std::size_t Rank(WindowHandle window) const;
  // The most recent first.
  const std::vector<WindowHandle>& Order() const { return order_; }

 private:
  void Reindex();

  std::vector<WindowHandle> order_;
  std::vector<WindowHandle> seen_;  // the z-order of the last rebuild
  std::unordered_map<WindowHandle, std::size_t> ranks_;
};

}  // namespace vantrel
