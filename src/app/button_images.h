// The pictures of the tool buttons, drawn at start-up.
#pragma once

#include "platform/ui/controls.h"

namespace vantrel {

inline constexpr int kButtonImageSize = 19;  // at 96 DPI

// Indexes in the button image list; the tool bars refer to them by these numbers.
inline constexpr int kImageShow = 0;
inline constexpr int kImageCenter = 1;
inline constexpr int kImageHighlight = 2;
inline constexpr int kImageLockOff = 3;
inline constexpr int kImageLockOn = 4;
inline constexpr int kImageRefresh = 5;
inline constexpr int kImageInfoClosed = 6;
inline constexpr int kImageInfoOpen = 7;
inline constexpr int kImageHide = 8;

// Appends the pictures, drawn at kButtonImageSize scaled for dpi, for a dark tool bar or a light
// one.
void AddButtonImages(const ui::ImageList& list, int dpi, bool dark = false);

}  // namespace vantrel
