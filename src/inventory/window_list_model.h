// The window list as the program holds it between rebuilds: the rows of the last rebuild, each
// with its texts and category worked out once, and the selection, held as a window. Every view
// (the main tree, the details panel, the quick list, the status bar, the saved list) draws from
// it; none reads another view's texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "inventory/tree_rules.h"
#include "inventory/window_list.h"
#include "inventory/window_records.h"
#include "platform/window_manager.h"

namespace vantrel {

struct WindowRow {
  WindowHandle handle = 0;
  std::wstring title;
  IconHandle icon = 0;
  bool visible = false;
  BranchCategory category = BranchCategory::Visible;
  std::wstring program;             // the owner program as the "Owner Process: " line names it
  std::vector<std::wstring> lines;  // the four detail lines, in tree order
  std::vector<TextSpan> marks;      // the title's letters that matched, where they are marked
};

class WindowListModel {
 public:
  // Replaces the rows. Without keepSelection the first row is selected (none in an empty list).
  // With it, the selection stays on its window while that is listed, and is never moved to
  // another window: when the window has gone, or nothing was selected, no row is selected. Only
  // a list that had no rows, and so nothing to keep, starts at its first row.
  void Rebuild(const WindowList& list, bool keepSelection);

  const std::vector<WindowRow>& Rows() const { return rows_; }
  // Changes at every rebuild: a view that drew the rows of this one need not draw them again.
  std::size_t Generation() const { return generation_; }
  // Every node a tree shows for the rows: each row and its detail lines.
  int NodeCount() const;
  std::optional<std::size_t> SelectedIndex() const { return selected_; }
  const WindowRow* SelectedRow() const;
  std::optional<WindowHandle> Selected() const;
  std::optional<std::size_t> IndexOf(WindowHandle window) const;

  // Each answers whether the selection changed.
  bool Select(WindowHandle window);
  bool SelectIndex(std::size_t index);
  // No row selected, until the next rebuild or Select.
  bool ClearSelection();
  // One row up (negative) or down; the first and the last row stay where they are.
  bool Step(int direction);

  // The details panel's lines for the selected window; empty without a selection.
  std::vector<std::wstring> DetailsLines() const;
  // "Summary / Visible / Invisible: S / V / I" of the last rebuild.
  std::wstring Status() const { return status_; }

  // The rows as records for leaving the program, their places read now; a window gone since
  // the rebuild is left out.
  std::vector<WindowRecord> Records(const WindowManager& windows) const;

 private:
  std::vector<WindowRow> rows_;
  std::unordered_map<WindowHandle, std::size_t> indexes_;  // asked at every paint of a row
  std::optional<std::size_t> selected_;
  std::size_t generation_ = 0;
  std::wstring status_ = L"";
};

}  // namespace vantrel
