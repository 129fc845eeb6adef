// The highlight overlay: a borderless, topmost, colour-keyed window laid over a window's
// rectangle, drawn as a red rounded frame with maroon hatching, fading out in about a second.
// Created once and reused for every highlight.
#pragma once

#include <cstdint>

#include "platform/ui/wnd.h"
#include "platform/window_manager.h"

namespace vantrel {

class TfrmShowPlaceAndSize final : public ui::Form {
 public:
  bool Create();

  // Makes the overlay visible and brings it to the front. Only a hidden overlay is placed
  // and starts its fade; one still fading stays where it is.
  void ShowOverlay();

  std::uint8_t Opacity() const { return opacity_; }

  // The rectangle covered at the next showing; stored by Show, To Center and Highlight.
  Rect TargetRect;

 private:
  // The highlight frame keeps its red in either theme.
  bool FollowsTheme() const override { return false; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void CloseForm() override { FormClose(); }
  void FormShow();
  void FormClose();
  void Timer1Timer();
  void Shape1Paint(HDC dc) const;
  void ApplyOpacity() const;

  std::uint8_t opacity_ = 0;
};

}  // namespace vantrel
