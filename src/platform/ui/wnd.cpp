/*
 * Ties C++ objects to their windows and routes messages to them. A form reaches Proc as the
 * creation parameter and is then kept in the window's user data, while a control is entered in a
 * map by HWND once its window exists. Proc offers a message to the theme code, then to the wrapper
 * of the child that sent it, and last to the form's HandleMessage. Forms and placed controls start
 * from 96-DPI design sizes, scaled for the form's dpi_, which Proc updates when the monitor's DPI
 * changes.
 */
#include "platform/ui/wnd.h"

#include <commctrl.h>

#include <unordered_map>

#include "platform/ui/appearance.h"
#include "platform/ui/dark_controls.h"

namespace vantrel::ui {
namespace {

// The controls by window, for routing WM_COMMAND and WM_NOTIFY. Held here rather than as a
// window property: Wine asks its server for a property at every look-up, and a tree refresh
// sends one notification per deleted node.
std::unordered_map<HWND, Control*>& Controls() {
  // No lock guards the map, so controls must be created, looked up and destroyed on one thread.
  static std::unordered_map<HWND, Control*> controls;
  return controls;
}

// Windows reuses handle values, so the HWND may by now belong to a newer control; its entry must
// stay.
void Forget(HWND hwnd, const Control* control) {
  auto it = Controls().find(hwnd);
  if (it != Controls().end() && it->second == control)
    Controls().erase(it);
}

}  // namespace

Wnd::~Wnd() = default;

std::wstring Wnd::Text() const {
  // The reported length can exceed the real one, so the string is cut to what was copied: for 5
  // characters, a buffer of 6 with the null, then resized to 5.
  int length = ::GetWindowTextLengthW(hwnd_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(hwnd_, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

void Wnd::SetText(std::wstring_view text) const {
  ::SetWindowTextW(hwnd_, std::wstring(text).c_str());
}

RECT Wnd::WindowRect() const {
  RECT r{};
  ::GetWindowRect(hwnd_, &r);
  return r;
}

RECT Wnd::ClientRect() const {
  RECT r{};
  ::GetClientRect(hwnd_, &r);
  return r;
}

void Wnd::SetBounds(int x, int y, int width, int height) const {
  ::SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Wnd::SetFont(HFONT font) const {
  ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// The last resort for a form nobody destroyed: only the base part is left, so the window is
// let go of first and ends without the form's own steps.
Form::~Form() {
  if (Hwnd() && ::IsWindow(Hwnd())) {
    ::SetWindowLongPtrW(Hwnd(), GWLP_USERDATA, 0);
    ::DestroyWindow(Hwnd());
  }
}

// Safe to repeat: once WM_NCDESTROY has cleared the handle, a second call does nothing, and
// neither does the destructor.
void Form::Destroy() {
  if (Hwnd())
    ::DestroyWindow(Hwnd());  // its WM_NCDESTROY lets go of the handle
}

bool Form::CreateForm(const CreateArgs& args) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  // Only the first form of a class name registers it; later ones share its icon, background and
  // class style, whatever their own args say.
  if (!::GetClassInfoExW(instance, args.className, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = args.classStyle;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = args.background;
    wc.lpszClassName = args.className;
    wc.hIcon = args.icon;
    wc.hIconSm = args.icon;
    if (!::RegisterClassExW(&wc))
      return false;
  }
  // Made at the owner's DPI (or the system's), and sized again below should the monitor it
  // opens on have another.
  const int createDpi = args.parent ? WindowDpi(args.parent) : SystemDpi();
  const auto sizeAt = [&args](int dpi) {
    // CW_USEDEFAULT is a marker, not a size, and scaling would spoil it.
    if (args.width == CW_USEDEFAULT || args.height == CW_USEDEFAULT)
      return SIZE{args.width, args.height};
    const int width = ScaleForDpi(args.width, dpi);
    const int height = ScaleForDpi(args.height, dpi);
    if (!args.clientSize)
      return SIZE{width, height};
    // For a child window the menu argument is a control id, so it adds no menu bar to the frame.
    const bool menu = args.menuBar || (args.menu && !(args.style & WS_CHILD));
    return FrameForClient(width, height, args.style, menu, args.exStyle, dpi);
  };
  const SIZE size = sizeAt(createDpi);
  // Proc handles WM_NCCREATE inside this call, so the handle and dpi_ are already set when it
  // returns.
  HWND hwnd = ::CreateWindowExW(args.exStyle, args.className, args.caption, args.style, args.x,
                                args.y, size.cx, size.cy, args.parent, args.menu, instance, this);
  if (!hwnd)
    return false;
  // A design width of 400 is created 400 wide at 96 DPI, then becomes 600 if the form opened on a
  // 144-DPI monitor.
  if (dpi_ != createDpi && args.width != CW_USEDEFAULT) {
    const SIZE own = sizeAt(dpi_);
    ::SetWindowPos(hwnd, nullptr, 0, 0, own.cx, own.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return true;
}

Form* Form::OfWindow(HWND hwnd) {
  // The class's procedure, which a subclass of the window does not change.
  if (!hwnd || reinterpret_cast<WNDPROC>(::GetClassLongPtrW(hwnd, GCLP_WNDPROC)) != Proc)
    return nullptr;
  return reinterpret_cast<Form*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void Form::ThemeChanged() {
  const bool dark = FollowsTheme() && Appearance::Instance().Dark();
  // A form that was never dark skips this; one going back to light passes once more to shed the
  // dark look.
  if (dark || darkApplied_)
    ApplyFormTheme(Hwnd(), dark, true);
  darkApplied_ = dark;
  OnThemeChanged();
}

int Form::DpiOf(HWND hwnd) {
  // The top-level window decides, so a control in a nested child form gets the outer form's DPI.
  const HWND root = ::GetAncestor(hwnd, GA_ROOT);
  if (root && reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(root, GWLP_WNDPROC)) == Proc) {
    if (const auto* form = reinterpret_cast<const Form*>(::GetWindowLongPtrW(root, GWLP_USERDATA)))
      return form->dpi_;
  }
  return WindowDpi(hwnd);
}

void Form::OnDpiChanged(int oldDpi, const RECT& suggested) {
  ::SetWindowPos(Hwnd(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RescaleChildren(Hwnd(), oldDpi, dpi_);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(Hwnd(), message, wParam, lParam);
}

LRESULT CALLBACK Form::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->Attach(hwnd);
    form->dpi_ = WindowDpi(hwnd);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Form*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Some messages arrive before WM_NCCREATE, and others after the link was cleared; they get
  // default handling.
  if (!form)
    return ::DefWindowProcW(hwnd, message, wParam, lParam);

  if (message == kWmThemeChanged) {
    form->ThemeChanged();
    return 0;
  }
  if (DarkFor(hwnd)) {
    LRESULT dark = 0;
    if (DarkFormMessage(hwnd, message, wParam, lParam, dark))
      return dark;
  }
  // Menu and accelerator commands have a zero lParam and go on to HandleMessage, as do those the
  // control leaves unhandled.
  if (message == WM_COMMAND && lParam != 0) {
    if (Control* child = Control::FromHwnd(reinterpret_cast<HWND>(lParam))) {
      if (child->OnCommand(HIWORD(wParam), LOWORD(wParam)))
        return 0;
    }
  } else if (message == WM_DRAWITEM && wParam != 0) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (Control* child = Control::FromHwnd(item->hwndItem)) {
      if (child->OnDrawItem(*item))
        return TRUE;
    }
  } else if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (Control* child = Control::FromHwnd(header->hwndFrom)) {
      LRESULT result = 0;
      if (child->OnNotify(header, result))
        return result;
    }
  }
  if (message == kWmDpiChanged) {
    // The new DPI from the message itself (both words carry it), not asked of the system.
    const int oldDpi = form->dpi_;
    // Stored before OnDpiChanged runs, so that Scaled and Dpi already answer for the new monitor
    // there.
    form->dpi_ = SaneDpi(LOWORD(wParam));
    if (form->dpi_ != oldDpi && lParam != 0)
      form->OnDpiChanged(oldDpi, *reinterpret_cast<const RECT*>(lParam));
    return 0;
  }
  if (message == WM_CLOSE && form->HidesOnClose()) {
    form->CloseForm();
    return 0;
  }
  LRESULT result = form->HandleMessage(message, wParam, lParam);
  if (message == WM_WINDOWPOSCHANGED &&
      (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) &&
      !(::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) && DarkFor(hwnd)) {
    // Controls made since the theme came (at a first show, for one) take it now.
    ApplyFormTheme(hwnd, true, !form->darkApplied_);
    form->darkApplied_ = true;
  }
  // Unlinked only after HandleMessage, which still needs Hwnd() for this last message.
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    form->Attach(nullptr);
  }
  return result;
}

// Only the map entry goes; the window itself is not destroyed here.
Control::~Control() {
  if (Hwnd())
    Forget(Hwnd(), this);
}

Control* Control::FromHwnd(HWND hwnd) {
  if (!hwnd)
    return nullptr;
  auto it = Controls().find(hwnd);
  return it == Controls().end() ? nullptr : it->second;
}

bool Control::CreateControl(const wchar_t* className, const wchar_t* text, DWORD style,
                            DWORD exStyle, HWND parent, int id) {
  HWND hwnd = ::CreateWindowExW(exStyle, className, text, style | WS_CHILD, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                ::GetModuleHandleW(nullptr), nullptr);
  if (!hwnd)
    return false;
  // Notifications sent during creation find no wrapper yet and fall to the parent's own handling.
  Attach(hwnd);
  Controls()[hwnd] = this;
  return true;
}

// Needs a created window. At 144 DPI a design width of 80 becomes 120.
void Control::PlaceScaled(Bounds design) {
  design_ = design;
  const int dpi = Form::DpiOf(Hwnd());
  const Bounds b = Scaler(dpi)(design);
  SetBounds(b.x, b.y, b.width, b.height);
  SetFont(FormFont(dpi));
}

// Moves and sizes only; unlike PlaceScaled, it leaves the font alone.
bool Control::ApplyDpi(int dpi) {
  if (!design_)
    return false;
  const Bounds b = Scaler(dpi)(*design_);
  SetBounds(b.x, b.y, b.width, b.height);
  return true;
}

void Control::Subclass() {
  ::SetWindowSubclass(Hwnd(), SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Control::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR /*id*/, DWORD_PTR data) {
  auto* control = reinterpret_cast<Control*>(data);
  LRESULT result = 0;
  // Returning true ends the message here, so an override must return false for WM_NCDESTROY or the
  // cleanup below is skipped.
  if (control->OnSubclassMessage(message, wParam, lParam, result))
    return result;
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, SubclassProc, 1);
    Forget(hwnd, control);
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace vantrel::ui
