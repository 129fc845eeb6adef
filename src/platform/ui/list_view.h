// A list in report view: rows of texts under column headings, one row selected at a time.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/wnd.h"

namespace vantrel::ui {

class ListView : public Control {
 public:
  struct Column {
    std::wstring heading;
    // 96-DPI design numbers: the column is as wide as its widest text or heading, within these.
    int width = 0;
    int maxWidth = 0;
    bool alignRight = false;
    bool whole = false;  // never narrower than its widest text or heading
  };
  bool Create(HWND parent, int id, Bounds bounds, std::vector<Column> columns);
  // Replaces every row and fits the columns to them; no row is selected after it, and
  // onSelectionChanged is not told.
  void SetRows(const std::vector<std::vector<std::wstring>>& rows);
  int Count() const;
  // -1 when no row is selected.
  int SelectedIndex() const;
  // Selects the row and brings it into sight; -1 selects none.
  void Select(int index);
  bool ApplyDpi(int dpi) override;

  std::function<void()> onSelectionChanged;
  // A key pressed while the list has the focus; returning true consumes it.
  KeyDownHandler onKeyDown;

 private:
  bool OnNotify(NMHDR* header, LRESULT& result) override;
  void SizeColumns(int dpi) const;

  std::vector<Column> columns_;
  std::vector<std::vector<std::wstring>> rows_;  // for the tip that shows a row whole
  bool filling_ = false;
};

}  // namespace vantrel::ui
