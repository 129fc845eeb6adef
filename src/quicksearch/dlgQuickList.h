// The quick list: the rounded blue panel above (or below) the quick search box that shows the
// matches, one row per window. It filters nothing; its keys steer the main window's tree.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/wnd.h"

namespace vantrel {

class TfrmQuickList final : public ui::Form {
 public:
  bool Create(HWND owner);

  // Puts the list against the search box: above it, or below without room there.
  void PlaceNearSearchBox() const;
  void SetListHeight(int height) const;
  const ui::TreeView& Tree() const { return tvWindows; }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void FormCreate();
  void FormShow() const;
  void FormPaint() const;
  LRESULT tvWindowsCustomDrawItem(NMTVCUSTOMDRAW& draw) const;
  bool tvWindowsExpanding(HTREEITEM node) const;
  void tvWindowsKeyDown(unsigned key, ShiftState shift) const;
  void Layout() const;
  void OnDpiChanged(int oldDpi, const RECT& suggested) override;

  ui::TreeView tvWindows;
};

}  // namespace vantrel
