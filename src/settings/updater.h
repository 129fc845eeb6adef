// The update window: announces a newer release with its news and a link to the installer.
#pragma once

#include <string_view>

#include "platform/http.h"
#include "platform/ui/controls.h"
#include "platform/ui/wnd.h"
#include "platform/win32_handles.h"

namespace vantrel {

class TfrmUpdater final : public ui::Form {
 public:
  bool Create(HWND owner);

  // Downloads the version file and shows the window when it names a release newer than
  // `release`; a failure to download is shown in the error box.
  void CheckVersion(std::wstring_view address, int release);
  // The client used by the check and the news page; the program's own by default.
  void SetHttpClient(HttpClient* http) { http_ = http; }

  void Label1Click() const;
  void Label2Click() const { Hide(); }
  // Which link is under the mouse (0 none, else its control id), shown in red.
  int HotLink() const { return hotLink_; }
  // A link's place in the client area and its font, at the window's DPI.
  RECT LinkBounds(int id) const;
  HFONT LinkFont() const;

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged(int oldDpi, const RECT& suggested) override;
  void FormShow();
  void Place() const;
  void Label2MouseEnter(int link);
  void Label2MouseLeave();
  int LinkAt(POINT client) const;
  void OnMouseMove(LPARAM lParam);
  bool OnSetCursor() const;
  void Paint() const;
  void PaintLink(HDC dc, int id) const;

  HttpClient* http_ = nullptr;
  UniqueGdi<HBITMAP> picture_;
  ui::Edit newsText_;
  int hotLink_ = 0;
  bool placed_ = false;
};

}  // namespace vantrel
