/*
 * Wraps the system's report-view list: SetRows puts texts in, and selection changes and keys come
 * out through callbacks. SizeColumns measures what the list holds, so it runs after the rows are
 * in and again when the DPI changes. rows_ keeps a copy of the texts for the row tip, and filling_
 * silences onSelectionChanged while rows are replaced.
 */
#include "platform/ui/list_view.h"

#include <algorithm>

#include "platform/text_cut.h"
#include "platform/ui/appearance.h"
#include "platform/ui/dark_controls.h"

namespace vantrel::ui {

constexpr int kWholeSpare = 6;

bool ListView::Create(HWND parent, int id, Bounds bounds, std::vector<Column> columns) {
  if (!CreateControl(WC_LISTVIEWW, L"",
                     WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                         LVS_NOSORTHEADER,
                     WS_EX_CLIENTEDGE, parent, id)) {
    return false;
  }
  // Texts cut short by their columns show whole in the row's tip.
  ListView_SetExtendedListViewStyle(Hwnd(),
                                    LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
  columns_ = std::move(columns);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    column.fmt = columns_[i].alignRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.pszText = columns_[i].heading.data();
    // The unscaled design width is only a start; SizeColumns sets the real one below.
    column.cx = columns_[i].width;
    ::SendMessageW(Hwnd(), LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  PlaceScaled(bounds);
  SizeColumns(Form::DpiOf(Hwnd()));
  return true;
}

// Each column as wide as its widest text or heading, within its bounds. When they do not fit
// side by side, the room above their least widths is shared out in proportion to what each
// asked for beyond it, so every column stays in sight (a text cut short ends in "...").
void ListView::SizeColumns(int dpi) const {
  std::vector<int> least;
  std::vector<int> wanted;
  int leastSum = 0;
  int extraSum = 0;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const int column = static_cast<int>(i);
    // The list does the measuring: it is told to fit the column, and the width it chose is read
    // back.
    ListView_SetColumnWidth(Hwnd(), column, LVSCW_AUTOSIZE_USEHEADER);
    const int fitted = ListView_GetColumnWidth(Hwnd(), column);
    // A little to spare: some lists measure a right-aligned heading a few pixels short.
    least.push_back(columns_[i].whole ? fitted + ScaleForDpi(kWholeSpare, dpi)
                                      : ScaleForDpi(columns_[i].width, dpi));
    const int most = ScaleForDpi(std::max(columns_[i].maxWidth, columns_[i].width), dpi);
    // std::clamp needs its upper bound no lower than its lower one, and a whole column's least
    // width can exceed its maxWidth.
    wanted.push_back(std::clamp(fitted, least.back(), std::max(most, least.back())));
    leastSum += least.back();
    extraSum += wanted.back() - least.back();
  }
  RECT client{};
  ::GetClientRect(Hwnd(), &client);
  // When even the least widths do not fit, room is 0 and the columns stay at those widths, wider
  // together than the list.
  const int room = std::max(0, static_cast<int>(client.right) - leastSum);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    int width = wanted[i];
    // With a client width of 300, least widths 100 and 80 and wanted 200 and 180, room is 120 and
    // extraSum 200, so the columns get 160 and 140. Division rounds down, so the sum cannot pass
    // the client width.
    if (leastSum + extraSum > client.right && extraSum > 0)
      width = least[i] + (wanted[i] - least[i]) * room / extraSum;
    ListView_SetColumnWidth(Hwnd(), static_cast<int>(i), width);
  }
}

bool ListView::ApplyDpi(int dpi) {
  Control::ApplyDpi(dpi);
  // Comes after the base call because it reads the client width.
  SizeColumns(dpi);
  return true;
}

void ListView::SetRows(const std::vector<std::vector<std::wstring>>& rows) {
  filling_ = true;
  rows_ = rows;
  ::SendMessageW(Hwnd(), WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(Hwnd());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The first cell inserts the row and later ones fill its subitems, so a row needs at least one
    // cell. Cells beyond the last column are dropped.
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
  SizeColumns(Form::DpiOf(Hwnd()));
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
    // Item -1 addresses all rows at once, clearing whichever is selected.
    ListView_SetItemState(Hwnd(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    return;
  }
  // filling_ is not set here, so a selection made by code reaches onSelectionChanged too.
  ListView_SetItemState(Hwnd(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(Hwnd(), index, FALSE);
}

bool ListView::OnNotify(NMHDR* header, LRESULT& result) {
  if (header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // The XOR picks out changes of the selected bit and skips those of focus alone. Moving between
    // rows changes both the row left and the row entered, so the callback can run twice.
    if (!filling_ && (change->uChanged & LVIF_STATE) &&
        ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) && onSelectionChanged) {
      onSelectionChanged();
    }
    result = 0;
    return true;
  }
  if (header->code == NM_CUSTOMDRAW && DarkFor(Hwnd())) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    // The list sends item stages only if the first stage asks for them. Outside dark mode the
    // message is left unhandled.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
      result = CDRF_NOTIFYITEMDRAW;
    } else {
      if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
        DarkListItem(Hwnd(), *draw);
      result = CDRF_DODEFAULT;
    }
    return true;
  }
  if (header->code == LVN_GETINFOTIPW) {
    auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(header);
    const auto row = static_cast<std::size_t>(tip->iItem);
    // An item of -1 becomes a huge unsigned number and fails the range test; a positive cchTextMax
    // keeps the subtraction below from wrapping.
    if (row < rows_.size() && tip->cchTextMax > 0) {
      std::wstring text;
      // The first cell stands without its heading: cells "a.txt" and "12" under Name and Size give
      // "a.txt", then "Size: 12" on the next line.
      for (std::size_t c = 0; c < rows_[row].size() && c < columns_.size(); ++c)
        text += (c ? L"\r\n" + columns_[c].heading + L": " : L"") + rows_[row][c];
      // The tip's buffer may hold part of the text only; it is cut between whole characters.
      const std::wstring_view cut = CutWhole(text, static_cast<std::size_t>(tip->cchTextMax) - 1);
      std::copy(cut.begin(), cut.end(), tip->pszText);
      tip->pszText[cut.size()] = L'\0';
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
