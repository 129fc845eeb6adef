// The update window: announces a newer release with its news and a link to the installer.
#pragma once

#include <string_view>

#include "platform/ui/controls.h"
#include "platform/ui/wnd.h"
#include "platform/win32_handles.h"
#include "settings/download_thread.h"

namespace vantrel {

// The answer of the version check, posted to the main window (lParam: a PostedDownload).
inline constexpr UINT WM_VERSION_CHECKED = WM_APP + 0x20;
// The news page's download, posted to the update window itself.
inline constexpr UINT WM_NEWS_LOADED = WM_APP + 0x21;

class TfrmUpdater final : public ui::Form {
 public:
  bool Create(HWND owner);

  // Starts downloading the version file on a thread of its own and returns at once; the
  // answer comes to the main window, which hands it to VersionChecked. Nothing while a check
  // runs, or without a main window to answer to.
  void CheckVersion(std::wstring_view address, int release);
  // Shows the window when the version file names a release newer than the one checked for;
  // a failure to download is shown in the error box.
  void VersionChecked(const PostedDownload& posted);
  bool CheckRunning() const { return check_.Running(); }
  // At exit: a download still running then changes nothing and reports nothing.
  void AbandonDownloads();

  void Label1Click() const;
  void Label2Click() const { Hide(); }
  // Which link is under the mouse (0 none, else its control id), shown in red.
  int HotLink() const { return hotLink_; }
  // A link's place in the client area and its font, at the window's DPI.
  RECT LinkBounds(int id) const;
  HFONT LinkFont() const;

 private:
  // The update window keeps its picture and white page in either theme.
  bool FollowsTheme() const override { return false; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged(int oldDpi, const RECT& suggested) override;
  void FormShow();
  void NewsLoaded(LPARAM lParam);
  void Place() const;
  void Label2MouseEnter(int link);
  void Label2MouseLeave();
  int LinkAt(POINT client) const;
  void OnMouseMove(LPARAM lParam);
  bool OnSetCursor() const;
  void Paint();
  HBITMAP PictureToShow();
  void PaintLink(HDC dc, int id) const;

  DownloadThread check_;
  int release_ = 0;
  DownloadThread news_;
  UniqueGdi<HBITMAP> ownPicture_;  // only while the about box is at another DPI
  int ownPictureDpi_ = 0;
  ui::Edit newsText_;
  int hotLink_ = 0;
  bool placed_ = false;
};

}  // namespace vantrel
