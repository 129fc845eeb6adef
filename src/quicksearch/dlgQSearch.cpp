#include "quicksearch/dlgQSearch.h"

#include <windowsx.h>

#include <string>

#include "app/control_ids.h"
#include "app/dlgMain.h"
#include "app/forms.h"
#include "inventory/tree_rules.h"
#include "quicksearch/dlgQuickList.h"
#include "quicksearch/quick_search_geometry.h"

namespace vantrel {
namespace {

constexpr int kBoxWidth = 240;
constexpr int kBoxHeight = 65;
constexpr RECT kGoRect{196, 29, 196 + 21, 29 + 21};
constexpr RECT kCloseRect{214, 4, 214 + 19, 4 + 19};
constexpr wchar_t kCaption[] = L"Vantrel Quick Search";
// SC_MOVE with the caption hit-test code: the system's move loop, as if dragged by a title bar.
constexpr WPARAM kDragMove = 0xF012;

RECT ScaledRect(const RECT& design, const ui::Scaler& scaled) {
  return RECT{scaled(design.left), scaled(design.top), scaled(design.right), scaled(design.bottom)};
}

bool Inside(const RECT& r, POINT at) {
  return at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom;
}

Rect PrimaryWorkArea() {
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return Rect{work.left, work.top, work.right, work.bottom};
}

int TextWidth(HDC dc, std::wstring_view text) {
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

bool TfrmQSearch::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmQSearch";
  args.caption = L"Search Window";
  args.style = WS_POPUP | WS_CLIPCHILDREN;
  args.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED;
  args.x = 0;
  args.y = 0;
  args.width = kBoxWidth;
  args.height = kBoxHeight;
  args.parent = owner;
  args.background = nullptr;  // the background picture covers everything
  if (!CreateForm(args))
    return false;
  FormCreate();
  return true;
}

void TfrmQSearch::FormCreate() {
  ::SetLayeredWindowAttributes(Hwnd(), kFuchsia, 0, LWA_COLORKEY);
  measure_ = ::CreateCompatibleDC(nullptr);
  measureFont_ = ::SelectObject(measure_, QuickSearchFont(Dpi()));

  eSearch.Create(Hwnd(), ids::kESearch);
  eSearch.PlaceScaled({22, 29, 168, 21});
  eSearch.SetFont(QuickSearchFont(Dpi()));
  eSearch.onTextChanged = [this] { eSearchChange(); };
  eSearch.onKeyDown = [this](unsigned key, ShiftState shift) {
    eSearchKeyDown(key, shift);
    return false;
  };
}

Point TfrmQSearch::PlaceToSave() const {
  if (!placedThisRun_)
    return Point{SavedLeft, SavedTop};
  const RECT r = WindowRect();
  return Point{r.left, r.top};
}

void TfrmQSearch::ShowOrFront() {
  if (!IsVisible())
    Show();
  ::SetForegroundWindow(Hwnd());
}

// Runs at every change from hidden to visible, whoever showed the box.
void TfrmQSearch::FormShow() {
  placedThisRun_ = true;
  eSearch.SetText(L"");
  ::SetFocus(eSearch.Hwnd());
  const RECT self = WindowRect();
  const ShowPlace show = PlaceAtShow(
      Point{SavedLeft, SavedTop}, Size{self.right - self.left, self.bottom - self.top},
      PrimaryWorkArea(), Size{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)},
      Scaled(kSnapDistance));
  SavedLeft = show.saved.x;
  SavedTop = show.saved.y;
  ::SetWindowPos(Hwnd(), nullptr, show.place.x, show.place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs at every change from visible to hidden, whoever hid the box.
void TfrmQSearch::FormHide() {
  if (!frmMain || !frmQuickList)  // destroyed at exit, after the exit's own save
    return;
  if (frmQuickList->IsVisible())
    frmQuickList->Hide();
  frmMain->SaveSettings(SaveMoment::QuickSearchHide);
  const RECT r = WindowRect();
  SavedLeft = r.left;
  SavedTop = r.top;
}

void TfrmQSearch::eSearchChange() {
  const std::wstring text = eSearch.Text();
  if (text.empty()) {
    copyWaiting_ = false;
    if (frmQuickList->IsVisible())
      frmQuickList->Hide();
    return;
  }
  // Setting the same text again would rebuild the main tree for nothing.
  const ui::Edit& filter = frmMain->FilterBox();
  if (filter.Text() != text) {
    typing_ = true;
    filter.SetText(text);
    typing_ = false;
  }
  if (frmMain->FilterRebuildWaiting()) {
    copyWaiting_ = true;
    return;
  }
  ShowMatches();
}

void TfrmQSearch::ShowMatches() {
  copyWaiting_ = false;
  CopyMainList(true);
  if (!frmQuickList->IsVisible()) {
    ::ShowWindow(frmQuickList->Hwnd(), SW_SHOWNA);
    ::SetFocus(eSearch.Hwnd());
  }
}

void TfrmQSearch::MainListRebuilt() {
  if (typing_ || !frmQuickList)
    return;
  // The rebuild held back for a burst of typing shows what the last character would have.
  if (copyWaiting_) {
    if (IsVisible())
      ShowMatches();
    copyWaiting_ = false;
    return;
  }
  if (!frmQuickList->IsVisible())
    return;
  CopyMainList(false);
}

void TfrmQSearch::CopyMainList(bool selectFirst) const {
  FillQuickList(selectFirst);
  frmQuickList->SetListHeight(frmQuickList->Scaled(QuickListHeight(frmMain->WindowTree().Count())));
  frmQuickList->PlaceNearSearchBox();
}

// The rows carry their windows (item data) and pictures of their own.
void TfrmQSearch::FillQuickList(bool selectFirst) const {
  const ui::TreeView& main = frmMain->WindowTree();
  const ui::TreeView& list = frmQuickList->Tree();
  const RECT tree = list.WindowRect();
  const int listWidth = tree.right - tree.left;
  const int widthOfA = TextWidth(measure_, L"A");
  HIMAGELIST icons = ImageList_Duplicate(frmMain->WindowIcons());
  list.CopyFrom(main, icons, [&](std::wstring_view text) {
    return ShortenedRowText(text, RowWidth(text), listWidth, widthOfA, Scaled(kRowTextSlack));
  });
  frmQuickList->KeepIcons(icons);
  HTREEITEM row = nullptr;
  if (!selectFirst) {
    HTREEITEM selected = main.Selected();
    if (selected && main.Parent(selected))
      selected = main.Parent(selected);
    if (selected)
      row = list.RootWithData(main.ItemData(selected));
  }
  if (!row)
    row = list.Root();
  if (row)
    list.Select(row);
}

// The width of a text in the box's font. Measuring every row of a large list one call at a
// time is the costliest part of the copy, so the advance widths of the characters seen are
// kept and summed, as the text extent itself sums them; a text with characters outside the
// basic plane is measured whole.
int TfrmQSearch::RowWidth(std::wstring_view text) const {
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

void TfrmQSearch::eSearchKeyDown(unsigned key, ShiftState shift) {
  switch (key) {
    case vk::kReturn:
      if (eSearch.Text().empty())
        return;
      frmMain->eFilterKeyDown(eSearch.Hwnd(), key, shift);
      Hide();
      return;
    case vk::kUp:
    case vk::kDown: {
      unsigned mainKey = key;
      frmMain->eFilterKeyDown(eSearch.Hwnd(), mainKey, shift);
      const ui::TreeView& list = frmQuickList->Tree();
      if (HTREEITEM node = list.Selected()) {
        HTREEITEM target = key == vk::kUp ? list.PrevVisible(node) : list.NextVisible(node);
        if (target)
          list.Select(target);
      }
      return;
    }
    default:
      // Close Window: the box stays open, and its list follows the rebuilt tree.
      if (FilterKeyAction(key, shift) == KeyAction::Close)
        frmMain->eFilterKeyDown(eSearch.Hwnd(), key, shift);
      return;
  }
}

void TfrmQSearch::imGoClick() {
  if (eSearch.Text().empty())
    return;
  frmMain->btnToFrontClick();
  Hide();
}

void TfrmQSearch::Image2Click() {
  Hide();
}

void TfrmQSearch::FormMouseDown() {
  ::ReleaseCapture();
  ::SendMessageW(Hwnd(), WM_SYSCOMMAND, kDragMove, 0);
}

TfrmQSearch::Picture TfrmQSearch::PictureAt(POINT at) const {
  const ui::Scaler scaled(Dpi());
  if (Inside(ScaledRect(kGoRect, scaled), at))
    return Picture::Go;
  if (Inside(ScaledRect(kCloseRect, scaled), at))
    return Picture::Close;
  return Picture::None;
}

void TfrmQSearch::SetGoHover(bool hover) {
  if (hover == goHover_)
    return;
  goHover_ = hover;
  const RECT go = ScaledRect(kGoRect, ui::Scaler(Dpi()));
  ::InvalidateRect(Hwnd(), &go, FALSE);
}

void TfrmQSearch::OnMouseMove(POINT at) {
  SetGoHover(PictureAt(at) == Picture::Go);
  if (!trackingLeave_) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Hwnd(), 0};
    trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
  }
}

void TfrmQSearch::OnWindowPosChanging(WINDOWPOS& pos) const {
  if (pos.flags & SWP_NOMOVE)
    return;
  Size size{pos.cx, pos.cy};
  if (pos.flags & SWP_NOSIZE) {
    const RECT self = WindowRect();
    size = Size{self.right - self.left, self.bottom - self.top};
  }
  const Point snapped =
      SnapToWorkArea(Point{pos.x, pos.y}, size, PrimaryWorkArea(), Scaled(kSnapDistance));
  pos.x = snapped.x;
  pos.y = snapped.y;
}

const QuickSearchArt& TfrmQSearch::Art() const {
  if (!art_.background)
    art_ = DrawQuickSearchArt(Dpi());
  return art_;
}

void TfrmQSearch::FormPaint() {
  const QuickSearchArt& art = Art();
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(Hwnd(), &paint);
  if (HDC source = ::CreateCompatibleDC(dc)) {
    {
      SelectedObject picture(source, art.background.Get());
      ::BitBlt(dc, 0, 0, Scaled(kBoxWidth), Scaled(kBoxHeight), source, 0, 0, SRCCOPY);
    }
    ::DeleteDC(source);
  }
  {
    SelectedObject font(dc, QuickSearchFont(Dpi()));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::TextOutW(dc, Scaled(22), Scaled(8), kCaption, static_cast<int>(std::size(kCaption) - 1));
  }
  DrawKeyed(dc, goHover_ ? art.goHover.Get() : art.goNormal.Get(), Scaled(kGoRect.left),
            Scaled(kGoRect.top));
  DrawKeyed(dc, art.close.Get(), Scaled(kCloseRect.left), Scaled(kCloseRect.top));
  ::EndPaint(Hwnd(), &paint);
}

LRESULT TfrmQSearch::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT:
      FormPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        ::SetFocus(eSearch.Hwnd());
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGING:
      OnWindowPosChanging(*reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case WM_WINDOWPOSCHANGED: {
      const UINT flags = reinterpret_cast<WINDOWPOS*>(lParam)->flags;
      if (flags & SWP_SHOWWINDOW)
        FormShow();
      else if (flags & SWP_HIDEWINDOW)
        FormHide();
      // Placed from where the box now is, so the list ends against it after a drag.
      if (!(flags & SWP_NOMOVE) && frmQuickList && frmQuickList->IsVisible())
        frmQuickList->PlaceNearSearchBox();
      break;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == Hwnd()) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(Hwnd(), &cursor);
        if (PictureAt(cursor) != Picture::None) {
          ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
          return TRUE;
        }
      }
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(at);
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      SetGoHover(false);
      return 0;
    case WM_LBUTTONDOWN:
      if (PictureAt(at) != Picture::None) {
        pressed_ = PictureAt(at);
        ::SetCapture(Hwnd());
        return 0;
      }
      FormMouseDown();
      return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (PictureAt(at) == Picture::None)
        FormMouseDown();
      return 0;
    case WM_LBUTTONUP: {
      const Picture was = pressed_;
      pressed_ = Picture::None;
      if (was == Picture::None)
        return 0;
      ::ReleaseCapture();
      if (PictureAt(at) == was) {
        if (was == Picture::Go)
          imGoClick();
        else
          Image2Click();
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      pressed_ = Picture::None;
      return 0;
    case WM_DESTROY:
      if (measure_) {
        ::SelectObject(measure_, measureFont_);
        ::DeleteDC(measure_);
        measure_ = nullptr;
      }
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

// Pictures and the measuring font again for the new DPI; the list follows the box.
void TfrmQSearch::OnDpiChanged(int oldDpi, const RECT& suggested) {
  art_ = QuickSearchArt{};
  ::SelectObject(measure_, QuickSearchFont(Dpi()));
  charWidths_.clear();
  Form::OnDpiChanged(oldDpi, suggested);
  if (frmQuickList && frmQuickList->IsVisible())
    frmQuickList->PlaceNearSearchBox();
}

RECT TfrmQSearch::CaptionBounds() const {
  SIZE size{};
  ::GetTextExtentPoint32W(measure_, kCaption, static_cast<int>(std::size(kCaption) - 1), &size);
  return RECT{Scaled(22), Scaled(8), Scaled(22) + size.cx, Scaled(8) + size.cy};
}

RECT TfrmQSearch::PictureBounds(bool go) const {
  return ScaledRect(go ? kGoRect : kCloseRect, ui::Scaler(Dpi()));
}

}  // namespace vantrel
