/*
 * Runs the topmost search box, a layered popup that paints its own caption and pictures around an
 * edit field. Typed text goes to the controller as the filter, and the list window is shown when
 * the rows are ready, either at once or later through RowsChanged. Bind supplies the controller
 * and the list, which the handlers test before use. Showing and hiding are noticed in
 * WM_WINDOWPOSCHANGED, which calls FormShow and FormHide, so the saved place and the list follow
 * whoever shows or hides the box.
 */
#include "quicksearch/dlgQSearch.h"

#include <windowsx.h>

#include <string>

#include "platform/ui/control_ids.h"
#include "inventory/tree_rules.h"
#include "quicksearch/dlgQuickList.h"
#include "quicksearch/quick_search_geometry.h"

namespace vantrel {
namespace {

// These measures are unscaled design units; painting and hit testing scale them by the window's
// DPI.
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

// The right and bottom edges lie outside: in kGoRect unscaled, x from 196 to 216 hits and 217 does
// not.
bool Inside(const RECT& r, POINT at) {
  return at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom;
}

Rect PrimaryWorkArea() {
  // Zeroed, so that a failed query gives an empty rectangle.
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return Rect{work.left, work.top, work.right, work.bottom};
}

}  // namespace

// The controller holds this object's address as a listener, so it must be withdrawn before the
// object goes. The controller has to be alive here, unless Unbind was called first.
TfrmQSearch::~TfrmQSearch() {
  if (controller_)
    controller_->RemoveListener(this);
}

// Binding again first leaves the former controller, so the box never listens to two. Only
// addresses are kept: both objects must outlive the binding.
void TfrmQSearch::Bind(ProgramController& controller, TfrmQuickList& list) {
  if (controller_)
    controller_->RemoveListener(this);
  controller_ = &controller;
  list_ = &list;
  controller.AddListener(this);
  list.Bind(controller, *this);
}

// Clears both pointers, which the handlers take as the sign to do nothing; a second call has no
// effect.
void TfrmQSearch::Unbind() {
  if (controller_)
    controller_->RemoveListener(this);
  controller_ = nullptr;
  list_ = nullptr;
}

bool TfrmQSearch::Create(HWND owner) {
  CreateArgs args;
  args.className = L"TfrmQSearch";
  args.caption = L"Search Window";
  args.style = WS_POPUP | WS_CLIPCHILDREN;
  // WS_EX_LAYERED is what lets FormCreate set a transparent colour.
  args.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED;
  // A provisional place; FormShow moves the box when it is shown.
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
  // A memory DC kept for the window's life, so that the caption can be measured outside painting.
  // The object it came with is kept in measureFont_ and selected back before the DC is deleted.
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

// Before the first show the window's own position says nothing about where the user left it, so
// the stored place is handed back unchanged.
Point TfrmQSearch::PlaceToSave() const {
  if (!placedThisRun_)
    return Point{SavedLeft, SavedTop};
  const RECT r = WindowRect();
  return Point{r.left, r.top};
}

// A visible box only comes to the front and keeps its text; a hidden one goes through FormShow,
// which empties it.
void TfrmQSearch::ShowOrFront() {
  if (!IsVisible())
    Show();
  ::SetForegroundWindow(Hwnd());
}

// Runs at every change from hidden to visible, whoever showed the box.
void TfrmQSearch::FormShow() {
  // Set first, because the SetWindowPos below sends a nested WM_WINDOWPOSCHANGED, and that notes a
  // new place only when this is set.
  placedThisRun_ = true;
  eSearch.SetText(L"");
  ::SetFocus(eSearch.Hwnd());
  const RECT self = WindowRect();
  // Two places come back: one to keep as the saved place and one to move to.
  const ShowPlace show = PlaceAtShow(
      Point{SavedLeft, SavedTop}, Size{self.right - self.left, self.bottom - self.top},
      PrimaryWorkArea(), Size{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)},
      Scaled(kSnapDistance));
  SavedLeft = show.saved.x;
  SavedTop = show.saved.y;
  ::SetWindowPos(Hwnd(), nullptr, show.place.x, show.place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs at every change from visible to hidden, whoever hid the box. The place the box was
// hidden at is where it comes back, also at the next start.
void TfrmQSearch::FormHide() {
  if (!controller_ || !list_)
    return;
  if (list_->IsVisible())
    list_->Hide();
  // A hidden window keeps its rectangle, so the place can still be read.
  const RECT r = WindowRect();
  controller_->NoteSearchBoxPlace(Point{r.left, r.top});
  controller_->QuickSearchHidden();
  SavedLeft = r.left;
  SavedTop = r.top;
}

// Empty text hides the list and is not passed on as a filter. Other text shows the matches at
// once, or leaves that to RowsChanged while a rebuild is waiting.
void TfrmQSearch::eSearchChange() {
  if (!controller_ || !list_)
    return;
  const std::wstring text = eSearch.Text();
  if (text.empty()) {
    // Otherwise a rebuild still waiting would count as wanted after the text was cleared.
    copyWaiting_ = false;
    if (list_->IsVisible())
      list_->Hide();
    return;
  }
  // The same text again rebuilds nothing: the list shows the last rebuild.
  controller_->SetFilterText(text);
  if (controller_->FilterRebuildWaiting()) {
    copyWaiting_ = true;
    return;
  }
  ShowMatches();
}

void TfrmQSearch::ShowMatches() {
  copyWaiting_ = false;
  // Asked before ShowRows changes the answer; a list that was already open leaves the focus alone.
  const bool wasVisible = list_->IsVisible();
  list_->ShowRows();
  // Showing the list activates it; the typing goes on in the box.
  if (!wasVisible)
    ::SetFocus(eSearch.Hwnd());
}

// Row changes that no typing is waiting for are ignored. The wait ends even if the box was hidden
// or emptied meanwhile, so a late result does not open the list.
void TfrmQSearch::RowsChanged() {
  if (!copyWaiting_)
    return;
  copyWaiting_ = false;
  if (IsVisible() && !eSearch.Text().empty())
    ShowMatches();
}

// Enter and Alt+Enter act on the selected row and hide the box; Up and Down move the selection
// of every view; Ctrl+W closes the selected window and the box stays, its list following.
void TfrmQSearch::eSearchKeyDown(unsigned key, ShiftState shift) {
  if (!controller_)
    return;
  switch (FilterKeyAction(key, shift)) {
    case KeyAction::Show:
    case KeyAction::Hide:
      // With nothing typed, the key neither acts on a row nor hides the box.
      if (eSearch.Text().empty())
        return;
      if (FilterKeyAction(key, shift) == KeyAction::Show)
        controller_->ShowSelected();
      else
        controller_->HideSelected();
      // Hidden after the row is acted on, since hiding leads to FormHide, which tells the
      // controller that the search is over.
      Hide();
      return;
    case KeyAction::SelectPrevious:
      return controller_->Step(-1);
    case KeyAction::SelectNext:
      return controller_->Step(1);
    case KeyAction::Close:
      return controller_->CloseSelected();
    case KeyAction::None:
      return;
  }
}

// Follows the same rule as the Show key: an empty box stays open, otherwise the row is acted on
// before the box hides.
void TfrmQSearch::imGoClick() {
  if (eSearch.Text().empty() || !controller_)
    return;
  controller_->ShowSelected();
  Hide();
}

// The window and its binding remain, so ShowOrFront can bring the box back.
void TfrmQSearch::Image2Click() {
  Hide();
}

// The mouse capture must be free for the system's move loop. SendMessageW returns only when the
// drag has ended; on the way OnWindowPosChanging snaps the moves.
void TfrmQSearch::FormMouseDown() {
  ::ReleaseCapture();
  ::SendMessageW(Hwnd(), WM_SYSCOMMAND, kDragMove, 0);
}

// Takes client pixels. The rectangles share design columns 214 to 216 but no rows (29 to 49
// against 4 to 22), so the order of the tests does not matter.
TfrmQSearch::Picture TfrmQSearch::PictureAt(POINT at) const {
  const ui::Scaler scaled(Dpi());
  if (Inside(ScaledRect(kGoRect, scaled), at))
    return Picture::Go;
  if (Inside(ScaledRect(kCloseRect, scaled), at))
    return Picture::Close;
  return Picture::None;
}

void TfrmQSearch::SetGoHover(bool hover) {
  // Mouse moves call this constantly; only a real change repaints, and then just the picture's
  // rectangle.
  if (hover == goHover_)
    return;
  goHover_ = hover;
  const RECT go = ScaledRect(kGoRect, ui::Scaler(Dpi()));
  ::InvalidateRect(Hwnd(), &go, FALSE);
}

void TfrmQSearch::OnMouseMove(POINT at) {
  SetGoHover(PictureAt(at) == Picture::Go);
  // A leave request is used up by one WM_MOUSELEAVE, which clears the flag so that the next move
  // asks again. A failed request leaves it false and is retried likewise.
  if (!trackingLeave_) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Hwnd(), 0};
    trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
  }
}

// Changes the position before the system applies it, so drags and moves made by the program both
// snap.
void TfrmQSearch::OnWindowPosChanging(WINDOWPOS& pos) const {
  if (pos.flags & SWP_NOMOVE)
    return;
  Size size{pos.cx, pos.cy};
  // Under SWP_NOSIZE the cx and cy fields are not meaningful, so the present size is used.
  if (pos.flags & SWP_NOSIZE) {
    const RECT self = WindowRect();
    size = Size{self.right - self.left, self.bottom - self.top};
  }
  const Point snapped =
      SnapToWorkArea(Point{pos.x, pos.y}, size, PrimaryWorkArea(), Scaled(kSnapDistance));
  pos.x = snapped.x;
  pos.y = snapped.y;
}

// Drawn at first need and then kept; a missing background marks the whole set as not drawn.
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
      // The inner block ends this selection before the DC is deleted.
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
  // Meaningful for the mouse messages only. The macros keep the sign, which a captured mouse left
  // of or above the box needs.
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_SHOWWINDOW:
      // Told before the box takes the activation, whoever shows it.
      if (wParam && controller_)
        controller_->NoteForeground();
      break;
    case WM_PAINT:
      FormPaint();
      return 0;
    // Reports the background as erased, since FormPaint covers it; erasing first would flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        ::SetFocus(eSearch.Hwnd());
        // Returned here because DefWindowProcW would give the focus to the box itself.
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGING:
      OnWindowPosChanging(*reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    // Goes on to DefWindowProcW, which sends WM_MOVE and WM_SIZE from this message.
    case WM_WINDOWPOSCHANGED: {
      const UINT flags = reinterpret_cast<WINDOWPOS*>(lParam)->flags;
      if (flags & SWP_SHOWWINDOW)
        FormShow();
      else if (flags & SWP_HIDEWINDOW)
        FormHide();
      if (!(flags & SWP_NOMOVE)) {
        // Once shown in this run, the box's own place is the one to keep.
        if (placedThisRun_ && controller_) {
          const RECT r = WindowRect();
          controller_->NoteSearchBoxPlace(Point{r.left, r.top});
        }
        // Placed from where the box now is, so the list ends against it after a drag.
        if (list_ && list_->IsVisible())
          list_->PlaceNearSearchBox();
      }
      break;
    }
    case WM_SETCURSOR:
      // The edit field's cursor messages pass through its parent too, so the window under the
      // cursor is compared.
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
        // Remembered with the mouse captured, so that the release arrives even outside the box.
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
      // Copied and cleared first, because ReleaseCapture sends WM_CAPTURECHANGED at once, which
      // resets pressed_. A click counts only when released over the picture it began on.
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
    // Capture lost to another window abandons the press.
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

// Pictures and the caption's font again for the new DPI; the list follows the box.
void TfrmQSearch::OnDpiChanged(int oldDpi, const RECT& suggested) {
  // Emptied before the base handler runs, so that the next paint draws the pictures for the new
  // DPI instead of reusing the old ones.
  art_ = QuickSearchArt{};
  ::SelectObject(measure_, QuickSearchFont(Dpi()));
  Form::OnDpiChanged(oldDpi, suggested);
  if (list_ && list_->IsVisible())
    list_->PlaceNearSearchBox();
}

// Needs the DC made in FormCreate. The offsets 22 and 8 must match those of the TextOutW call in
// FormPaint.
RECT TfrmQSearch::CaptionBounds() const {
  SIZE size{};
  ::GetTextExtentPoint32W(measure_, kCaption, static_cast<int>(std::size(kCaption) - 1), &size);
  return RECT{Scaled(22), Scaled(8), Scaled(22) + size.cx, Scaled(8) + size.cy};
}

// The same scaled rectangles as in PictureAt, in client pixels.
RECT TfrmQSearch::PictureBounds(bool go) const {
  return ScaledRect(go ? kGoRect : kCloseRect, ui::Scaler(Dpi()));
}

}  // namespace vantrel
