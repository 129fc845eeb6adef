// The quick search box: a small floating field whose text becomes the main window's filter,
// with the matches shown in the quick list hanging from it.
#pragma once

#include <string_view>
#include <vector>

#include "actions/window_geometry.h"
#include "control/program_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/wnd.h"
#include "quicksearch/quick_search_art.h"

namespace vantrel {

class TfrmQuickList;

class TfrmQSearch final : public ui::Form, private ControllerListener {
 public:
  ~TfrmQSearch() override;
  bool Create(HWND owner);
  // The box's text is the controller's filter from now on, and the list hangs from the box.
  void Bind(ProgramController& controller, TfrmQuickList& list);
  void Unbind();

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

  void eSearchChange();
  void eSearchKeyDown(unsigned key, ShiftState shift);
  void imGoClick();
  void Image2Click();

 private:
  enum class Picture { None, Go, Close };

  // The box keeps its blue art in either theme.
  bool FollowsTheme() const override { return false; }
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
  Picture PictureAt(POINT at) const;
  // The rebuild held back for a burst of typing shows what the last character would have.
  void RowsChanged() override;

  ProgramController* controller_ = nullptr;
  TfrmQuickList* list_ = nullptr;
  ui::Edit eSearch;
  mutable QuickSearchArt art_;
  HDC measure_ = nullptr;  // the box's font, for the caption's bounds
  HGDIOBJ measureFont_ = nullptr;
  bool goHover_ = false;
  bool trackingLeave_ = false;
  Picture pressed_ = Picture::None;
  bool placedThisRun_ = false;
  // The list's rebuild was held back for more typing; showing the matches waits for it.
  bool copyWaiting_ = false;
};

}  // namespace vantrel
