/*
 * Gives the common controls of a form a dark look and takes it away again. ApplyFormTheme walks
 * the child windows; MakeDark sorts each by window class, sets its colours and system theme and
 * hangs a subclass on it, and MakeLight undoes that. The subclass picks a painter by the control's
 * kind and paints again after messages that alter its look, while DarkFormMessage answers for the
 * parent: colour requests, the background, tool bar buttons and the menu bar. One map from window
 * to heap record is the shared state; a record lives from MakeDark to MakeLight or the window's
 * end, and the subclass holds a pointer to it.
 */
#include "platform/ui/dark_controls.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/ui/appearance.h"
#include "platform/ui/wnd.h"
#include "platform/win32_handles.h"
#include "platform/win32_system_theme.h"

namespace vantrel::ui {
namespace {

// The subclass that gives a control its dark look.
constexpr UINT_PTR kDarkSubclass = 0xDA2C;

// Each known class is drawn in its own way; the rest only take their colours from the parent.
enum class Kind {
  Other,
  Static,
  PushButton,
  CheckBox,
  RadioButton,
  GroupBox,
  // Has no painter: its WM_PAINT passes through the subclass untouched, so the drawing stays with
  // the owner.
  OwnerDrawButton,
  Edit,
  ListBox,
  ComboBox,
  Tree,
  ListView,
  Toolbar,
  StatusBar,
  Tab,
  UpDown,
  HotKey,
  ScrollBar,
};

// What the subclass keeps for one control.
struct DarkControl {
  // Set once by MakeDark and not written again. A push button that becomes the default one keeps
  // its kind, so PaintPushButton reads the button type afresh from the window style.
  Kind kind = Kind::Other;
  // Raised by the first WM_MOUSEMOVE and lowered by WM_MOUSELEAVE; between the two, further moves
  // ask for no new leave message.
  bool hot = false;  // the mouse is over it
  // A list view's own colours, given back in light.
  COLORREF listBack = CLR_NONE;
  COLORREF listText = CLR_NONE;
  COLORREF listTextBack = CLR_NONE;
};

// The controls in the dark look, with what their subclass keeps.
std::unordered_map<HWND, DarkControl*>& DarkControls() {
  // The map owns the records through plain pointers. Whoever erases an entry must also delete its
  // record and take the subclass off, as MakeLight and the WM_NCDESTROY case do.
  static std::unordered_map<HWND, DarkControl*> controls;
  return controls;
}

// The menu bar is drawn here once Windows has asked for it (WM_UAHDRAWMENU); only then is its
// bottom line painted over too.
bool menuBarDrawnHere = false;

Appearance& Look() {
  return Appearance::Instance();
}

std::wstring ClassOf(HWND hwnd) {
  // Starts zeroed, so a failed call yields an empty name, which matches no known class. A name of
  // more than 63 characters is cut.
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  return name;
}

bool IsClass(HWND hwnd, const wchar_t* name) {
  // Window class names do not depend on case, so "Static" and "STATIC" have to compare equal.
  return ::lstrcmpiW(ClassOf(hwnd).c_str(), name) == 0;
}

// The classes other than buttons, by their window class.
constexpr struct {
  const wchar_t* name;
  Kind kind;
} kClassKinds[] = {
    {WC_STATICW, Kind::Static},         {WC_EDITW, Kind::Edit},
    {WC_LISTBOXW, Kind::ListBox},       {WC_COMBOBOXW, Kind::ComboBox},
    {WC_TREEVIEWW, Kind::Tree},         {WC_LISTVIEWW, Kind::ListView},
    {TOOLBARCLASSNAMEW, Kind::Toolbar}, {STATUSCLASSNAMEW, Kind::StatusBar},
    {WC_TABCONTROLW, Kind::Tab},        {UPDOWN_CLASSW, Kind::UpDown},
    {HOTKEY_CLASSW, Kind::HotKey},      {WC_SCROLLBARW, Kind::ScrollBar},
};

// A button is drawn by its style.
Kind ButtonKind(LONG style) {
  // Button types are numbers in the low bits, not flags, so the masked value is compared whole.
  // BS_AUTOCHECKBOX is 3, for example, and a test of single bits would also find BS_DEFPUSHBUTTON,
  // which is 1.
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return Kind::PushButton;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return Kind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return Kind::RadioButton;
    case BS_GROUPBOX:
      return Kind::GroupBox;
    case BS_OWNERDRAW:
      return Kind::OwnerDrawButton;
    // Types such as split buttons and command links end here, and MakeDark then leaves them as the
    // system draws them.
    default:
      return Kind::Other;
  }
}

// Buttons are taken first because one window class covers several kinds, told apart by style. The
// other classes must match a table entry in full, so a control registered under a name of its own
// counts as Other.
Kind KindOf(HWND hwnd) {
  const std::wstring name = ClassOf(hwnd);
  if (::lstrcmpiW(name.c_str(), WC_BUTTONW) == 0)
    return ButtonKind(::GetWindowLongW(hwnd, GWL_STYLE));
  for (const auto& known : kClassKinds) {
    if (::lstrcmpiW(name.c_str(), known.name) == 0)
      return known.kind;
  }
  return Kind::Other;
}

int Scale(HWND hwnd, int design) {
  return ScaleForDpi(design, Form::DpiOf(hwnd));
}

std::wstring TextOf(HWND hwnd) {
  const int length = ::GetWindowTextLengthW(hwnd);
  // The extra character is for the terminating null that GetWindowTextW writes. The announced
  // length may exceed what is really copied, so the string is cut to the copied count afterwards,
  // and to nothing when the call fails.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

// Whether the keyboard cues (focus rectangles, underlined access keys) are to be hidden.
struct Cues {
  bool hideFocus;
  bool hideAccel;
};
// WM_QUERYUISTATE reports what is hidden, so a set bit means that the cue is not to be drawn. The
// answer may change while the control lives, which is why the painters ask at each paint and
// WM_UPDATEUISTATE counts as a change of look.
Cues CuesOf(HWND hwnd) {
  const auto state = static_cast<UINT>(::SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0));
  return {(state & UISF_HIDEFOCUS) != 0, (state & UISF_HIDEACCEL) != 0};
}

// The brush is borrowed from Appearance and not deleted here. As with FillRect itself, the right
// column and bottom row of the rectangle are left out: {10, 0, 11, 5} fills a single column.
void Fill(HDC dc, const RECT& rect, ColourRole role) {
  ::FillRect(dc, &rect, Look().Brush(role));
}

void Frame(HDC dc, const RECT& rect, ColourRole role) {
  ::FrameRect(dc, &rect, Look().Brush(role));
}

HGDIOBJ FontOf(HWND hwnd) {
  // WM_GETFONT answers null when the control was given no font, and the stock font then stands in
  // for it. Neither font belongs to the caller, so neither is to be deleted.
  if (const auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)))
    return font;
  return ::GetStockObject(DEFAULT_GUI_FONT);
}

