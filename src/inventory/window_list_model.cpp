/*
 * Holds the rows of the last collected list together with a handle index, a status text and a
 * selection. Rebuild replaces all of these in one go, and the lookups, detail lines and records
 * then work from what it stored. The selection is a position in the rows, so Rebuild has to carry
 * it over by window handle. Select and Step both end in SelectIndex, which checks the bounds and
 * reports whether anything changed.
 */
#include "inventory/window_list_model.h"

#include <utility>

#include "inventory/details_panel.h"

namespace vantrel {
namespace {

std::wstring ProgramOf(const std::vector<std::wstring>& lines) {
  for (const std::wstring& line : lines) {
    if (line.starts_with(kOwnerProcessPrefix))
      return line.substr(kOwnerProcessPrefix.size());
  }
  return {};
}

}  // namespace

void WindowListModel::Rebuild(const WindowList& list, bool keepSelection) {
  // Read before the rows are cleared, because the selection is only an index into them.
  const std::optional<WindowHandle> kept = Selected();
  const bool hadRows = !rows_.empty();
  ++generation_;
  rows_.clear();
  rows_.reserve(list.branches.size());
  indexes_.clear();
  for (const WindowBranch& branch : list.branches) {
    WindowRow row;
    row.handle = branch.handle;
    row.title = branch.title;
    row.icon = branch.icon;
    row.visible = branch.visible;
    row.lines = branch.lines;
    row.marks = branch.marks;
    row.program = ProgramOf(row.lines);
    // A branch always has its detail lines, so it always has a category.
    row.category = CategorizeNode(row.title, row.lines).value_or(BranchCategory::Visible);
    // A handle is listed once; were it twice, the first row answers for it.
    indexes_.try_emplace(row.handle, rows_.size());
    rows_.push_back(std::move(row));
  }
  status_ = StatusText(list);
  selected_.reset();
  // With window 500 selected in row 3 and now listed in row 1, the selection becomes 1; if 500 is
  // gone, IndexOf returns nothing and no row is selected.
  if (keepSelection && hadRows) {
    if (kept)
      selected_ = IndexOf(*kept);
  } else if (!rows_.empty()) {
    selected_ = 0;
  }
}

int WindowListModel::NodeCount() const {
  std::size_t count = 0;
  for (const WindowRow& row : rows_)
    count += 1 + row.lines.size();
  return static_cast<int>(count);
}

// The pointer goes into rows_, so it must not be held across a Rebuild.
const WindowRow* WindowListModel::SelectedRow() const {
  return selected_ ? &rows_[*selected_] : nullptr;
}

std::optional<WindowHandle> WindowListModel::Selected() const {
  if (!selected_)
    return std::nullopt;
  return rows_[*selected_].handle;
}

std::optional<std::size_t> WindowListModel::IndexOf(WindowHandle window) const {
  const auto found = indexes_.find(window);
  if (found == indexes_.end())
    return std::nullopt;
  return found->second;
}

bool WindowListModel::Select(WindowHandle window) {
  const auto index = IndexOf(window);
  return index && SelectIndex(*index);
}

bool WindowListModel::SelectIndex(std::size_t index) {
  // An empty selection equals no index, so a first pick of row 0 still counts as a change.
  if (index >= rows_.size() || selected_ == index)
    return false;
  selected_ = index;
  return true;
}

bool WindowListModel::ClearSelection() {
  if (!selected_)
    return false;
  selected_.reset();
  return true;
}

bool WindowListModel::Step(int direction) {
  if (!selected_ || direction == 0)
    return false;
  // Tested before subtracting, since the index is unsigned and 0 - 1 would wrap around.
  if (direction < 0)
    return *selected_ > 0 && SelectIndex(*selected_ - 1);
  // From the last row this passes the row count, which SelectIndex refuses.
  return SelectIndex(*selected_ + 1);
}

std::vector<std::wstring> WindowListModel::DetailsLines() const {
  const WindowRow* row = SelectedRow();
  if (!row)
    return {};
  return DetailsPanelLines(row->title, row->lines);
}

std::vector<WindowRecord> WindowListModel::Records(const WindowManager& windows) const {
  // Read once, so that the records share one monitor layout.
  const std::vector<MonitorArea> monitors = windows.Monitors();
  std::vector<WindowRecord> records;
  records.reserve(rows_.size());
  for (const WindowRow& row : rows_) {
    if (auto record = RecordOf(windows, monitors, row.handle, row.title, row.program, row.visible))
      records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace vantrel
