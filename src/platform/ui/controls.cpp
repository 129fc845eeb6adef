/*
 * Wraps the common controls in classes whose methods send the control's messages and whose
 * callbacks hand on its notifications. Notifications arrive through OnCommand and OnNotify, keys
 * of the edit and the tree through OnSubclassMessage; the return value tells whether the message
 * was taken, and without a callback it is mostly left alone. The tree keeps its own window
 * procedure from before the subclassing, and much of its work goes straight there through
 * CallTree. A refill of the tree belongs between SetRedraw(false) and SetRedraw(true), which share
 * the notes taken about its frame and scroll bars.
 */
#include "platform/ui/controls.h"

#include "platform/ui/appearance.h"
#include "platform/ui/dark_controls.h"

namespace vantrel::ui {
namespace {

// The tree sends NM_CLICK before it moves the selection; the click is handed on from here
// once the selection has followed the mouse.
constexpr UINT kDeferredClick = WM_APP + 0x101;

}  // namespace

ShiftState CurrentShiftState() {
  // The high bit says the key is down; the low bit is only its toggle state. GetKeyState answers
  // for the moment of the message being handled, which is what the key handlers need.
  return ShiftState{(::GetKeyState(VK_SHIFT) & 0x8000) != 0,
                    (::GetKeyState(VK_CONTROL) & 0x8000) != 0,
                    (::GetKeyState(VK_MENU) & 0x8000) != 0};
}

// Edit ------------------------------------------------------------------------------------

bool Edit::Create(HWND parent, int id, DWORD style) {
  if (!CreateControl(WC_EDITW, L"", style, WS_EX_CLIENTEDGE, parent, id))
    return false;
  Subclass();
  return true;
}

bool Edit::OnCommand(WORD code, WORD /*id*/) {
  if (code == EN_KILLFOCUS && onExit) {
    onExit();
    return true;
  }
  // In a single-line edit EN_CHANGE also comes when the program sets the text, so onTextChanged
  // hears of that as well as of typing.
  if (code != EN_CHANGE || !onTextChanged)
    return false;
  onTextChanged();
  return true;
}

bool Edit::OnSubclassMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, LRESULT& result) {
  switch (message) {
    case WM_GETDLGCODE:
      // Asks a dialog loop to hand Enter to the edit instead of pressing the default button; other
      // keys, Tab among them, keep the control's usual answer.
      if (wParam == VK_RETURN) {
        result = DLGC_WANTALLKEYS;
        return true;
      }
      return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A true from the callback means the key is used up, and the control never sees it.
      // WM_SYSKEYDOWN brings the keys pressed together with Alt.
      if (onKeyDown && onKeyDown(static_cast<unsigned>(wParam), CurrentShiftState())) {
        result = 0;
        return true;
      }
      return false;
    // TranslateMessage posts the character whether or not the key press was swallowed, so it has
    // to be stopped separately; Ctrl+Enter arrives as a line feed.
    case WM_CHAR:
      // A single-line edit only beeps at Enter; the key handler has already acted on it.
      if (wParam == L'\r' || wParam == L'\n') {
        result = 0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

// ImageList -------------------------------------------------------------------------------

ImageList::~ImageList() {
  if (list_)
    ::ImageList_Destroy(list_);
}

ImageList& ImageList::operator=(ImageList&& other) noexcept {
  // Without this test a self-move would destroy the list and then keep its dead handle.
  if (this != &other) {
    if (list_)
      ::ImageList_Destroy(list_);
    // The source is left null, so its destructor destroys nothing and the list keeps a single
    // owner.
    list_ = std::exchange(other.list_, nullptr);
  }
  return *this;
}

// Replaces the list held before, whose handle dies here: a control still using it must be given
// the new one. The value of initial is both the starting room and the step by which the list
// grows.
bool ImageList::Create(int width, int height, int initial) {
  if (list_)
    ::ImageList_Destroy(list_);
  list_ = ::ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, initial, initial);
  return list_ != nullptr;
}

// Only the pictures go; the handle stays valid for the controls that use it, and new pictures
// count from 0 again.
void ImageList::Clear() const {
  ::ImageList_RemoveAll(list_);
}

int ImageList::AddIcon(HICON icon) const {
  // Index -1 appends the icon. A null icon gives -1, which TreeView::Add turns into a row without
  // a picture.
  return icon ? ::ImageList_ReplaceIcon(list_, -1, icon) : -1;
}

// Pixels of the mask colour become transparent. The result is the index of the first picture
// added, or -1 on failure.
int ImageList::AddBitmap(HBITMAP bitmap, COLORREF mask) const {
  return ::ImageList_AddMasked(list_, bitmap, mask);
}

// TreeView --------------------------------------------------------------------------------

bool TreeView::Create(HWND parent, int id, DWORD style) {
  if (!CreateControl(WC_TREEVIEWW, L"", style, WS_EX_CLIENTEDGE, parent, id))
    return false;
  // Every refresh repaints the whole tree; drawn off screen first, it does not flash.
  TreeView_SetExtendedStyle(Hwnd(), TVS_EX_DOUBLEBUFFER, TVS_EX_DOUBLEBUFFER);
  // Must be read before Subclass puts another procedure in front, or CallTree would go through the
  // subclass again.
  treeProc_ = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(Hwnd(), GWLP_WNDPROC));
  Subclass();
  return true;
}

LRESULT TreeView::CallTree(UINT message, WPARAM wParam, LPARAM lParam) const {
  // The value read from the window may be a handle rather than a plain address, which only
  // CallWindowProcW can call.
  return ::CallWindowProcW(treeProc_, Hwnd(), message, wParam, lParam);
}

void TreeView::SetImageList(HIMAGELIST list) const {
  TreeView_SetImageList(Hwnd(), list, TVSIL_NORMAL);
}

void TreeView::SetItemHeight(int height) const {
  TreeView_SetItemHeight(Hwnd(), height);
}

void TreeView::SetIndent(int indent) const {
  TreeView_SetIndent(Hwnd(), indent);
}

// Both the tree's own flag (no measuring at every insert) and the window's (no painting): the
// tree measures its rows while it is still marked hidden, so that nothing, its scroll bars
// above all, is painted there and then; everything is painted once, at the next paint.
void TreeView::SetRedraw(bool on) const {
  // The calls come in pairs and do not nest: a second false would overwrite the notes taken by the
  // first.
  if (!on) {
    // A paint already waiting may include the frame, which the refill must not take back.
    framePending_ = ::GetUpdateRect(Hwnd(), nullptr, FALSE) != FALSE;
    barsBeforeRefill_ = CurrentScrollBars();
    CallTree(WM_SETREDRAW, FALSE, 0);
    ::DefWindowProcW(Hwnd(), WM_SETREDRAW, FALSE, 0);
    return;
  }
  CallTree(WM_SETREDRAW, TRUE, 0);
  ::DefWindowProcW(Hwnd(), WM_SETREDRAW, TRUE, 0);
  // Bars that appeared, vanished or changed in range, page or position need the frame painted
  // again, and so does a paint that was already waiting.
  if (framePending_ || CurrentScrollBars() != barsBeforeRefill_) {
    ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
    return;
  }
  // The style change of the redraw flag asks for the frame as well; with the scroll bars as
  // they were, only the rows are painted again (under Wine the themed bars are a third of a
  // paint).
  static constexpr RECT kNothing{};
  ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  ::RedrawWindow(Hwnd(), &kNothing, nullptr, RDW_VALIDATE | RDW_NOFRAME);
}

TreeView::ScrollBars TreeView::CurrentScrollBars() const {
  ScrollBars bars{};
  auto read = [this](int bar, int (&values)[4]) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // A bar that cannot be read leaves its four values at zero, so two such readings compare
    // equal.
    if (::GetScrollInfo(Hwnd(), bar, &info)) {
      values[0] = info.nMin;
      values[1] = info.nMax;
      values[2] = static_cast<int>(info.nPage);
      values[3] = info.nPos;
    }
  };
  read(SB_VERT, bars.vertical);
  read(SB_HORZ, bars.horizontal);
  // The style bits tell whether a bar is on screen, which its range alone does not.
  bars.shown = static_cast<DWORD>(::GetWindowLongPtrW(Hwnd(), GWL_STYLE)) &
               (WS_VSCROLL | WS_HSCROLL);
  return bars;
}

