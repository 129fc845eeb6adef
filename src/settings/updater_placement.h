// Where the update window goes when it opens: centred on the monitor, unless the program's main
// window, locked on top, would cover its links there.
#pragma once

#include "actions/window_geometry.h"
#include "platform/window_manager.h"

namespace vantrel {

// The links of the update window, in its client coordinates.
inline constexpr Rect kUpdaterLinks{314, 280, 481, 293};

// The top-left corner for a window of `size`: centred on `monitor`; when `obstacle` would cover
// the part `keepClear` (window coordinates) there, the nearest place that uncovers it and keeps
// the window inside `workArea`, moved along one axis only. Centred when there is none.
Point PlaceClearOf(const Rect& monitor, const Rect& workArea, Size size, const Rect& keepClear,
                   const Rect& obstacle);

}  // namespace vantrel
