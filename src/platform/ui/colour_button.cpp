/*
 * Drops a popup of sixteen colours under an owner-drawn button and takes the choice back as the
 * button's colour. A click reaches DropDown, which calls Pick; Pick runs its own message loop
 * until a handler of the popup calls Finish, and DropDown then acts on the returned result. Pick
 * and Finish share result_ and done_, and done_ is false only while a choice is awaited. The popup
 * is created at the first Pick and afterwards only hidden and shown again.
 */
#include "platform/ui/colour_button.h"

#include <commdlg.h>

#include "platform/system_library.h"
#include "platform/ui/appearance.h"
#include "platform/win32_colour.h"

namespace vantrel::ui {
namespace {

// The sixteen basic colours, four rows of four.
constexpr COLORREF kPaletteColours[] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};
// comdlg32 brings the printing libraries with it: loaded when the colour dialog first opens,
// not at every start.
using ChooseColorFn = BOOL(WINAPI*)(LPCHOOSECOLORW);
// The static keeps whatever the first call found, null included, so the lookup runs once;
// ChooseOther checks for null.
ChooseColorFn ChooseColorEntry() {
  static const auto entry = SystemFunction<ChooseColorFn>(L"comdlg32.dll", "ChooseColorW");
  return entry;
}

constexpr int kColumns = 4;
constexpr int kRows = 4;
constexpr int kCell = 18;
constexpr int kGap = 3;
constexpr int kMargin = 4;
constexpr int kOtherHeight = 23;
// Unscaled: margins 8, cells 72 and three gaps 9 make 89.
constexpr int kPaletteWidth = 2 * kMargin + kColumns * kCell + (kColumns - 1) * kGap;
// Cells and their gaps take 81; with the margins, one more gap and the button's 23 the height is
// 115.
constexpr int kPaletteHeight =
    2 * kMargin + kRows * kCell + (kRows - 1) * kGap + kGap + kOtherHeight;
constexpr int kOtherId = 1;
constexpr int kArrowWidth = 12;

}  // namespace

// ColourPalette ---------------------------------------------------------------------------

bool ColourPalette::CreatePalette(HWND owner) {
  CreateArgs args;
  args.className = L"VantrelColourPalette";
  args.style = WS_POPUP | WS_BORDER;
  args.exStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
  args.x = args.y = 0;
  args.width = kPaletteWidth + 2;
  args.height = kPaletteHeight + 2;
  args.parent = owner;
  if (!CreateForm(args))
    return false;
  // The fourth gap is the one between the cells and the button: 4 + 72 + 12 = 88, and 88 + 23 + 4
  // gives the 115 of kPaletteHeight.
  const int top = kMargin + kRows * kCell + kRows * kGap;
  btnOther_.Create(Hwnd(), kOtherId, L"&Other...",
                   {kMargin, top, kPaletteWidth - 2 * kMargin, kOtherHeight});
  // Only the choice is recorded here; DropDown opens the colour dialog after Pick has hidden the
  // palette.
  btnOther_.onClick = [this] { Finish({Choice::kOther, 0}); };
  return true;
}

