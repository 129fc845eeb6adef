// The about box: a borderless picture, shaped by its colour key, that closes on a click or as
// soon as another window becomes active.
#pragma once

#include "platform/ui/wnd.h"
#include "platform/win32_handles.h"

namespace vantrel {

class TfrmAbout final : public ui::Form {
 public:
  bool Create(HWND owner);
  // Image1's picture, drawn at its first use; the update window shows it too when both windows
  // are at one DPI.
  HBITMAP Picture();

  void Image1Click() { Close(); }
  void FormDeactivate() { Close(); }

 private:
  // The about box keeps its picture in either theme.
  bool FollowsTheme() const override { return false; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged(int oldDpi, const RECT& suggested) override;
  void FormShow();
  void Close() const { Hide(); }
  void Paint();

  UniqueGdi<HBITMAP> picture_;
  bool placed_ = false;
};

// Centres the window on the monitor of the window that is active now (the primary monitor when
// none of ours is).
void CentreOnActiveMonitor(HWND window);

}  // namespace vantrel
