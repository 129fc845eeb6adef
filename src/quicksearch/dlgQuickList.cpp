#include "quicksearch/dlgQuickList.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "platform/ui/control_ids.h"
#include "inventory/tree_rules.h"
#include "platform/ui/dpi.h"
#include "platform/text_cut.h"
#include "platform/win32_handles.h"
#include "quicksearch/dlgQSearch.h"
#include "quicksearch/quick_search_art.h"
#include "quicksearch/quick_search_geometry.h"

namespace vantrel {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kDesignHeight = 170;
constexpr std::size_t kMostKeptIcons = 512;

int TextWidth(HDC dc, std::wstring_view text) {
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

TfrmQuickList::~TfrmQuickList() {
  if (controller_)
    controller_->RemoveListener(this);
}

void TfrmQuickList::Bind(ProgramController& controller, const TfrmQSearch& box) {
  if (controller_)
    controller_->RemoveListener(this);
  controller_ = &controller;
  box_ = &box;
  controller.AddListener(this);
}

bool TfrmQuickList::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmQuickList";
  args.caption = L"Quick List";
  args.style = WS_POPUP | WS_CLIPCHILDREN;
  // Topmost beside the topmost box it hangs from, so another window cannot come between them.
  args.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  args.x = 0;
  args.y = 0;
  args.width = kQuickListWidth;
  args.height = kDesignHeight;
  args.parent = owner;
  if (!CreateForm(args))
    return false;
  FormCreate();
  return true;
}

void TfrmQuickList::FormCreate() {
  measure_ = ::CreateCompatibleDC(nullptr);
  measureFont_ = ::SelectObject(measure_, QuickSearchFont(Dpi()));
  const int icon = ui::SmallIconSize(Dpi());
  icons_.Create(icon, icon, 16);
  tvWindows.Create(Hwnd(), ids::kTvQuickList,
                   WS_VISIBLE | WS_TABSTOP | TVS_FULLROWSELECT | TVS_SHOWSELALWAYS);
  ::SetWindowLongPtrW(tvWindows.Hwnd(), GWL_EXSTYLE, 0);  // no border
  ::SetWindowPos(tvWindows.Hwnd(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ::SetWindowLongPtrW(TreeView_GetToolTips(tvWindows.Hwnd()), GWLP_HWNDPARENT, 0);
  tvWindows.SetFont(QuickSearchFont(Dpi()));
  tvWindows.SetItemHeight(Scaled(kQuickListRowHeight));
  TreeView_SetBkColor(tvWindows.Hwnd(), kBlue);
  TreeView_SetTextColor(tvWindows.Hwnd(), kWhite);
  tvWindows.SetImageList(icons_.Get());
  tvWindows.onSelectionChanged = [this] { tvWindowsSelectionChanged(); };
  // The pick is made; typing goes on in the box, and Enter there acts on the row picked.
  tvWindows.onClick = [this] {
    if (box_ && box_->IsVisible())
      ::SetForegroundWindow(box_->Hwnd());
  };
  tvWindows.onExpanding = [this](HTREEITEM node) { return tvWindowsExpanding(node); };
  tvWindows.onDblClick = [] {};  // a double click neither opens a row nor runs a command
  tvWindows.onKeyDown = [this](unsigned key, ShiftState shift) {
    tvWindowsKeyDown(key, shift);
    // The controller's step moves this tree too; its own arrow handling would add another.
    const KeyAction action = FilterKeyAction(key, shift);
    return action == KeyAction::SelectPrevious || action == KeyAction::SelectNext;
  };
  Layout();
}

// The rounded corners come from the window's region, not from a see-through colour: a system
// colour as the key turns every pixel of that colour into a hole, and in High Contrast White
// the button face is the rows' white text.
void TfrmQuickList::ApplyShape() const {
  const RECT frame = WindowRect();
  const int corner = Scaled(10);
  // RoundRect leaves the right and bottom edge; the region's far edges are outside it.
  HRGN shape = ::CreateRoundRectRgn(0, 0, frame.right - frame.left + 1,
                                    frame.bottom - frame.top + 1, corner, corner);
  if (shape && !::SetWindowRgn(Hwnd(), shape, TRUE))
    ::DeleteObject(shape);  // the system owns it only once it took it
}

void TfrmQuickList::Layout() const {
  ApplyShape();
  const RECT client = ClientRect();
  const int margin = Scaled(kQuickListMargin);
  const int height = client.bottom - 2 * margin;
  tvWindows.SetBounds(margin, margin, client.right - 2 * margin, height > 0 ? height : 0);
  // A list cut to the screen scrolls; the selected row stays in sight.
  if (HTREEITEM selected = tvWindows.Selected())
    TreeView_EnsureVisible(tvWindows.Hwnd(), selected);
}

// The rows are the controller's; each node carries its window, and the texts too wide for the
// list are cut as the box's font measures them.
void TfrmQuickList::FillRows() {
  const WindowListModel& model = controller_->Model();
  const std::vector<WindowRow>& rows = model.Rows();
  const RECT tree = tvWindows.WindowRect();
  const int listWidth = tree.right - tree.left;
  const int widthOfA = TextWidth(measure_, L"A");
  const int slack = Scaled(kRowTextSlack);
  auto shortened = [&](std::wstring_view text) {
    return ShortenedRowText(text, RowWidth(text), listWidth, widthOfA, slack);
  };
  filling_ = true;
  tvWindows.SetRedraw(false);
  tvWindows.Clear();
  rowNodes_.clear();
  rowNodes_.reserve(rows.size());
  for (const WindowRow& row : rows) {
    rowNodes_.push_back(tvWindows.Add(nullptr, shortened(row.title), IconIndex(row.icon),
                                      static_cast<LPARAM>(row.handle)));
  }
  // The lines once every row is in: under Wine each insert looks its parent up among all the
  // tree's nodes from the first one on, so the rows are found early.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (const std::wstring& line : rows[i].lines)
      tvWindows.Add(rowNodes_[i], shortened(line), -1, static_cast<LPARAM>(rows[i].handle));
  }
  tvWindows.SetRedraw(true);
  ShowSelection();
  filling_ = false;
  wantedHeight_ = Scaled(QuickListHeight(model.NodeCount()));
  drawnGeneration_ = model.Generation();
}

// The class icons stay in the list from one fill to the next, each drawn into it once: an icon's
// handle shows the same picture for as long as it lives. The list starts afresh when it has grown
// large.
int TfrmQuickList::IconIndex(IconHandle icon) {
  if (iconIndexes_.size() >= kMostKeptIcons) {
    icons_.Clear();
    iconIndexes_.clear();
  }
  auto [known, added] = iconIndexes_.try_emplace(icon, -1);
  if (added) {
    known->second = icons_.AddIcon(reinterpret_cast<HICON>(icon));
    if (known->second < 0) {  // asked again at the next fill
      iconIndexes_.erase(known);
      return -1;
    }
  }
  return known->second;
}

// A keystroke tells the list twice of one rebuild (as a listener, then from the box); the
// rows are drawn once.
bool TfrmQuickList::RowsDrawn() const {
  return drawnGeneration_ == controller_->Model().Generation();
}

void TfrmQuickList::ShowRows() {
  if (!controller_)
    return;
  if (!RowsDrawn())
    FillRows();
  else
    ShowSelection();  // moved while the list was hidden
  PlaceNearSearchBox();
  if (!IsVisible())
    ::ShowWindow(Hwnd(), SW_SHOWNA);
}

void TfrmQuickList::ShowSelection() const {
  const auto index = controller_->Model().SelectedIndex();
  if (!index || *index >= rowNodes_.size()) {
    if (tvWindows.Selected())
      tvWindows.Select(nullptr);
    return;
  }
  if (tvWindows.Selected() != rowNodes_[*index])
    tvWindows.Select(rowNodes_[*index]);
}

void TfrmQuickList::tvWindowsSelectionChanged() const {
  if (filling_ || !controller_)
    return;
  const HTREEITEM node = tvWindows.Selected();
  if (!node)
    return;
  controller_->Select(static_cast<WindowHandle>(tvWindows.ItemData(node)));
}

// An open list follows every rebuild (the timer, Refresh, a command) and every selection.
void TfrmQuickList::RowsChanged() {
  if (!IsVisible() || RowsDrawn())
    return;
  FillRows();
  PlaceNearSearchBox();
}

void TfrmQuickList::SelectionChanged() {
  if (IsVisible())
    ShowSelection();
}

// The width of a text in the list's font. Measuring every row of a large list one call at a
// time is the costliest part of the fill, so the advance widths of the characters seen are
// kept and summed, as the text extent itself sums them; a text with characters outside the
// basic plane is measured whole.
int TfrmQuickList::RowWidth(std::wstring_view text) const {
  if (charWidths_.empty())
    charWidths_.assign(0x10000, -1);
  int width = 0;
  for (wchar_t c : text) {
    const auto unit = static_cast<unsigned>(c);
    if (unit >= 0xD800 && unit <= 0xDFFF)
      return TextWidth(measure_, text);
    int& advance = charWidths_[unit];
    if (advance < 0) {
      INT measured = 0;
      advance = ::GetCharWidth32W(measure_, unit, unit, &measured) ? measured : 0;
    }
    width += advance;
  }
  return width;
}

void TfrmQuickList::PlaceNearSearchBox() const {
  if (!box_)
    return;
  const RECT box = box_->WindowRect();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromRect(&box, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const int virtualLeft = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int virtualTop = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const Rect virtualScreen{virtualLeft, virtualTop,
                           virtualLeft + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                           virtualTop + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  const RECT self = WindowRect();
  const int wanted = wantedHeight_ > 0 ? wantedHeight_ : self.bottom - self.top;
  const QuickListPlace place = ::vantrel::PlaceNearSearchBox(
      Rect{box.left, box.top, box.right, box.bottom}, Size{self.right - self.left, wanted},
      Rect{work.left, work.top, work.right, work.bottom}, virtualScreen,
      Scaled(kQuickListRowHeight), Scaled(kQuickListMargin));
  // Most keystrokes leave the list where it is; moving a window costs a round trip or two.
  if (self.left == place.corner.x && self.top == place.corner.y &&
      self.bottom - self.top == place.height) {
    return;
  }
  ::SetWindowPos(Hwnd(), nullptr, place.corner.x, place.corner.y, self.right - self.left,
                 place.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmQuickList::FormShow() const {
  PlaceNearSearchBox();
}

void TfrmQuickList::FormPaint() const {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(Hwnd(), &paint);
  const RECT client = ClientRect();
  UniqueGdi<HBRUSH> blue(::CreateSolidBrush(kBlue));
  {
    SelectedObject brush(dc, blue.Get());
    SelectedObject pen(dc, ::GetStockObject(BLACK_PEN));
    ::RoundRect(dc, 0, 0, client.right, client.bottom, Scaled(10), Scaled(10));
  }
  ::EndPaint(Hwnd(), &paint);
}

LRESULT TfrmQuickList::tvWindowsCustomDrawItem(NMTVCUSTOMDRAW& draw) const {
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
    // Asked once for the whole paint rather than of every row.
    paintSelected_ = tvWindows.Selected();
    paintBack_ = tvWindows.BackColour();
    return CDRF_NOTIFYITEMDRAW;
  }
  if (draw.nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT) {
    DrawMarks(draw);
    return CDRF_DODEFAULT;
  }
  if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
    return CDRF_DODEFAULT;
  const bool selected = reinterpret_cast<HTREEITEM>(draw.nmcd.dwItemSpec) == paintSelected_;
  draw.clrText = kWhite;
  if (!selected)
    return MarksAfterRow(draw);  // in the list's own font: the tree need not measure it again
  // Without the focus the tree would paint the selection in the button-face colour, which can be
  // as white as the text (High Contrast White).
  draw.clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
  ::SelectObject(draw.nmcd.hdc, QuickSearchBoldFont(Dpi()));
  return CDRF_NEWFONT | MarksAfterRow(draw);
}

// A row whose letters matched is drawn by the tree as ever, then its text again over it, the
// matched letters underlined, in the colours the row was just given.
DWORD TfrmQuickList::MarksAfterRow(const NMTVCUSTOMDRAW& draw) const {
  const WindowRow* row = MarkedRow(draw);
  if (!row)
    return 0;
  rowColours_ = {draw.clrText, draw.clrTextBk};
  return CDRF_NOTIFYPOSTPAINT;
}

const WindowRow* TfrmQuickList::MarkedRow(const NMTVCUSTOMDRAW& draw) const {
  if (!controller_ || !draw.nmcd.dwItemSpec || draw.iLevel != 0)  // a row, not a detail line
    return nullptr;
  const WindowListModel& model = controller_->Model();
  const auto index = model.IndexOf(static_cast<WindowHandle>(draw.nmcd.lItemlParam));
  if (!index || model.Rows()[*index].marks.empty())
    return nullptr;
  return &model.Rows()[*index];
}

void TfrmQuickList::DrawMarks(const NMTVCUSTOMDRAW& draw) const {
  const auto item = reinterpret_cast<HTREEITEM>(draw.nmcd.dwItemSpec);
  const WindowRow* row = MarkedRow(draw);
  RECT label{};
  if (!row || !tvWindows.ItemRect(item, true, label))
    return;
  const std::wstring text = tvWindows.ItemText(item);
  // A cut title shows its first units and "..."; the marks on the letters cut off go with them.
  constexpr std::wstring_view kCut = L"...";
  const std::size_t kept =
      text == row->title ? text.size() : (text.ends_with(kCut) ? text.size() - kCut.size() : 0);
  const std::vector<TextSpan> marks = MarksWithin(row->marks, kept);
  if (marks.empty())
    return;
  const bool bold = item == paintSelected_;
  const HFONT plain = bold ? QuickSearchBoldFont(Dpi()) : QuickSearchFont(Dpi());
  const HFONT marked = QuickSearchMarkFont(Dpi(), bold);
  HDC dc = draw.nmcd.hdc;
  SelectedObject font(dc, plain);
  // Where each character ends, measured once. The text and its marks are drawn with these
  // advances: a renderer that spaces glyphs otherwise than it measures them (Wine's does) still
  // puts each mark on its letters.
  std::vector<int> ends(text.size());
  SIZE whole{};
  ::GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), INT_MAX, nullptr,
                          ends.data(), &whole);
  std::vector<int> advances(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    advances[i] = ends[i] - (i > 0 ? ends[i - 1] : 0);
  // The halves of a surrogate pair have no advances of their own to give.
  const bool oneUnitEach = std::none_of(text.begin(), text.end(), [](wchar_t unit) {
    return IsHighSurrogate(unit) || IsLowSurrogate(unit);
  });
  COLORREF back = rowColours_.back;
  if (back & 0xFF000000)  // CLR_DEFAULT or CLR_NONE: the tree's own background
    back = paintBack_;
  if (back & 0xFF000000)
    back = ::GetSysColor(COLOR_WINDOW);
  // The whole text on its background in one call, then the marked runs again over it in the
  // underlined face: the same glyphs at the same places, now with their line.
  const int x = label.left + (label.right - label.left - whole.cx) / 2;
  const int y = label.top + (label.bottom - label.top - whole.cy) / 2;
  const int* dx = oneUnitEach ? advances.data() : nullptr;
  const COLORREF oldText = ::SetTextColor(dc, rowColours_.text);
  const COLORREF oldBack = ::SetBkColor(dc, back);
  const int oldMode = ::SetBkMode(dc, OPAQUE);
  ::ExtTextOutW(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &label, text.data(),
                static_cast<UINT>(text.size()), dx);
  ::SetBkMode(dc, TRANSPARENT);
  {
    SelectedObject underlined(dc, marked);
    for (const TextSpan& mark : marks) {
      ::ExtTextOutW(dc, x + (mark.start > 0 ? ends[mark.start - 1] : 0), y, ETO_CLIPPED, &label,
                    text.data() + mark.start, static_cast<UINT>(mark.length),
                    dx ? dx + mark.start : nullptr);
    }
  }
  ::SetBkColor(dc, oldBack);
  ::SetTextColor(dc, oldText);
  ::SetBkMode(dc, oldMode);
}

bool TfrmQuickList::tvWindowsExpanding(HTREEITEM /*node*/) const {
  return false;
}

void TfrmQuickList::tvWindowsKeyDown(unsigned key, ShiftState shift) const {
  if (!controller_)
    return;
  switch (FilterKeyAction(key, shift)) {
    case KeyAction::SelectPrevious:
      return controller_->Step(-1);
    case KeyAction::SelectNext:
      return controller_->Step(1);
    case KeyAction::Show:
      return controller_->ShowSelected();
    case KeyAction::Hide:
      return controller_->HideSelected();
    case KeyAction::Close:
      return controller_->CloseSelected();
    case KeyAction::None:
      return;
  }
}

// The font, the measures and the pictures again for the new DPI; the list follows the box.
void TfrmQuickList::OnDpiChanged(int oldDpi, const RECT& suggested) {
  Form::OnDpiChanged(oldDpi, suggested);
  ::SelectObject(measure_, QuickSearchFont(Dpi()));
  charWidths_.clear();
  tvWindows.SetFont(QuickSearchFont(Dpi()));
  tvWindows.SetItemHeight(Scaled(kQuickListRowHeight));
  // The old list lives until the tree holds the new one.
  const ui::ImageList old = std::move(icons_);
  const int icon = ui::SmallIconSize(Dpi());
  icons_.Create(icon, icon, 16);
  iconIndexes_.clear();
  tvWindows.SetImageList(icons_.Get());
  Layout();
  drawnGeneration_.reset();  // its rows point into the old pictures, cut at the old widths
  if (controller_ && IsVisible())
    FillRows();
  PlaceNearSearchBox();
}

LRESULT TfrmQuickList::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      FormPaint();
      return 0;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      // Common controls hear of new system colours only from their parent.
      ::SendMessageW(tvWindows.Hwnd(), message, wParam, lParam);
      ApplyShape();
      ::InvalidateRect(Hwnd(), nullptr, TRUE);
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom == tvWindows.Hwnd() && header->code == NM_CUSTOMDRAW)
        return tvWindowsCustomDrawItem(*reinterpret_cast<NMTVCUSTOMDRAW*>(lParam));
      break;
    }
    case WM_WINDOWPOSCHANGED:
      if (reinterpret_cast<WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW)
        FormShow();
      break;
    case WM_DESTROY:
      if (measure_) {
        ::SelectObject(measure_, measureFont_);
        ::DeleteDC(measure_);
        measure_ = nullptr;
      }
      break;
    default:
      break;
  }
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

}  // namespace vantrel