void TreeView::Clear() const {
  CallTree(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

HTREEITEM TreeView::Add(HTREEITEM parent, std::wstring_view text, int image, LPARAM data) const {
  // The view need not end in a null and the structure wants a writable pointer; the tree keeps its
  // own copy, so this one may go at return.
  std::wstring copy(text);
  TVINSERTSTRUCTW insert{};
  // A null parent means a top-level row; TVI_LAST keeps the rows in the order of the calls.
  insert.hParent = parent ? parent : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = copy.data();
  insert.item.lParam = data;
  // -1 would ask the parent for the picture at every paint; "none" is its own value.
  insert.item.iImage = image < 0 ? I_IMAGENONE : image;
  // The tree swaps to this picture for the selected row, so it is set to the same one.
  insert.item.iSelectedImage = insert.item.iImage;
  return reinterpret_cast<HTREEITEM>(
      CallTree(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The questions go straight to the tree too: a paint asks them of every row in sight.
HTREEITEM TreeView::NextItem(HTREEITEM item, WPARAM code) const {
  return reinterpret_cast<HTREEITEM>(
      CallTree(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}
HTREEITEM TreeView::Selected() const {
  return NextItem(nullptr, TVGN_CARET);
}
// The tree notifies of this change too, so onSelectionChanged also runs for a selection made by
// the program; null clears the selection.
void TreeView::Select(HTREEITEM item) const {
  TreeView_SelectItem(Hwnd(), item);
}
HTREEITEM TreeView::Root() const {
  return NextItem(nullptr, TVGN_ROOT);
}
HTREEITEM TreeView::Parent(HTREEITEM item) const {
  return NextItem(item, TVGN_PARENT);
}
HTREEITEM TreeView::FirstChild(HTREEITEM item) const {
  return NextItem(item, TVGN_CHILD);
}
HTREEITEM TreeView::NextSibling(HTREEITEM item) const {
  return NextItem(item, TVGN_NEXT);
}
HTREEITEM TreeView::PrevVisible(HTREEITEM item) const {
  return NextItem(item, TVGN_PREVIOUSVISIBLE);
}
HTREEITEM TreeView::NextVisible(HTREEITEM item) const {
  return NextItem(item, TVGN_NEXTVISIBLE);
}
int TreeView::Count() const {
  return static_cast<int>(CallTree(TVM_GETCOUNT, 0, 0));
}

bool TreeView::ItemRect(HTREEITEM item, bool textOnly, RECT& rect) const {
  // The tree reads the item from the rectangle it is given.
  *reinterpret_cast<HTREEITEM*>(&rect) = item;
  // False means the row is not showing, for instance under a collapsed parent; rect is then
  // meaningless, as the handle was written over its start.
  return CallTree(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&rect)) != 0;
}

COLORREF TreeView::BackColour() const {
  return static_cast<COLORREF>(CallTree(TVM_GETBKCOLOR, 0, 0));
}

LPARAM TreeView::ItemData(HTREEITEM item) const {
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  // A null item and a failed query both give 0, which cannot be told from a row whose data is 0.
  return item && CallTree(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)) ? tv.lParam : 0;
}

// Looks at the top level only, and the first match wins when several rows carry the same data.
HTREEITEM TreeView::RootWithData(LPARAM data) const {
  for (HTREEITEM node = Root(); node; node = NextSibling(node)) {
    if (ItemData(node) == data)
      return node;
  }
  return nullptr;
}

std::wstring TreeView::ItemText(HTREEITEM item) const {
  wchar_t buffer[1024] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = buffer;
  // Room for the ending null is included, so a text longer than 1023 characters comes back cut.
  tv.cchTextMax = static_cast<int>(std::size(buffer));
  if (!CallTree(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)))
    return {};
  return buffer;
}

void TreeView::CopyFrom(const TreeView& source, HIMAGELIST images,
                        const std::function<std::wstring(std::wstring_view)>& rowText) const {
  // The source must be another tree, since this one is emptied before anything is read. Rows
  // arrive collapsed, because their expansion is not copied.
  SetRedraw(false);
  Clear();
  // Picture indices are copied as bare numbers, so images must hold its pictures in the order of
  // the source's list.
  CallTree(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  CopyChildren(source, TVI_ROOT, TVI_ROOT, rowText);
  SetRedraw(true);
}

// Works depth first: a row is inserted before its children, which need the new handle as their
// parent. Each level puts a buffer of 1024 characters on the stack.
void TreeView::CopyChildren(const TreeView& source, HTREEITEM from, HTREEITEM to,
                            const std::function<std::wstring(std::wstring_view)>& rowText) const {
  wchar_t buffer[1024];
  // TVI_ROOT is no real row, so its first child is asked for with TVGN_ROOT instead of TVGN_CHILD.
  const WPARAM firstCode = from == TVI_ROOT ? TVGN_ROOT : TVGN_CHILD;
  auto next = [&source](WPARAM code, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(
        source.CallTree(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  };
  for (HTREEITEM node = next(firstCode, from); node; node = next(TVGN_NEXT, node)) {
    TVITEMW item{};
    item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    item.hItem = node;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(std::size(buffer));
    buffer[0] = L'\0';
    // A row that cannot be read is left out together with everything below it; its siblings still
    // follow.
    if (!source.CallTree(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
      continue;
    // The text is taken from item.pszText, not from buffer, because the tree may point it at a
    // string of its own.
    std::wstring text = rowText(item.pszText ? item.pszText : L"");
    TVINSERTSTRUCTW insert{};
    insert.hParent = to;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = text.data();
    insert.item.iImage = item.iImage;
    insert.item.iSelectedImage = item.iSelectedImage;
    insert.item.lParam = item.lParam;
    auto copy = reinterpret_cast<HTREEITEM>(
        CallTree(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (copy)
      CopyChildren(source, node, copy, rowText);
  }
}

bool TreeView::OnNotify(NMHDR* header, LRESULT& result) {
  switch (header->code) {
    // False lets the tree go on with the click and move the selection; the posted message is
    // handled in OnSubclassMessage after that.
    case NM_CLICK:
      if (!onClick)
        return false;
      ::PostMessageW(Hwnd(), kDeferredClick, 0, 0);
      return false;
    case NM_DBLCLK:
      if (!onDblClick)
        return false;
      onDblClick();
      result = TRUE;  // no expansion by the double click
      return true;
    case TVN_SELCHANGEDW:
      if (!onSelectionChanged)
        return false;
      onSelectionChanged();
      return true;
    case TVN_ITEMEXPANDINGW: {
      if (!onExpanding)
        return false;
      auto* view = reinterpret_cast<NMTREEVIEWW*>(header);
      // The tree reads TRUE as a refusal, so the callback's yes is turned round.
      result = onExpanding(view->itemNew.hItem) ? FALSE : TRUE;
      return true;
    }
    case NM_CUSTOMDRAW: {
      // A light tree without a callback skips custom drawing, which spares it a notification for
      // each row.
      const bool dark = DarkFor(Hwnd());
      if (!onCustomDrawItem && !dark)
        return false;
      auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
      // The rows are announced one by one only if this first stage asks for it.
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        result = CDRF_NOTIFYITEMDRAW;
      } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        // The dark colours go in first, so the callback sees them and has the last word on the
        // row.
        if (dark)
          DarkTreeItem(Hwnd(), *draw);
        if (onCustomDrawItem)
          onCustomDrawItem(reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec), *draw);
        result = CDRF_DODEFAULT;
      } else {
        result = CDRF_DODEFAULT;
      }
      return true;
    }
    default:
      return false;
  }
}

bool TreeView::OnSubclassMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, LRESULT& result) {
  switch (message) {
    case kDeferredClick:
      if (onClick)
        onClick();
      result = 0;
      return true;
    case WM_GETDLGCODE:
      if (wParam == VK_RETURN) {
        result = DLGC_WANTALLKEYS;
        return true;
      }
      return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (onKeyDown && onKeyDown(static_cast<unsigned>(wParam), CurrentShiftState())) {
        result = 0;
        return true;
      }
      return false;
    // Characters other than Enter go on to the tree, which uses them for its search by typed
    // letters.
    case WM_CHAR:
      if (wParam == L'\r') {  // no beep after the key handler took Enter
        result = 0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

// ComboBox --------------------------------------------------------------------------------

bool ComboBox::Create(HWND parent, int id, int width, int dropHeight) {
  if (!CreateControl(WC_COMBOBOXW, L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                     parent, id)) {
    return false;
  }
  // A drop-down's height includes its opened list, so dropHeight decides how many rows the list
  // can show.
  SetBounds(0, 0, width, dropHeight);
  return true;
}

// The temporary string supplies the ending null a view may lack, and it lives until SendMessageW
// has returned.
void ComboBox::AddItem(std::wstring_view text) const {
  ::SendMessageW(Hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
}

// Gives -1 when nothing is selected.
int ComboBox::SelectedIndex() const {
  return static_cast<int>(::SendMessageW(Hwnd(), CB_GETCURSEL, 0, 0));
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so onChange is not called for a choice made by the program.
void ComboBox::SetSelectedIndex(int index) const {
  ::SendMessageW(Hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool ComboBox::OnCommand(WORD code, WORD /*id*/) {
  if (code != CBN_SELCHANGE || !onChange)
    return false;
  onChange();
  return true;
}

// ListBox ---------------------------------------------------------------------------------

bool ListBox::Create(HWND parent, int id, DWORD style) {
  return CreateControl(WC_LISTBOXW, L"", style, 0, parent, id);
}

void ListBox::Clear() const {
  ::SendMessageW(Hwnd(), LB_RESETCONTENT, 0, 0);
}

void ListBox::AddItem(std::wstring_view text) const {
  ::SendMessageW(Hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
}

int ListBox::Count() const {
  return static_cast<int>(::SendMessageW(Hwnd(), LB_GETCOUNT, 0, 0));
}

std::wstring ListBox::ItemText(int index) const {
  LRESULT length = ::SendMessageW(Hwnd(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR)
    return {};
  // LB_GETTEXT also writes an ending null: a text of 3 characters needs room for 4 and is cut back
  // to 3 below.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  ::SendMessageW(Hwnd(), LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

bool ListBox::IsSelected(int index) const {
  // The comparison also turns LB_ERR, which is negative, into "not selected".
  return ::SendMessageW(Hwnd(), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

int ListBox::ItemHeight() const {
  return static_cast<int>(::SendMessageW(Hwnd(), LB_GETITEMHEIGHT, 0, 0));
}

// The index 0 matters only to lists with rows of varying height; otherwise the height holds for
// every row.
void ListBox::SetItemHeight(int height) const {
  ::SendMessageW(Hwnd(), LB_SETITEMHEIGHT, 0, MAKELPARAM(height, 0));
}

bool ListBox::MultiSelect() const {
  return (::GetWindowLongW(Hwnd(), GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
}

// StatusBar -------------------------------------------------------------------------------

bool StatusBar::Create(HWND parent, int id) {
  if (!CreateControl(STATUSCLASSNAMEW, L"", WS_VISIBLE | SBARS_SIZEGRIP, 0, parent, id)) {
    return false;
  }
  // A right edge of -1 stretches the only panel to the end of the bar.
  int parts[] = {-1};
  ::SendMessageW(Hwnd(), SB_SETPARTS, 1, reinterpret_cast<LPARAM>(parts));
  return true;
}

void StatusBar::SetPanelText(std::wstring_view text) const {
  ::SendMessageW(Hwnd(), SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(std::wstring(text).c_str()));
}

int StatusBar::Height() const {
  RECT r = WindowRect();
  return r.bottom - r.top;
}

// Toolbar ---------------------------------------------------------------------------------

bool Toolbar::Create(HWND parent, int id, DWORD style, HIMAGELIST images, bool captions) {
  // CCS_NORESIZE and CCS_NOPARENTALIGN keep the toolbar from placing itself along its parent, so
  // its bounds are the owner's to set.
  DWORD fullStyle = style | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                    CCS_NORESIZE | CCS_NOPARENTALIGN | WS_CLIPCHILDREN;
  // TBSTYLE_LIST puts the caption beside the picture instead of below it.
  if (captions)
    fullStyle |= TBSTYLE_LIST;
  if (!CreateControl(TOOLBARCLASSNAMEW, L"", fullStyle, 0, parent, id))
    return false;
  ::SendMessageW(Hwnd(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  ::SendMessageW(Hwnd(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  if (!captions)
    ::SendMessageW(Hwnd(), TB_SETMAXTEXTROWS, 0, 0);
  return true;
}

void Toolbar::AddButtons(const std::vector<ToolButton>& buttons) {
  // The copy comes first, because the captions are passed as pointers into it and HintFor reads it
  // later. A second call adds to the toolbar but replaces this list, so ClearButtons belongs
  // before it.
  buttons_ = buttons;
  std::vector<TBBUTTON> items;
  for (const ToolButton& b : buttons_) {
    TBBUTTON item{};
    // An id of 0 marks a separator, for which iBitmap is a width and not a picture.
    if (b.id == 0) {
      item.iBitmap = b.separatorWidth;
      item.fsStyle = BTNS_SEP;
    } else {
      item.iBitmap = b.image;
      item.idCommand = b.id;
      item.fsState = TBSTATE_ENABLED;
      item.fsStyle = BTNS_BUTTON | (b.caption.empty() ? 0 : BTNS_AUTOSIZE);
      item.iString = b.caption.empty() ? 0 : reinterpret_cast<INT_PTR>(b.caption.c_str());
    }
    items.push_back(item);
  }
  ::SendMessageW(Hwnd(), TB_ADDBUTTONSW, items.size(), reinterpret_cast<LPARAM>(items.data()));
}

void Toolbar::ClearButtons() {
  const auto count = static_cast<int>(::SendMessageW(Hwnd(), TB_BUTTONCOUNT, 0, 0));
  // Runs from the last to the first, since deleting a button moves those behind it down by one.
  for (int i = count - 1; i >= 0; --i)
    ::SendMessageW(Hwnd(), TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
  buttons_.clear();
}

void Toolbar::SetImageList(HIMAGELIST images) const {
  ::SendMessageW(Hwnd(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
}

void Toolbar::SetButtonSize(int width, int height) const {
  ::SendMessageW(Hwnd(), TB_SETBUTTONSIZE, 0, MAKELPARAM(width, height));
}

// Goes by command id, while ButtonRect goes by position, in which separators count too.
void Toolbar::SetImage(int commandId, int image) const {
  ::SendMessageW(Hwnd(), TB_CHANGEBITMAP, static_cast<WPARAM>(commandId), MAKELPARAM(image, 0));
}

RECT Toolbar::ButtonRect(int index) const {
  RECT r{};
  ::SendMessageW(Hwnd(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

int Toolbar::Height() const {
  DWORD size = static_cast<DWORD>(::SendMessageW(Hwnd(), TB_GETBUTTONSIZE, 0, 0));
  return HIWORD(size) + 4;
}

void Toolbar::AutoSize() const {
  ::SendMessageW(Hwnd(), TB_AUTOSIZE, 0, 0);
}

// The pointer leads into buttons_ and holds only until the next AddButtons or ClearButtons; an
// unknown id or an empty hint gives null.
const std::wstring* Toolbar::HintFor(int commandId) const {
  for (const ToolButton& b : buttons_) {
    if (b.id == commandId && !b.hint.empty())
      return &b.hint;
  }
  return nullptr;
}

bool Toolbar::OnCommand(WORD /*code*/, WORD id) {
  if (!onClick)
    return false;
  onClick(id);
  return true;
}

// Panel -----------------------------------------------------------------------------------

bool Panel::Create(HWND parent, int id) {
  CreateArgs args;
  args.className = L"VantrelPanel";
  // Without WS_VISIBLE and with no size yet, the panel stays unseen until its owner places and
  // shows it.
  args.style = WS_CHILD | WS_CLIPCHILDREN;
  args.x = args.y = args.width = args.height = 0;
  args.parent = parent;
  // For a child window the menu argument carries the control's id.
  args.menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
  return CreateForm(args);
}

}  // namespace vantrel::ui
