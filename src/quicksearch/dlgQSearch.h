// The quick search box: a small floating field whose text becomes the main window's filter,
// with the matches shown in the quick list hanging from it.
#pragma once

#include <string_view>
#include <vector>

#include "actions/window_geometry.h"
#include "platform/ui/controls.h"
#include "platform/ui/wnd.h"
#include "quicksearch/quick_search_art.h"

namespace vantrel {

class TfrmQSearch final : public ui::Form {
 public:
  bool Create(HWND owner);

  // Where the box goes at its next show; loaded from the settings, rewritten at every hide.
  int SavedLeft = 0;
  int SavedTop = 0;

  // The place to write to the settings: the box's edges once it has been shown or placed in
  // this run, else the loaded SavedLeft and SavedTop, so a run without the box keeps the place.
  Point PlaceToSave() const;
  // Shows the box, or only brings it to the front when it is already visible.
  void ShowOrFront();

  const ui::Edit& SearchField() const { return eSearch; }
  // Where the caption text and the go (or close) picture are drawn, in client pixels.
  RECT CaptionBounds() const;
  RECT PictureBounds(bool go) const;
  // The box's pictures, drawn at their first use.
  const QuickSearchArt& Art() const;
  // The main window has built its list again (its timer, Refresh, a command): an open quick
  // list is copied again, its selection on the window the main list has selected.
  void MainListRebuilt();

  void eSearchChange();
  void eSearchKeyDown(unsigned key, ShiftState shift);
  void imGoClick();
  void Image2Click();

 private:
  enum class Picture { None, Go, Close };

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged(int oldDpi, const RECT& suggested) override;
  void FormCreate();
  void FormShow();
  void FormHide();
  void FormMouseDown();
  void FormPaint();
  void OnWindowPosChanging(WINDOWPOS& pos) const;
  void OnMouseMove(POINT at);
  void SetGoHover(bool hover);
  void ShowMatches();
  void CopyMainList(bool selectFirst) const;
  void FillQuickList(bool selectFirst) const;
  int RowWidth(std::wstring_view text) const;
  Picture PictureAt(POINT at) const;

  ui::Edit eSearch;
  mutable QuickSearchArt art_;
  HDC measure_ = nullptr;  // the box's font, for the widths of the list's rows
  HGDIOBJ measureFont_ = nullptr;
  mutable std::vector<int> charWidths_;  // advance widths by character, -1 until measured
  bool goHover_ = false;
  bool trackingLeave_ = false;
  Picture pressed_ = Picture::None;
  bool placedThisRun_ = false;
  bool typing_ = false;  // inside eSearchChange, which copies the list itself
  // The main list's rebuild was held back for more typing; the copy waits for it.
  bool copyWaiting_ = false;
};

}  // namespace vantrel