// Text in the control's own font, in the role's colour, over what is there.
class TextPen {
 public:
  // The old background mode and text colour are kept as they are replaced, and the destructor puts
  // them back. The object must therefore go out of scope before its device context is released,
  // which the painters ensure by keeping it local.
  TextPen(HWND hwnd, HDC dc, ColourRole role)
      : dc_(dc),
        font_(dc, FontOf(hwnd)),
        mode_(::SetBkMode(dc, TRANSPARENT)),
        colour_(::SetTextColor(dc, Look().Colour(role))) {}
  ~TextPen() {
    ::SetTextColor(dc_, colour_);
    ::SetBkMode(dc_, mode_);
  }
  TextPen(const TextPen&) = delete;
  TextPen& operator=(const TextPen&) = delete;

  // The rectangle is taken by value, so the caller's copy stays as it was whatever DrawTextW does
  // with it.
  void Draw(const std::wstring& text, RECT rect, UINT format) const {
    ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &rect, format);
  }
  // DT_CALCRECT makes DrawTextW compute the extent without drawing. Starting from an empty
  // rectangle at the origin, right and bottom come back as the width and height of the text.
  RECT Measure(const std::wstring& text, UINT format) const {
    RECT rect{0, 0, 0, 0};
    ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT);
    return rect;
  }

 private:
  HDC dc_;
  SelectedObject font_;
  int mode_;
  COLORREF colour_;
};

// A filled shape with an outline, each in a role's colour.
void Shape(HDC dc, const RECT& r, ColourRole fill, ColourRole outline, bool round, int corner) {
  // Declared ahead of the selections, so it is destroyed after them: a pen must not be deleted
  // while it is still selected into a device context.
  const ThemeObject pen(::CreatePen(PS_SOLID, 1, Look().Colour(outline)));
  SelectedObject selectedPen(dc, pen.Get());
  // An ellipse ignores the corner size. For the other shape a corner of 0 gives a plain rectangle,
  // which the up-down halves and the tool bar buttons rely on.
  SelectedObject selectedBrush(dc, Look().Brush(fill));
  if (round)
    ::Ellipse(dc, r.left, r.top, r.right, r.bottom);
  else
    ::RoundRect(dc, r.left, r.top, r.right, r.bottom, corner, corner);
}

void Triangle(HDC dc, POINT a, POINT b, POINT c, ColourRole role) {
  // The outline takes the same role as the inside, since Polygon would otherwise edge the triangle
  // with whatever pen the device context holds.
  const ThemeObject pen(::CreatePen(PS_SOLID, 1, Look().Colour(role)));
  SelectedObject selectedPen(dc, pen.Get());
  SelectedObject selectedBrush(dc, Look().Brush(role));
  const POINT points[] = {a, b, c};
  ::Polygon(dc, points, 3);
}

// A small arrow pointing down (or up) centred in the rectangle.
void Arrow(HWND hwnd, HDC dc, const RECT& r, bool up, ColourRole role) {
  // Half the arrow's base, kept to 2 pixels or more so that it stays visible. With a half of 3 the
  // downward arrow runs from cx - 3 to cx + 3 at cy - 1 and has its tip at cy + 2; the upward one
  // mirrors this.
  const int half = std::max(2, Scale(hwnd, 3));
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  if (up)
    Triangle(dc, {cx - half, cy + half / 2}, {cx + half, cy + half / 2}, {cx, cy - half / 2 - 1},
             role);
  else
    Triangle(dc, {cx - half, cy - half / 2}, {cx + half, cy - half / 2}, {cx, cy + half / 2 + 1},
             role);
}

// --- Buttons --------------------------------------------------------------------------------

void PaintPushButton(HWND hwnd, HDC dc, const DarkControl& self) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // Needed under the rounded shape: the subclass answers WM_ERASEBKGND without painting for this
  // kind, so the corners outside the curve would otherwise keep old pixels.
  Fill(dc, client, ColourRole::Face);
  const auto state = static_cast<UINT>(::SendMessageW(hwnd, BM_GETSTATE, 0, 0));
  const bool enabled = ::IsWindowEnabled(hwnd);
  const bool pushed = (state & BST_PUSHED) != 0;
  const bool isDefault = (::GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  // The first match wins: a disabled button shows neither press nor hover, and a pressed one stays
  // pressed in colour though the mouse is also over it.
  const ColourRole face = !enabled   ? ColourRole::Face
                          : pushed   ? ColourRole::ButtonPressed
                          : self.hot ? ColourRole::ButtonHot
                                     : ColourRole::ButtonFace;
  Shape(dc, client, face, isDefault && enabled ? ColourRole::Accent : ColourRole::Border, false,
        Scale(hwnd, 4));
  const Cues cues = CuesOf(hwnd);
  const TextPen pen(hwnd, dc, enabled ? ColourRole::FaceText : ColourRole::GrayText);
  pen.Draw(TextOf(hwnd), client,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE | (cues.hideAccel ? DT_HIDEPREFIX : 0));
  if (::GetFocus() == hwnd && !cues.hideFocus) {
    // DrawFocusRect inverts pixels, so a second call on the same place would wipe the rectangle
    // out. It works here because each paint starts from a freshly filled face.
    RECT focus = client;
    ::InflateRect(&focus, -Scale(hwnd, 3), -Scale(hwnd, 3));
    ::DrawFocusRect(dc, &focus);
  }
}

