#include "platform/ui/list_view.h"

namespace vantrel::ui {

bool ListView::Create(HWND parent, int id, Bounds bounds, std::vector<Column> columns) {
  if (!CreateControl(WC_LISTVIEWW, L"",
                     WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                         LVS_NOSORTHEADER,
                     WS_EX_CLIENTEDGE, parent, id)) {
    return false;
  }
  ListView_SetExtendedListViewStyle(Hwnd(), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  columns_ = std::move(columns);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    column.fmt = columns_[i].alignRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.pszText = columns_[i].heading.data();
    column.cx = columns_[i].width;
    ::SendMessageW(Hwnd(), LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  PlaceScaled(bounds);
  SizeColumns(Form::DpiOf(Hwnd()));
  return true;
}

void ListView::SizeColumns(int dpi) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    ListView_SetColumnWidth(Hwnd(), static_cast<int>(i), ScaleForDpi(columns_[i].width, dpi));
}

bool ListView::ApplyDpi(int dpi) {
  Control::ApplyDpi(dpi);
  SizeColumns(dpi);
  return true;
}

void ListView::SetRows(const std::vector<std::vector<std::wstring>>& rows) {
  filling_ = true;
  ::SendMessageW(Hwnd(), WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(Hwnd());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size() && c < columns_.size(); ++c) {
      std::wstring text = rows[r][c];
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(r);
      item.iSubItem = static_cast<int>(c);
      item.pszText = text.data();
      ::SendMessageW(Hwnd(), c == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, c == 0 ? 0 : r,
                     reinterpret_cast<LPARAM>(&item));
    }
  }
  ::SendMessageW(Hwnd(), WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(Hwnd(), nullptr, TRUE);
  filling_ = false;
}

int ListView::Count() const {
  return ListView_GetItemCount(Hwnd());
}

int ListView::SelectedIndex() const {
  return ListView_GetNextItem(Hwnd(), -1, LVNI_SELECTED);
}

void ListView::Select(int index) {
  if (index < 0) {
    ListView_SetItemState(Hwnd(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    return;
  }
  ListView_SetItemState(Hwnd(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(Hwnd(), index, FALSE);
}

bool ListView::OnNotify(NMHDR* header, LRESULT& result) {
  if (header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (!filling_ && (change->uChanged & LVIF_STATE) &&
        ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) && onSelectionChanged) {
      onSelectionChanged();
    }
    result = 0;
    return true;
  }
  if (header->code == LVN_KEYDOWN && onKeyDown) {
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(header);
    onKeyDown(key->wVKey, CurrentShiftState());
    result = 0;
    return true;
  }
  return false;
}

}  // namespace vantrel::ui