ColourPalette::Result ColourPalette::Pick(HWND owner, const RECT& anchor, ColourValue current) {
  if (!Hwnd() && !CreatePalette(owner))
    return {};
  current_ = current;
  result_ = {};
  // Must be false before the window is shown, since Finish ignores every result while it is true.
  done_ = false;

  const RECT frame = WindowRect();
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  ::GetMonitorInfoW(::MonitorFromRect(&anchor, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  int x = anchor.left;
  int y = anchor.bottom;
  // Flips above the anchor when there is no room below: with an anchor from 1000 to 1020, a height
  // of 117 and a work area ending at 1040, 1137 is too low and y becomes 883.
  if (y + height > work.bottom)
    y = anchor.top - height;
  if (x + width > work.right)
    x = work.right - width;
  ::SetWindowPos(Hwnd(), HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  ::SetFocus(btnOther_.Hwnd());

  MSG msg;
  // The null window in GetMessageW keeps the thread's other windows served while the palette
  // waits.
  while (!done_ && IsVisible()) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // This loop has taken WM_QUIT off the queue, so it is posted again with its exit code for the
    // loop outside to end as well.
    if (got <= 0) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Gives the popup its dialog keys; a message handled here is already dispatched and must not
    // be dispatched twice.
    if (::IsDialogMessageW(Hwnd(), &msg))
      continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  // Set before Hide, because hiding deactivates the popup and the WM_ACTIVATE that follows calls
  // Finish.
  done_ = true;
  Hide();
  return result_;
}

void ColourPalette::Finish(Result result) {
  // The first result stands: losing the activation after a click would otherwise replace the
  // chosen colour with no choice.
  if (done_)
    return;
  result_ = result;
  done_ = true;
}

// Painting and hit testing both use this, so they agree. Index 6 is column 2, row 1: left 4 + 2 *
// 21 = 46 and top 25, before scaling.
RECT ColourPalette::CellRect(int index) const {
  const int column = index % kColumns;
  const int row = index / kColumns;
  const int left = Scaled(kMargin + column * (kCell + kGap));
  const int top = Scaled(kMargin + row * (kCell + kGap));
  return RECT{left, top, left + Scaled(kCell), top + Scaled(kCell)};
}

void ColourPalette::Paint() const {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(Hwnd(), &paint);
  const COLORREF current = ToColorRef(current_);
  const ui::Appearance& look = ui::Appearance::Instance();
  const bool dark = DarkFor(Hwnd());
  for (int i = 0; i < kColumns * kRows; ++i) {
    RECT cell = CellRect(i);
    // The mark lies two pixels outside the cell, within the gap; a colour that is not among the
    // sixteen marks none.
    if (kPaletteColours[i] == current) {
      RECT mark = cell;
      ::InflateRect(&mark, 2, 2);
      ::FrameRect(dc, &mark, look.Brush(ColourRole::Accent));
    }
    if (dark) {
      ::FrameRect(dc, &cell, look.Brush(ColourRole::Border));
      ::InflateRect(&cell, -1, -1);
    } else {
      ::DrawEdge(dc, &cell, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    // This brush is made here and so deleted here, unlike those from look.Brush, which stay with
    // Appearance.
    HBRUSH fill = ::CreateSolidBrush(kPaletteColours[i]);
    ::FillRect(dc, &cell, fill);
    ::DeleteObject(fill);
  }
  ::EndPaint(Hwnd(), &paint);
}

LRESULT ColourPalette::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONUP: {
      const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      for (int i = 0; i < kColumns * kRows; ++i) {
        const RECT cell = CellRect(i);
        if (::PtInRect(&cell, at)) {
          Finish({Choice::kColour, static_cast<ColourValue>(kPaletteColours[i])});
          return 0;
        }
      }
      // A release on a margin or gap chooses nothing and leaves the palette open.
      return 0;
    }
    case WM_ACTIVATE:
      // A click anywhere else closes the palette without a choice.
      if (LOWORD(wParam) == WA_INACTIVE)
        Finish({});
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL)  // Escape, through the dialog keys
        Finish({});
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

// ColourButton ----------------------------------------------------------------------------

bool ColourButton::Create(HWND parent, int id, Bounds bounds, const wchar_t* name) {
  if (!CreateControl(WC_BUTTONW, name, WS_VISIBLE | BS_OWNERDRAW, 0, parent, id))
    return false;
  PlaceScaled(bounds);
  return true;
}

void ColourButton::SetColour(ColourValue colour) {
  colour_ = colour;
  ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

void ColourButton::Choose(ColourValue colour) {
  // The colour is stored first, so that onChange already reads the new one from Colour().
  SetColour(colour);
  if (onChange)
    onChange();
}

bool ColourButton::OnCommand(WORD code, WORD /*id*/) {
  if (code != BN_CLICKED)
    return false;
  DropDown();
  return true;
}

void ColourButton::DropDown() {
  if (!palette_)
    palette_ = std::make_unique<ColourPalette>();
  const RECT anchor = WindowRect();
  const ColourPalette::Result result =
      palette_->Pick(::GetAncestor(Hwnd(), GA_ROOT), anchor, colour_);
  switch (result.choice) {
    case ColourPalette::Choice::kColour:
      Choose(result.colour);
      break;
    case ColourPalette::Choice::kOther:
      ChooseOther();
      break;
    case ColourPalette::Choice::kNone:
      break;
  }
}

void ColourButton::ChooseOther() {
  // A zeroed array would appear as sixteen black boxes, so the boxes start white; the dialog
  // writes the user's own colours back into the same array, which keeps them for the next time.
  if (customColours_[0] == 0 && customColours_[15] == 0)
    customColours_.fill(RGB(255, 255, 255));
  CHOOSECOLORW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = ::GetAncestor(Hwnd(), GA_ROOT);
  dialog.rgbResult = ToColorRef(colour_);
  dialog.lpCustColors = customColours_.data();
  dialog.Flags = CC_RGBINIT | CC_ANYCOLOR;
  const ChooseColorFn chooseColor = ChooseColorEntry();
  // Cancel or a missing entry leaves the colour alone and onChange uncalled.
  if (chooseColor && chooseColor(&dialog))
    Choose(static_cast<ColourValue>(dialog.rgbResult & 0xFFFFFF));
}

bool ColourButton::OnDrawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT face = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const ui::Appearance& look = ui::Appearance::Instance();
  // Both branches leave face as the area inside the frame, DrawFrameControl through
  // DFCS_ADJUSTRECT.
  if (DarkFor(Hwnd())) {
    ::FillRect(dc, &face, look.Brush(pushed ? ColourRole::ButtonPressed : ColourRole::ButtonFace));
    ::FrameRect(dc, &face, look.Brush(ColourRole::Border));
    ::InflateRect(&face, -2, -2);
  } else {
    ::DrawFrameControl(dc, &face, DFC_BUTTON,
                       DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pushed ? DFCS_PUSHED : 0));
  }
  if (pushed)
    ::OffsetRect(&face, 1, 1);
  const HBRUSH ink = look.Brush(disabled ? ColourRole::GrayText : ColourRole::FaceText);

  const Scaler scaled(Form::DpiOf(Hwnd()));
  const int arrowWidth = scaled(kArrowWidth);
  RECT swatch{face.left + scaled(2), face.top + scaled(2), face.right - arrowWidth,
              face.bottom - scaled(2)};
  // The stored colour as it is, in either theme: the button shows what is kept.
  ::FrameRect(dc, &swatch, ink);
  ::InflateRect(&swatch, -1, -1);
  HBRUSH fill = ::CreateSolidBrush(ToColorRef(colour_));
  ::FillRect(dc, &swatch, fill);
  ::DeleteObject(fill);

  // The drop-down arrow: a small triangle pointing down.
  const int centreX = face.right - arrowWidth / 2 - 1;
  const int centreY = (face.top + face.bottom) / 2;
  const int rows = scaled(3);
  // Each row is one pixel high and two narrower than the one above: with three rows the widths are
  // 5, 3 and 1, all centred on centreX.
  for (int row = 0; row < rows; ++row) {
    RECT line{centreX - rows + 1 + row, centreY - 1 + row, centreX + rows - row, centreY + row};
    ::FillRect(dc, &line, ink);
  }
  return true;
}

}  // namespace vantrel::ui
