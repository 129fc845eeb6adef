// The quick list: the rounded blue panel above (or below) the quick search box that shows the
// matches, one row per window. It filters nothing: it is a second view of the controller's
// list, and a click on a row selects that window for every view.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "control/program_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/wnd.h"
#include "platform/win32_handles.h"

namespace vantrel {

class TfrmQSearch;

class TfrmQuickList final : public ui::Form, private ControllerListener {
 public:
  ~TfrmQuickList() override;
  bool Create(HWND owner);
  // The list shows the controller's rows from now on; the box is what it hangs from.
  void Bind(ProgramController& controller, const TfrmQSearch& box);

  // Puts the list against the search box: above it, or below without room there, and no
  // taller than the work area leaves on that side.
  void PlaceNearSearchBox() const;
  // Draws the rows and the selection anew, sizes the list for them and places it; then shows
  // it, without taking the activation, when it is hidden.
  void ShowRows();
  const ui::TreeView& Tree() const { return tvWindows; }
  HIMAGELIST Icons() const { return icons_.Get(); }

 private:
  // The list keeps its blue art in either theme.
  bool FollowsTheme() const override { return false; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void FormCreate();
  void FormShow() const;
  void FormPaint() const;
  LRESULT tvWindowsCustomDrawItem(NMTVCUSTOMDRAW& draw) const;
  DWORD MarksAfterRow(const NMTVCUSTOMDRAW& draw) const;
  const WindowRow* MarkedRow(const NMTVCUSTOMDRAW& draw) const;
  void DrawMarks(const NMTVCUSTOMDRAW& draw) const;
  bool tvWindowsExpanding(HTREEITEM node) const;
  void tvWindowsKeyDown(unsigned key, ShiftState shift) const;
  void tvWindowsSelectionChanged() const;
  void Layout() const;
  void ApplyShape() const;
  void OnDpiChanged(int oldDpi, const RECT& suggested) override;
  void FillRows();
  int IconIndex(IconHandle icon);
  bool RowsDrawn() const;
  void ShowSelection() const;
  int RowWidth(std::wstring_view text) const;
  void RowsChanged() override;
  void SelectionChanged() override;

  ProgramController* controller_ = nullptr;
  const TfrmQSearch* box_ = nullptr;
  ui::TreeView tvWindows;
  ui::ImageList icons_;
  std::unordered_map<IconHandle, int> iconIndexes_;  // the icons in icons_, by class icon
  std::vector<HTREEITEM> rowNodes_;
  std::optional<std::size_t> drawnGeneration_;  // the model's rebuild the tree shows
  bool filling_ = false;
  int wantedHeight_ = 0;
  HDC measure_ = nullptr;  // the list's font, for the widths of its rows
  HGDIOBJ measureFont_ = nullptr;
  mutable std::vector<int> charWidths_;  // advance widths by character, -1 until measured
  struct RowColours {
    COLORREF text = 0;
    COLORREF back = 0;
  };
  mutable RowColours rowColours_;              // of the row being drawn, for its marks
  mutable HTREEITEM paintSelected_ = nullptr;  // as the paint in progress began
  mutable COLORREF paintBack_ = CLR_NONE;
};

}  // namespace vantrel
