#include "quicksearch/dlgQuickList.h"

#include "app/control_ids.h"
#include "app/dlgMain.h"
#include "app/forms.h"
#include "platform/win32_handles.h"
#include "quicksearch/dlgQSearch.h"
#include "quicksearch/quick_search_art.h"
#include "quicksearch/quick_search_geometry.h"

namespace vantrel {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kDesignHeight = 170;

}  // namespace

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
  tvWindows.onExpanding = [this](HTREEITEM node) { return tvWindowsExpanding(node); };
  tvWindows.onDblClick = [] {};  // a double click neither opens a row nor runs a command
  tvWindows.onKeyDown = [this](unsigned key, ShiftState shift) {
    tvWindowsKeyDown(key, shift);
    return false;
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

void TfrmQuickList::SetListHeight(int height) {
  wantedHeight_ = height;
}

void TfrmQuickList::KeepIcons(HIMAGELIST icons) {
  icons_.Reset(icons);
}

void TfrmQuickList::PlaceNearSearchBox() const {
  const RECT box = frmQSearch->WindowRect();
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
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
    return CDRF_NOTIFYITEMDRAW;
  if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
    return CDRF_DODEFAULT;
  const bool selected = reinterpret_cast<HTREEITEM>(draw.nmcd.dwItemSpec) == tvWindows.Selected();
  draw.clrText = kWhite;
  // Without the focus the tree would paint the selection in the button-face colour, which can be
  // as white as the text (High Contrast White).
  if (selected)
    draw.clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
  ::SelectObject(draw.nmcd.hdc, selected ? QuickSearchBoldFont(Dpi()) : QuickSearchFont(Dpi()));
  return CDRF_NEWFONT;
}

bool TfrmQuickList::tvWindowsExpanding(HTREEITEM /*node*/) const {
  return false;
}

void TfrmQuickList::tvWindowsKeyDown(unsigned key, ShiftState shift) const {
  frmMain->eFilterKeyDown(tvWindows.Hwnd(), key, shift);
}

void TfrmQuickList::OnDpiChanged(int oldDpi, const RECT& suggested) {
  Form::OnDpiChanged(oldDpi, suggested);
  tvWindows.SetItemHeight(Scaled(kQuickListRowHeight));
  Layout();
  if (frmQSearch)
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
    default:
      break;
  }
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

}  // namespace vantrel
