// The quick list: the rounded blue panel above (or below) the quick search box that shows the
// matches, one row per window. It filters nothing; its keys steer the main window's tree.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/wnd.h"
#include "platform/win32_handles.h"

namespace vantrel {

class TfrmQuickList final : public ui::Form {
 public:
  bool Create(HWND owner);

  // Puts the list against the search box: above it, or below without room there, and no
  // taller than the work area leaves on that side.
  void PlaceNearSearchBox() const;
  // The height the rows ask for; PlaceNearSearchBox gives the list as much of it as fits.
  void SetListHeight(int height);
  const ui::TreeView& Tree() const { return tvWindows; }
  // The pictures of the rows, already the tree's image list: a copy the list owns, so that
  // rebuilding the main list's pictures never changes them under its rows. Takes ownership and
  // frees the copy before.
  void KeepIcons(HIMAGELIST icons);
  HIMAGELIST Icons() const { return icons_.Get(); }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void FormCreate();
  void FormShow() const;
  void FormPaint() const;
  LRESULT tvWindowsCustomDrawItem(NMTVCUSTOMDRAW& draw) const;
  bool tvWindowsExpanding(HTREEITEM node) const;
  void tvWindowsKeyDown(unsigned key, ShiftState shift) const;
  void Layout() const;
  void ApplyShape() const;
  void OnDpiChanged(int oldDpi, const RECT& suggested) override;

  struct ImageListTraits {
    using Handle = HIMAGELIST;
    static Handle None() { return nullptr; }
    static void Close(Handle h) { ImageList_Destroy(h); }
  };

  ui::TreeView tvWindows;
  UniqueHandle<ImageListTraits> icons_;
  int wantedHeight_ = 0;
};

}  // namespace vantrel