void PaintCheck(HWND hwnd, HDC dc, bool radio) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  Fill(dc, client, ColourRole::Face);
  const bool enabled = ::IsWindowEnabled(hwnd);
  const auto check = ::SendMessageW(hwnd, BM_GETCHECK, 0, 0);
  const bool pushed = (::SendMessageW(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  const int size = Scale(hwnd, 13);
  // Centres the box in the height: a client 17 pixels high with a box of 13 gives a top of 2, so
  // the box covers rows 2 to 14.
  const int top = (client.bottom - size) / 2;
  const RECT box{0, top, size, top + size};
  // The third, undetermined state counts as on as well, so its box gets the filled look and only
  // the mark inside differs.
  const bool on = check != BST_UNCHECKED;
  const ColourRole fill = on ? (enabled ? ColourRole::Accent : ColourRole::GrayText)
                             : (pushed ? ColourRole::ButtonPressed : ColourRole::Window);
  Shape(dc, box, fill,
        enabled ? (on ? ColourRole::Accent : ColourRole::Border) : ColourRole::GrayText, radio,
        Scale(hwnd, 3));
  // Tested before the check states so that a radio button gets a dot and not a tick. A box of 13
  // shrunk by 4 on each side leaves a dot of 5.
  if (on && radio) {
    RECT dot = box;
    ::InflateRect(&dot, -Scale(hwnd, 4), -Scale(hwnd, 4));
    Shape(dc, dot, ColourRole::AccentText, ColourRole::AccentText, true, 0);
  } else if (check == BST_CHECKED) {
    const ThemeObject pen(
        ::CreatePen(PS_SOLID, std::max(1, Scale(hwnd, 2)), Look().Colour(ColourRole::AccentText)));
    SelectedObject selected(dc, pen.Get());
    // The three corners of the tick, left arm first. Unscaled and with a top of 2, the line goes
    // from (3, 8) down to (5, 11) and up to (10, 5).
    const POINT mark[] = {{box.left + Scale(hwnd, 3), top + Scale(hwnd, 6)},
                          {box.left + Scale(hwnd, 5), top + Scale(hwnd, 9)},
                          {box.left + Scale(hwnd, 10), top + Scale(hwnd, 3)}};
    ::Polyline(dc, mark, 3);
  } else if (check == BST_INDETERMINATE) {
    // A flat bar across the middle of the box: unscaled it runs from 3 to 10 and is 2 pixels high.
    RECT bar{box.left + Scale(hwnd, 3), top + Scale(hwnd, 6), box.right - Scale(hwnd, 3),
             top + Scale(hwnd, 8)};
    Fill(dc, bar, ColourRole::AccentText);
  }
  const Cues cues = CuesOf(hwnd);
  const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | (cues.hideAccel ? DT_HIDEPREFIX : 0);
  const TextPen pen(hwnd, dc, enabled ? ColourRole::FaceText : ColourRole::GrayText);
  const std::wstring text = TextOf(hwnd);
  RECT label{size + Scale(hwnd, 4), client.top, client.right, client.bottom};
  pen.Draw(text, label, format);
  // The rectangle hugs the caption, so a control without text gets none. The text is measured with
  // the format it was drawn with and centred the same way; a caption 40 wide starting at 17 gets a
  // rectangle from 16 to 58, held inside the client area.
  if (::GetFocus() == hwnd && !cues.hideFocus && !text.empty()) {
    const RECT extent = pen.Measure(text, format);
    const int height = extent.bottom - extent.top;
    RECT focus{label.left - 1, (client.bottom - height) / 2 - 1,
               std::min<LONG>(label.left + (extent.right - extent.left) + 1, client.right),
               (client.bottom + height) / 2 + 1};
    ::DrawFocusRect(dc, &focus);
  }
}

// The frame and the caption; the inside stays the page's, as the group box never paints it.
void PaintGroupBox(HWND hwnd, HDC dc) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const std::wstring caption = TextOf(hwnd);
  const TextPen pen(hwnd, dc,
                    ::IsWindowEnabled(hwnd) ? ColourRole::FaceText : ColourRole::GrayText);
  // An empty caption is measured as one letter, so that the frame of a group box without a title
  // starts at the same height as that of its neighbours with one.
  const RECT extent = pen.Measure(caption.empty() ? L"M" : caption, DT_SINGLELINE);
  const int textHeight = extent.bottom - extent.top;
  RECT frame = client;
  // The top line runs through the middle of the caption: a text height of 16 puts it 8 pixels
  // down.
  frame.top += textHeight / 2;
  Frame(dc, frame, ColourRole::Border);
  if (caption.empty())
    return;
  const int left = Scale(hwnd, 8);
  RECT label{left, 0, std::min<LONG>(left + (extent.right - extent.left), client.right),
             textHeight};
  // Breaks the frame line behind the caption; the text is drawn with a transparent background, and
  // the line would otherwise run through it.
  Fill(dc, label, ColourRole::Face);
  pen.Draw(caption, label, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

// --- Lists and fields -----------------------------------------------------------------------

// Over the sunken edge of a field or list: a flat frame and the page colour inside it.
void PaintClientEdge(HWND hwnd) {
  if (!(::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
    return;
  RECT window{};
  ::GetWindowRect(hwnd, &window);
  // A window device context has its origin at the window's own corner, not the screen's, so only
  // the size is taken from the screen rectangle.
  RECT outer{0, 0, window.right - window.left, window.bottom - window.top};
  HDC dc = ::GetWindowDC(hwnd);
  if (!dc)
    return;
  Frame(dc, outer, ColourRole::Border);
  ::InflateRect(&outer, -1, -1);
  // The second pixel of the edge takes the colour of the client area, so the two-pixel sunken
  // border looks like a single flat line.
  Frame(dc, outer, ::IsWindowEnabled(hwnd) ? ColourRole::Window : ColourRole::Face);
  ::ReleaseDC(hwnd, dc);
}

void PaintComboBox(HWND hwnd, HDC dc, const DarkControl& self) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const bool enabled = ::IsWindowEnabled(hwnd);
  const bool dropped = ::SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
  const bool focused = ::GetFocus() == hwnd;
  Fill(dc, client, ColourRole::Face);
  Shape(dc, client,
        !enabled ? ColourRole::Face
                 : (self.hot || dropped ? ColourRole::ButtonHot : ColourRole::ButtonFace),
        focused ? ColourRole::Accent : ColourRole::Border, false, Scale(hwnd, 4));
  const int arrowWidth = Scale(hwnd, 17);
  RECT arrow{client.right - arrowWidth, client.top, client.right, client.bottom};
  Arrow(hwnd, dc, arrow, false, enabled ? ColourRole::FaceText : ColourRole::GrayText);
  const auto selected = ::SendMessageW(hwnd, CB_GETCURSEL, 0, 0);
  // With nothing chosen the field stays blank; the box and its arrow are already drawn by now.
  if (selected == CB_ERR)
    return;
  const auto length = ::SendMessageW(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
  if (length == CB_ERR)
    return;
  // CB_GETLBTEXT is told no buffer size and writes the whole text with its null, so the buffer has
  // to be sized from CB_GETLBTEXTLEN beforehand.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  ::SendMessageW(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                 reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  RECT label{client.left + Scale(hwnd, 4), client.top + Scale(hwnd, 3), arrow.left,
             client.bottom - Scale(hwnd, 3)};
  // The selection bar shows in the closed, focused box only. While the list is down the choice is
  // marked there.
  const bool marked = focused && !dropped;
  if (marked)
    Fill(dc, label, ColourRole::Selection);
  const TextPen pen(hwnd, dc,
                    !enabled ? ColourRole::GrayText
                             : (marked ? ColourRole::SelectionText : ColourRole::FaceText));
  RECT inner = label;
  inner.left += Scale(hwnd, 2);
  pen.Draw(text, inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The combination of a hotkey control as it words it: "Ctrl + Shift + W".
std::wstring HotKeyWords(HWND hwnd) {
  // The virtual key sits in the low byte and the modifier flags in the high one. Ctrl + Shift + W
  // arrives as 0x0357: key 0x57, with control (2) and shift (1) adding up to 3.
  const auto value = static_cast<WORD>(::SendMessageW(hwnd, HKM_GETHOTKEY, 0, 0));
  const UINT key = LOBYTE(value);
  const UINT modifiers = HIBYTE(value);
  const auto name = [](UINT virtualKey, bool extended) {
    // GetKeyNameTextW expects the layout of a key message's lParam: the scan code from bit 16 and
    // the extended flag in bit 24. Scan code 0x11 becomes 0x110000. The flag tells keys such as
    // Delete from their twins on the numeric pad.
    LONG code = static_cast<LONG>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    if (extended)
      code |= 1 << 24;
    wchar_t text[64] = {};
    ::GetKeyNameTextW(code, text, static_cast<int>(std::size(text)));
    return std::wstring(text);
  };
  std::wstring words;
  // The order of this table is the order of the words, whatever the values of the flags.
  const std::pair<UINT, UINT> parts[] = {
      {HOTKEYF_CONTROL, VK_CONTROL}, {HOTKEYF_SHIFT, VK_SHIFT}, {HOTKEYF_ALT, VK_MENU}};
  for (const auto& [flag, virtualKey] : parts) {
    if (modifiers & flag)
      words += name(virtualKey, false) + L" + ";
  }
  // With modifiers but no key the words end in the separator, as in "Ctrl + ".
  if (key)
    words += name(key, (modifiers & HOTKEYF_EXT) != 0);
  return words;
}

// The hotkey control draws its text in the system's colours whatever its parent answers: it is
// drawn light into memory, and its shades turned round onto the dark page.
void PaintHotKey(HWND hwnd, HDC target) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const int width = client.right;
  const int height = client.bottom;
  if (width <= 0 || height <= 0)
    return;
  void* bits = nullptr;
  // At 32 bits a pixel the rows carry no padding, so the whole picture can be walked as one run of
  // width * height values. The pixels belong to the bitmap and must not be touched once it is
  // gone.
  const ThemeObject bitmap(NewTopDownBitmap(width, height, 32, &bits));
  if (!bitmap.Get() || !bits)
    return;
  HDC memory = ::CreateCompatibleDC(target);
  {
    // The enclosing block ends this selection before DeleteDC runs. The bitmap was declared
    // outside and goes last, when nothing holds it any more.
    SelectedObject selected(memory, bitmap.Get());
    ::FillRect(memory, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    auto* pixel = static_cast<std::uint32_t*>(bits);
    // Any pixel that is not pure white counts as drawn, the top byte being ignored. GDI may hold
    // its calls back in a batch, so it is flushed first; otherwise the bits could still look blank
    // after the control has drawn.
    const auto drawn = [&] {
      ::GdiFlush();
      return std::any_of(pixel, pixel + width * height,
                         [](std::uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
    };
    // Drawn as it draws itself when asked to print; a control that only paints for WM_PAINT
    // may take the memory in that message instead; failing both, the combination is written
    // here as the control words it.
    ::DefSubclassProc(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    if (!drawn())
      ::DefSubclassProc(hwnd, WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
    if (!drawn()) {
      const int mode = ::SetBkMode(memory, TRANSPARENT);
      SelectedObject font(memory, FontOf(hwnd));
      RECT text = client;
      text.left += Scale(hwnd, 2);
      const std::wstring words = HotKeyWords(hwnd);
      ::DrawTextW(memory, words.c_str(), static_cast<int>(words.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      ::SetBkMode(memory, mode);
      ::GdiFlush();
    }
    const bool enabled = ::IsWindowEnabled(hwnd);
    const COLORREF page = Look().Colour(enabled ? ColourRole::Window : ColourRole::Face);
    const COLORREF ink = Look().Colour(enabled ? ColourRole::WindowText : ColourRole::GrayText);
    for (int i = 0; i < width * height; ++i) {
      const std::uint32_t p = pixel[i];  // 0x00RRGGBB
      // Brightness with the usual weights for red, green and blue, which add up to 1. White paper
      // gives 1 and black text 0, and the coloured fringes of smoothed text become plain shades in
      // between.
      const double light =
          (0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF)) / 255.0;
      const double amount = 1.0 - light;
      const auto mix = [amount](int from, int to) {
        // Goes from the page colour at amount 0 to the ink colour at 1, and the 0.5 rounds to the
        // nearest value. A grey of 128 gives an amount of about 0.498, so a channel with page 30
        // and ink 230 becomes 130. The result stays between the two ends and so fits a byte.
        return static_cast<std::uint32_t>(from + (to - from) * amount + 0.5);
      };
      // A COLORREF keeps red in its low byte while the bitmap keeps blue there, so the channels
      // are packed one by one instead of being copied as a whole.
      pixel[i] = (mix(GetRValue(page), GetRValue(ink)) << 16) |
                 (mix(GetGValue(page), GetGValue(ink)) << 8) | mix(GetBValue(page), GetBValue(ink));
    }
    ::BitBlt(target, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  }
  ::DeleteDC(memory);
}

// --- Bars -----------------------------------------------------------------------------------

void PaintStatusBar(HWND hwnd, HDC dc) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  Fill(dc, client, ColourRole::Face);
  const int parts = static_cast<int>(::SendMessageW(hwnd, SB_GETPARTS, 0, 0));
  const TextPen pen(hwnd, dc, ColourRole::FaceText);
  // One pass is made even when no parts are reported.
  for (int part = 0; part < std::max(parts, 1); ++part) {
    RECT area{};
    ::SendMessageW(hwnd, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&area));
    // The low word of the answer is the length and the high word the way the part is drawn, so the
    // high word has to be dropped. SB_GETTEXTW takes no buffer size, and the string must hold the
    // length plus a null.
    const auto length =
        LOWORD(::SendMessageW(hwnd, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(hwnd, SB_GETTEXTW, static_cast<WPARAM>(part),
                   reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    area.left += Scale(hwnd, 4);
    pen.Draw(text, area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  // A maximised window cannot be dragged larger by its corner, so the grip is left out. The state
  // is asked of the top-level window, as the bar itself is only a child.
  const HWND top = ::GetAncestor(hwnd, GA_ROOT);
  if (!(::GetWindowLongW(hwnd, GWL_STYLE) & SBARS_SIZEGRIP) || ::IsZoomed(top))
    return;
  // The size grip: dots in a triangle at the corner.
  const int dot = std::max(1, Scale(hwnd, 2));
  const int step = Scale(hwnd, 4);
  // Row 0 is the highest and has one dot, row 2 the lowest with three, all lined up on the right.
  // Unscaled, the dots are 2 pixels square, with right edges 2, 6 and 10 from the side and bottom
  // edges 10, 6 and 2 from the foot.
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column <= row; ++column) {
      const int right = client.right - Scale(hwnd, 2) - column * step;
      const int bottom = client.bottom - Scale(hwnd, 2) - (2 - row) * step;
      const RECT square{right - dot, bottom - dot, right, bottom};
      Fill(dc, square, ColourRole::GrayText);
    }
  }
}

void PaintTab(HWND hwnd, HDC dc) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  Fill(dc, client, ColourRole::Face);
  // TCM_ADJUSTRECT with FALSE turns the control's area into the page area below the tabs. The
  // frame is then drawn one pixel outside it, so the page does not cover the line.
  RECT display = client;
  ::SendMessageW(hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  RECT border = display;
  ::InflateRect(&border, 1, 1);
  Frame(dc, border, ColourRole::Border);
  const int count = static_cast<int>(::SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0));
  const int selected = static_cast<int>(::SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
  const Cues cues = CuesOf(hwnd);
  for (int i = 0; i < count; ++i) {
    RECT tab{};
    ::SendMessageW(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
    // Holds 127 characters and a null; a longer caption is cut.
    wchar_t caption[128] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = static_cast<int>(std::size(caption));
    ::SendMessageW(hwnd, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    const bool isSelected = i == selected;
    if (isSelected) {
      tab.top -= Scale(hwnd, 2);
      tab.left -= Scale(hwnd, 2);
      tab.right += Scale(hwnd, 2);
      tab.bottom += 1;  // over the frame, so the tab opens onto its page
    }
    Fill(dc, tab, isSelected ? ColourRole::ButtonFace : ColourRole::Face);
    RECT edge = tab;
    if (isSelected)
      edge.bottom -= 1;
    Frame(dc, edge, ColourRole::Border);
    if (isSelected) {
      // Wipes out the tab's own bottom line and the row under it. If the enlarged tab ends at 21,
      // its outline closes in row 19, and rows 19 and 20 are filled between the side lines.
      RECT open{tab.left + 1, tab.bottom - 2, tab.right - 1, tab.bottom};
      Fill(dc, open, ColourRole::ButtonFace);
      RECT mark{tab.left + 1, tab.top + 1, tab.right - 1,
                tab.top + 1 + std::max(2, Scale(hwnd, 2))};
      Fill(dc, mark, ColourRole::Accent);
    }
    const TextPen pen(hwnd, dc, ColourRole::FaceText);
    pen.Draw(caption, tab,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | (cues.hideAccel ? DT_HIDEPREFIX : 0));
    if (isSelected && ::GetFocus() == hwnd && !cues.hideFocus) {
      // Around the caption, as the system draws it.
      const RECT extent = pen.Measure(caption, DT_SINGLELINE);
      // The halves are rounded apart so that an odd width is not lost: a width of 5 reaches 2 to
      // the left of the centre and 3 to the right, before the margin is added.
      const int width = extent.right - extent.left;
      const int height = extent.bottom - extent.top;
      const int cx = (tab.left + tab.right) / 2;
      const int cy = (tab.top + tab.bottom) / 2;
      RECT focus{cx - width / 2 - Scale(hwnd, 2), cy - height / 2 - 1,
                 cx + (width + 1) / 2 + Scale(hwnd, 2), cy + (height + 1) / 2 + 1};
      ::DrawFocusRect(dc, &focus);
    }
  }
}

void PaintUpDown(HWND hwnd, HDC dc) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  Fill(dc, client, ColourRole::Face);
  const bool enabled = ::IsWindowEnabled(hwnd);
  // The record knows only that the mouse is over the control, not over which half, so the position
  // is asked at each paint. The subclass in turn redraws this kind at every mouse move.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(hwnd, &cursor);
  const bool held = ::GetCapture() == hwnd;
  // For an odd height the lower half gets the extra pixel: 21 splits into 10 and 11.
  const int middle = client.bottom / 2;
  const RECT halves[] = {{client.left, client.top, client.right, middle},
                         {client.left, middle, client.right, client.bottom}};
  for (int i = 0; i < 2; ++i) {
    const RECT& half = halves[i];
    const bool under = ::PtInRect(&half, cursor) != FALSE;
    const ColourRole face = !enabled        ? ColourRole::Face
                            : held && under ? ColourRole::ButtonPressed
                            : under         ? ColourRole::ButtonHot
                                            : ColourRole::ButtonFace;
    Shape(dc, half, face, ColourRole::Border, false, 0);
    Arrow(hwnd, dc, half, i == 0, enabled ? ColourRole::FaceText : ColourRole::GrayText);
  }
}

// A list view's column heads, drawn here in dark (the header's own theme is light).
LRESULT HeaderCustomDraw(HWND header, NMCUSTOMDRAW& draw) {
  // The first stage covers the whole header, including the stretch past the last column, which
  // belongs to no item. Its answer asks for a notification per item; without it the second stage
  // would not come.
  if (draw.dwDrawStage == CDDS_PREPAINT) {
    RECT client{};
    ::GetClientRect(header, &client);
    Fill(draw.hdc, client, ColourRole::Face);
    return CDRF_NOTIFYITEMDRAW;
  }
  if (draw.dwDrawStage != CDDS_ITEMPREPAINT)
    return CDRF_DODEFAULT;
  wchar_t text[128] = {};
  HDITEMW item{};
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(std::size(text));
  ::SendMessageW(header, HDM_GETITEMW, draw.dwItemSpec, reinterpret_cast<LPARAM>(&item));
  const bool pressed = (draw.uItemState & CDIS_SELECTED) != 0;
  Fill(draw.hdc, draw.rc, pressed ? ColourRole::ButtonPressed : ColourRole::Face);
  RECT line{draw.rc.right - 1, draw.rc.top + Scale(header, 3), draw.rc.right,
            draw.rc.bottom - Scale(header, 3)};
  Fill(draw.hdc, line, ColourRole::Border);
  RECT bottom{draw.rc.left, draw.rc.bottom - 1, draw.rc.right, draw.rc.bottom};
  Fill(draw.hdc, bottom, ColourRole::Border);
  UINT format = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
  // The alignment is a small number under a mask, not a set of flags, so it is compared whole.
  // Left is 0 and serves as the fallback.
  format |= (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
            : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                         : DT_LEFT;
  RECT label = draw.rc;
  ::InflateRect(&label, -Scale(header, 6), 0);
  const TextPen pen(header, draw.hdc, ColourRole::FaceText);
  pen.Draw(text, label, format);
  // The item is complete at this point, and the header must not paint its light version over it.
  return CDRF_SKIPDEFAULT;
}

// --- The subclass ---------------------------------------------------------------------------

using Painter = void (*)(HWND, HDC, const DarkControl&);

// Null means that the control goes on painting itself and gets its dark colours from its parent,
// its own colour messages or the system theme. Giving a kind a painter also makes the subclass
// swallow its background erasing and heed ChangesLook, so the painter has to cover whatever should
// not show through.
Painter PainterFor(Kind kind) {
  switch (kind) {
    case Kind::PushButton:
      return PaintPushButton;
    case Kind::CheckBox:
      return [](HWND hwnd, HDC dc, const DarkControl&) { PaintCheck(hwnd, dc, false); };
    case Kind::RadioButton:
      return [](HWND hwnd, HDC dc, const DarkControl&) { PaintCheck(hwnd, dc, true); };
    case Kind::GroupBox:
      return [](HWND hwnd, HDC dc, const DarkControl&) { PaintGroupBox(hwnd, dc); };
    case Kind::ComboBox:
      return PaintComboBox;
    case Kind::StatusBar:
      return [](HWND hwnd, HDC dc, const DarkControl&) { PaintStatusBar(hwnd, dc); };
    case Kind::Tab:
      return [](HWND hwnd, HDC dc, const DarkControl&) { PaintTab(hwnd, dc); };
    case Kind::UpDown:
      return [](HWND hwnd, HDC dc, const DarkControl&) { PaintUpDown(hwnd, dc); };
    case Kind::HotKey:
      return [](HWND hwnd, HDC dc, const DarkControl&) { PaintHotKey(hwnd, dc); };
    default:
      return nullptr;
  }
}

// Controls that draw themselves, not only in WM_PAINT, when these change: drawn again after.
bool ChangesLook(Kind kind, UINT message) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_UPDATEUISTATE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CAPTURECHANGED:
      return true;
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_CLICK:
      return kind == Kind::PushButton || kind == Kind::CheckBox || kind == Kind::RadioButton;
    case CB_SETCURSEL:
    case CB_SHOWDROPDOWN:
    case CB_RESETCONTENT:
      return kind == Kind::ComboBox;
    // HKM_SETHOTKEY and UDM_SETPOS32 lie in the range from WM_USER up, where each class gives the
    // numbers its own meaning. Only together with the kind do they say anything.
    case HKM_SETHOTKEY:
      return kind == Kind::HotKey;
    case UDM_SETPOS32:
      return kind == Kind::UpDown;
    default:
      return false;
  }
}

bool TracksHot(Kind kind) {
  // Push buttons and combo boxes read the hot flag when painting. The up-down control looks at the
  // cursor itself, but still needs the leave message so that the highlight goes when the mouse
  // does.
  return kind == Kind::PushButton || kind == Kind::ComboBox || kind == Kind::UpDown;
}

// UpdateWindow brings the WM_PAINT at once, so what the control has just drawn by itself is
// covered straight away and not at some later turn of the message loop. No erasing is asked for.
void Redraw(HWND hwnd) {
  ::InvalidateRect(hwnd, nullptr, FALSE);
  ::UpdateWindow(hwnd);
}

LRESULT CALLBACK DarkControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR /*id*/, DWORD_PTR data) {
  // The record passed to SetWindowSubclass. It is valid for as long as the subclass is installed,
  // because both places that delete it remove the subclass first.
  auto* self = reinterpret_cast<DarkControl*>(data);
  const Painter painter = PainterFor(self->kind);
  switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT:
      if (painter) {
        // A print request brings its own device context and has no update region, so BeginPaint is
        // kept for the real paint below. There it is required: without it the region stays invalid
        // and WM_PAINT keeps coming.
        if (message == WM_PRINTCLIENT) {
          painter(hwnd, reinterpret_cast<HDC>(wParam), *self);
          return 0;
        }
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(hwnd, &paint);
        painter(hwnd, dc, *self);
        ::EndPaint(hwnd, &paint);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      // For painted kinds the answer only claims the background as done, which avoids a flash
      // before the painter fills it. A tool bar has no painter, so its face is laid down here and
      // the buttons are drawn over it.
      if (painter || self->kind == Kind::Toolbar) {
        if (self->kind == Kind::Toolbar) {
          RECT client{};
          ::GetClientRect(hwnd, &client);
          Fill(reinterpret_cast<HDC>(wParam), client, ColourRole::Face);
        }
        return 1;
      }
      break;
    case WM_NCPAINT: {
      // The default goes first because it draws the scroll bars and the sunken edge; the flat edge
      // then covers the latter.
      const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
      PaintClientEdge(hwnd);
      return result;
    }
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
      // A combo box's own list and field: the parent of the combo box may not be ours.
      if (self->kind == Kind::ComboBox) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, Look().Colour(ColourRole::WindowText));
        ::SetBkColor(dc, Look().Colour(ColourRole::Window));
        return reinterpret_cast<LRESULT>(Look().Brush(ColourRole::Window));
      }
      break;
    case WM_NOTIFY:
      if (self->kind == Kind::ListView) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // The header is a child of the list view, so its custom draw arrives here and not at the
        // form. The sender is checked so that other custom draw messages go on as usual.
        if (header->code == NM_CUSTOMDRAW &&
            header->hwndFrom == reinterpret_cast<HWND>(::SendMessageW(hwnd, LVM_GETHEADER, 0, 0)))
          return HeaderCustomDraw(header->hwndFrom, *reinterpret_cast<NMCUSTOMDRAW*>(lParam));
      }
      break;
    case WM_MOUSEMOVE:
      if (TracksHot(self->kind) && !self->hot) {
        self->hot = true;
        // Windows sends WM_MOUSELEAVE only on request, and a request is used up by one leave. It
        // is made anew each time the mouse enters, which is when the hot flag changes from false.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
        ::TrackMouseEvent(&track);
        const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return result;
      }
      // The pointer may have crossed from one half to the other with the hot flag unchanged.
      if (self->kind == Kind::UpDown) {
        const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return result;
      }
      break;
    case WM_MOUSELEAVE:
      if (TracksHot(self->kind)) {
        self->hot = false;
        const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return result;
      }
      break;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(hwnd, DarkControlProc, kDarkSubclass);
      // The entry has to go with the window: Windows may give the same handle to a later one,
      // which MakeDark would then take for dark already. After the delete, neither the record nor
      // a painter may be used; the message still goes down the chain.
      DarkControls().erase(hwnd);
      delete self;
      return ::DefSubclassProc(hwnd, message, wParam, lParam);
    default:
      if (painter && ChangesLook(self->kind, message)) {
        const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return result;
      }
      break;
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

DarkControl* DarkStateOf(HWND hwnd) {
  const auto found = DarkControls().find(hwnd);
  return found == DarkControls().end() ? nullptr : found->second;
}

// The tool tips of a control: their own popups, themed with it.
HWND TipsOf(HWND hwnd, Kind kind) {
  switch (kind) {
    case Kind::Tree:
      return reinterpret_cast<HWND>(::SendMessageW(hwnd, TVM_GETTOOLTIPS, 0, 0));
    case Kind::Toolbar:
      return reinterpret_cast<HWND>(::SendMessageW(hwnd, TB_GETTOOLTIPS, 0, 0));
    case Kind::ListView:
      return reinterpret_cast<HWND>(::SendMessageW(hwnd, LVM_GETTOOLTIPS, 0, 0));
    default:
      return nullptr;
  }
}

// The system's dark themes where they exist (Windows 10 1809 on): dark scroll bars, drop-down
// lists and tips. Elsewhere they are missing, harmlessly, and the drawing of ours stands alone.
void SystemTheme(HWND hwnd, Kind kind, bool dark) {
  // Null stands for the control's ordinary theme on the way back to light.
  const wchar_t* explorer = dark ? L"DarkMode_Explorer" : nullptr;
  switch (kind) {
    case Kind::Tree:
    case Kind::ListBox:
    case Kind::ScrollBar:
      SetControlTheme(hwnd, explorer);
      break;
    case Kind::Edit:
      if (::GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE)
        SetControlTheme(hwnd, explorer);
      break;
    case Kind::ListView:
      SetControlTheme(hwnd, explorer);
      // The header is a window of its own and does not take the list's theme with it.
      if (const auto header = reinterpret_cast<HWND>(::SendMessageW(hwnd, LVM_GETHEADER, 0, 0)))
        SetControlTheme(header, dark ? L"DarkMode_ItemsView" : nullptr);
      break;
    case Kind::ComboBox: {
      SetControlTheme(hwnd, dark ? L"DarkMode_CFD" : nullptr);
      COMBOBOXINFO info{};
      // GetComboBoxInfo fails unless the size is filled in. The drop-down list is a popup and no
      // child of the combo box, so the walk over the form's children does not reach it and it is
      // themed from here.
      info.cbSize = sizeof(info);
      if (::GetComboBoxInfo(hwnd, &info) && info.hwndList)
        SetControlTheme(info.hwndList, explorer);
      break;
    }
    default:
      break;
  }
  if (const HWND tips = TipsOf(hwnd, kind))
    SetControlTheme(tips, explorer);
}

void MakeDark(HWND hwnd) {
  // Makes a repeated call harmless, so a form can be themed again after new controls were added.
  // Going on would also save the dark list colours as the ones to give back in light.
  if (DarkStateOf(hwnd))
    return;
  // Texts and pages of their own take their colours from the parent's answers alone.
  const Kind kind = KindOf(hwnd);
  if (kind == Kind::Other || kind == Kind::Static)
    return;
  // Handed to the map and the subclass below; from there on, MakeLight or the WM_NCDESTROY case
  // frees it.
  auto* self = new DarkControl{kind};
  Appearance& look = Look();
  if (self->kind == Kind::Tree) {
    TreeView_SetBkColor(hwnd, look.Colour(ColourRole::Window));
    TreeView_SetTextColor(hwnd, look.Colour(ColourRole::WindowText));
  } else if (self->kind == Kind::ListView) {
    // Read before the dark colours are set, since the list view keeps no memory of the earlier
    // ones.
    self->listBack = ListView_GetBkColor(hwnd);
    self->listText = ListView_GetTextColor(hwnd);
    self->listTextBack = ListView_GetTextBkColor(hwnd);
    ListView_SetBkColor(hwnd, look.Colour(ColourRole::Window));
    ListView_SetTextColor(hwnd, look.Colour(ColourRole::WindowText));
    ListView_SetTextBkColor(hwnd, look.Colour(ColourRole::Window));
  }
  SystemTheme(hwnd, self->kind, true);
  DarkControls()[hwnd] = self;
  ::SetWindowSubclass(hwnd, DarkControlProc, kDarkSubclass, reinterpret_cast<DWORD_PTR>(self));
}

void MakeLight(HWND hwnd) {
  DarkControl* self = DarkStateOf(hwnd);
  if (!self)
    return;
  if (self->kind == Kind::Tree) {
    // For a tree view -1 means the system's colour, so nothing had to be saved for it as it was
    // for the list view.
    TreeView_SetBkColor(hwnd, static_cast<COLORREF>(-1));
    TreeView_SetTextColor(hwnd, static_cast<COLORREF>(-1));
  } else if (self->kind == Kind::ListView) {
    ListView_SetBkColor(hwnd, self->listBack);
    ListView_SetTextColor(hwnd, self->listText);
    ListView_SetTextBkColor(hwnd, self->listTextBack);
  }
  SystemTheme(hwnd, self->kind, false);
  ::RemoveWindowSubclass(hwnd, DarkControlProc, kDarkSubclass);
  // By now the subclass is off, so no message can reach the record while it is being dropped.
  DarkControls().erase(hwnd);
  delete self;
}

BOOL CALLBACK ThemeChild(HWND child, LPARAM dark) {
  // The children of another form of ours (a page, a panel) are reached from here as well; a
  // form that keeps its own art is left alone with its children.
  const Form* form = Form::OfWindow(::GetParent(child));
  if (form && !form->FollowsTheme())
    return TRUE;
  if (dark)
    MakeDark(child);
  else
    MakeLight(child);
  // FALSE would stop the walk over all remaining children, so skipped ones answer TRUE as well.
  return TRUE;
}

// --- Parents --------------------------------------------------------------------------------

LRESULT ToolbarCustomDraw(NMTBCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const UINT state = draw.nmcd.uItemState;
      const bool pressed = (state & (CDIS_SELECTED | CDIS_CHECKED)) != 0;
      // A button at rest gets no shape and shows the face that the subclass painted while erasing.
      // A checked button looks the same as a pressed one.
      if (pressed || (state & CDIS_HOT)) {
        Shape(draw.nmcd.hdc, draw.nmcd.rc,
              pressed ? ColourRole::ButtonPressed : ColourRole::ButtonHot, ColourRole::Border,
              false, 0);
      }
      draw.clrText =
          Look().Colour((state & CDIS_DISABLED) ? ColourRole::GrayText : ColourRole::FaceText);
      draw.clrBtnFace = Look().Colour(ColourRole::Face);
      draw.clrBtnHighlight = Look().Colour(ColourRole::ButtonHot);
      draw.clrHighlightHotTrack = Look().Colour(ColourRole::ButtonHot);
      draw.nStringBkMode = TRANSPARENT;
      // The first flag makes the tool bar use the colours set above. The others keep it from
      // adding its own edges, background, etched grey look and pressed shift, so it draws just the
      // icon and caption over the shape.
      return TBCDRF_USECDCOLORS | TBCDRF_NOEDGES | TBCDRF_NOBACKGROUND | TBCDRF_NOETCHEDEFFECT |
             TBCDRF_NOOFFSET;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

RECT MenuBarRect(HWND form) {
  MENUBARINFO bar{};
  bar.cbSize = sizeof(bar);
  if (!::GetMenuBarInfo(form, OBJID_MENU, 0, &bar))
    return RECT{};
  RECT window{};
  ::GetWindowRect(form, &window);
  // The bar is reported in screen coordinates, while drawing on the window counts from its corner.
  // With the window at (100, 50), a bar whose top is at 81 moves to 31.
  RECT r = bar.rcBar;
  ::OffsetRect(&r, -window.left, -window.top);
  return r;
}

void DrawMenuBarItem(const UahDrawMenuItem& item) {
  wchar_t text[128] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING;
  info.dwTypeData = text;
  info.cch = static_cast<UINT>(std::size(text) - 1);
  ::GetMenuItemInfoW(item.menu.menu, static_cast<UINT>(item.item.position), TRUE, &info);
  const UINT state = item.draw.itemState;
  // Selected is tested first, as an open menu may be under the mouse too.
  const ColourRole back = (state & ODS_SELECTED)   ? ColourRole::ButtonPressed
                          : (state & ODS_HOTLIGHT) ? ColourRole::ButtonHot
                                                   : ColourRole::Face;
  // The inactive state is counted in, so the whole bar turns grey while its window is not the
  // active one.
  const bool grey = (state & (ODS_GRAYED | ODS_DISABLED | ODS_INACTIVE)) != 0;
  Fill(item.draw.hDC, item.draw.rcItem, back);
  const int mode = ::SetBkMode(item.draw.hDC, TRANSPARENT);
  const COLORREF colour = ::SetTextColor(
      item.draw.hDC, Look().Colour(grey ? ColourRole::GrayText : ColourRole::FaceText));
  RECT r = item.draw.rcItem;
  ::DrawTextW(item.draw.hDC, text, -1, &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | ((state & ODS_NOACCEL) ? DT_HIDEPREFIX : 0));
  ::SetTextColor(item.draw.hDC, colour);
  ::SetBkMode(item.draw.hDC, mode);
}

// The light line Windows leaves between a dark menu bar and the client area.
void CoverMenuBarLine(HWND form) {
  if (!::GetMenu(form))
    return;
  const RECT bar = MenuBarRect(form);
  RECT client{};
  ::GetClientRect(form, &client);
  ::MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&client), 2);
  RECT window{};
  ::GetWindowRect(form, &window);
  // One pixel high, directly under the bar and as wide as the client area, counted from the
  // window's corner. With the window at 100 and the client area starting at 108 on the screen, the
  // line begins at 8.
  const RECT line{client.left - window.left, bar.bottom, client.right - window.left,
                  bar.bottom + 1};
  HDC dc = ::GetWindowDC(form);
  if (!dc)
    return;
  Fill(dc, line, ColourRole::Face);
  ::ReleaseDC(form, dc);
}

}  // namespace

// A child form such as a panel has no title bar, so the frame part is for top-level windows. When
// frameToo is false the children are still switched over, but no repaint is asked for here.
void ApplyFormTheme(HWND form, bool dark, bool frameToo) {
  const bool topLevel = !(::GetWindowLongW(form, GWL_STYLE) & WS_CHILD);
  if (frameToo && topLevel) {
    ApplyWindowDarkMode(Look().Entries(), FromHwnd(form), dark);
    if (::IsWindowVisible(form) && DarkTitleBarAttribute(Look().Entries().WindowsBuild()) != 0) {
      // The title bar takes the new attribute at its next drawing.
      ::SetWindowPos(form, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
  }
  ::EnumChildWindows(form, ThemeChild, dark ? 1 : 0);
  // The frames of the children are included so that each gets a WM_NCPAINT, which is where the
  // flat edge of fields and lists is drawn or, in light, given up again.
  if (frameToo) {
    if (::GetMenu(form))
      ::DrawMenuBar(form);
    ::RedrawWindow(form, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

// True means that the message is dealt with and result holds the answer; false leaves result alone
// and the message to the form's usual handling. The theme is not tested here, so the caller should
// ask only while the form is dark.
bool DarkFormMessage(HWND form, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  Appearance& look = Look();
  switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, look.Colour(ColourRole::FaceText));
      ::SetBkColor(dc, look.Colour(ColourRole::Face));
      // Windows paints the control's background with the returned brush and does not delete it.
      // The background colour set above covers only the cells behind the text, so both have to
      // agree.
      result = reinterpret_cast<LRESULT>(look.Brush(ColourRole::Face));
      return true;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      if (IsClass(reinterpret_cast<HWND>(lParam), HOTKEY_CLASSW)) {
        // Drawn light and turned round afterwards (PaintHotKey).
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
        result = reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
        return true;
      }
      ::SetTextColor(dc, look.Colour(ColourRole::WindowText));
      ::SetBkColor(dc, look.Colour(ColourRole::Window));
      result = reinterpret_cast<LRESULT>(look.Brush(ColourRole::Window));
      return true;
    }
    case WM_ERASEBKGND: {
      RECT client{};
      ::GetClientRect(form, &client);
      Fill(reinterpret_cast<HDC>(wParam), client, ColourRole::Face);
      result = 1;
      return true;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Custom draw from other classes, trees and list views among them, is passed on with false.
      if (header->code == NM_CUSTOMDRAW && IsClass(header->hwndFrom, TOOLBARCLASSNAMEW)) {
        result = ToolbarCustomDraw(*reinterpret_cast<NMTBCUSTOMDRAW*>(lParam));
        return true;
      }
      return false;
    }
    case kWmUahDrawMenu: {
      const auto* menu = reinterpret_cast<const UahMenu*>(lParam);
      // Stays set from the first such message on, for all forms alike.
      menuBarDrawnHere = true;
      const RECT bar = MenuBarRect(form);
      Fill(menu->dc, bar, ColourRole::Face);
      result = 0;
      return true;
    }
    case kWmUahDrawMenuItem:
      DrawMenuBarItem(*reinterpret_cast<const UahDrawMenuItem*>(lParam));
      result = 0;
      return true;
    case WM_NCPAINT:
    case WM_NCACTIVATE:
      if (!menuBarDrawnHere || !::GetMenu(form))
        return false;
      // The default has to run first, as it is what leaves the light line. Since it has run here,
      // true is returned so that the form does not process the message a second time.
      result = ::DefWindowProcW(form, message, wParam, lParam);
      CoverMenuBarLine(form);
      return true;
    default:
      return false;
  }
}

std::size_t DarkControlsHeld() {
  // Falls back to zero once every control has been made light or destroyed, so a count that stays
  // up points to records still held.
  return DarkControls().size();
}

void DarkTreeItem(HWND tree, NMTVCUSTOMDRAW& draw) {
  Appearance& look = Look();
  // The selection keeps a colour of its own when the tree is without the focus, so the chosen node
  // can still be found.
  if (draw.nmcd.uItemState & CDIS_SELECTED) {
    draw.clrTextBk =
        look.Colour(::GetFocus() == tree ? ColourRole::Selection : ColourRole::InactiveSelection);
    draw.clrText = look.Colour(ColourRole::SelectionText);
  } else {
    draw.clrTextBk = look.Colour(ColourRole::Window);
    draw.clrText = look.Colour(ColourRole::WindowText);
  }
}

void DarkListItem(HWND list, NMLVCUSTOMDRAW& draw) {
  Appearance& look = Look();
  const auto row = static_cast<int>(draw.nmcd.dwItemSpec);
  // The row's state is asked of the list itself, because CDIS_SELECTED in the draw data is not
  // dependable for lists with LVS_SHOWSELALWAYS.
  if (ListView_GetItemState(list, row, LVIS_SELECTED) & LVIS_SELECTED) {
    draw.clrTextBk =
        look.Colour(::GetFocus() == list ? ColourRole::Selection : ColourRole::InactiveSelection);
    draw.clrText = look.Colour(ColourRole::SelectionText);
    // Otherwise the list paints the selection in the system's colours over ours.
    draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
  } else {
    draw.clrTextBk = look.Colour(ColourRole::Window);
    draw.clrText = look.Colour(ColourRole::WindowText);
  }
}

}  // namespace vantrel::ui
