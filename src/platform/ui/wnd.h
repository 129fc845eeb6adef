// The window base of every form and control wrapper: the object is linked to its HWND at
// creation, and a parent hands WM_COMMAND and WM_NOTIFY to the wrapper of the child that
// sent them, so owners wire plain callbacks instead of writing notification switches.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/dpi.h"

namespace vantrel::ui {

class Wnd {
 public:
  Wnd() = default;
  virtual ~Wnd();
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;

  HWND Hwnd() const { return hwnd_; }
  bool IsVisible() const { return hwnd_ && ::IsWindowVisible(hwnd_); }
  void Show() const { ::ShowWindow(hwnd_, SW_SHOW); }
  void Hide() const { ::ShowWindow(hwnd_, SW_HIDE); }
  std::wstring Text() const;
  void SetText(std::wstring_view text) const;
  RECT WindowRect() const;
  RECT ClientRect() const;
  void SetBounds(int x, int y, int width, int height) const;
  void SetFont(HFONT font) const;

 protected:
  void Attach(HWND hwnd) { hwnd_ = hwnd; }

 private:
  HWND hwnd_ = nullptr;
};

// A top-level or container window of one of our own classes.
class Form : public Wnd {
 public:
  struct CreateArgs {
    const wchar_t* className = nullptr;
    const wchar_t* caption = L"";
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD exStyle = 0;
    int x = CW_USEDEFAULT;  // screen pixels
    int y = CW_USEDEFAULT;
    // A 96-DPI design size, scaled for the DPI the form is made at (CW_USEDEFAULT is kept).
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    // The size is the client area's; the frame is added for the DPI.
    bool clientSize = false;
    // A menu bar is set after creation: the frame counts it.
    bool menuBar = false;
    HWND parent = nullptr;
    HMENU menu = nullptr;
    HICON icon = nullptr;
    HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    UINT classStyle = 0;
  };

  ~Form() override;

  // The DPI the form is laid out for: its monitor's, followed on WM_DPICHANGED.
  int Dpi() const { return dpi_; }
  // A 96-DPI design number in pixels for the form's DPI.
  int Scaled(int design) const { return ScaleForDpi(design, dpi_); }
  Bounds Scaled(Bounds design) const { return Scaler(dpi_)(design); }
  // The DPI a window is laid out for: that of the form of ours it lies in, else its monitor's.
  static int DpiOf(HWND hwnd);

  // The form of ours that the window is, or null.
  static Form* OfWindow(HWND hwnd);
  // Whether the form takes the program's theme; a form with art of its own keeps its look.
  virtual bool FollowsTheme() const { return true; }

  // Destroys the window while this object still answers for it, so that the form's own
  // WM_DESTROY steps run (freeing what it holds). The owner calls this before the object ends:
  // the destructor is too late, as a derived form's part is gone by then.
  void Destroy();

 protected:
  bool CreateForm(const CreateArgs& args);
  // The form has moved to a monitor of another DPI (already stored); the default takes the
  // suggested rectangle and lays the children out again for the new DPI.
  virtual void OnDpiChanged(int oldDpi, const RECT& suggested);
  // Messages not taken by a child's wrapper; the default passes them to DefWindowProc.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Closing a form (the title bar's button, Alt+F4, WM_CLOSE from anyone) only hides it, so
  // that nothing of ours is destroyed before exit: WM_CLOSE goes to CloseForm, never to
  // HandleMessage. A form that must act on a close does it in CloseForm or in its hide steps;
  // one that ends the program when closed opts out with HidesOnClose.
  virtual bool HidesOnClose() const { return true; }
  virtual void CloseForm() { Hide(); }

  // The theme has changed and the form and its controls have taken it; what the form draws of
  // its own (pictures made for the theme) follows here.
  virtual void OnThemeChanged() {}

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The one theme-change event: the form, its controls, then the form's own steps.
  void ThemeChanged();

  int dpi_ = kDesignDpi;
  bool darkApplied_ = false;  // the frame and the controls have the dark look
};

// WM_DPICHANGED, which the Windows 7 headers do not know.
inline constexpr UINT kWmDpiChanged = 0x02E0;

// A wrapper of a common control or other system-class child window.
class Control : public Wnd {
 public:
  ~Control() override;
  static Control* FromHwnd(HWND hwnd);
  int Id() const { return ::GetDlgCtrlID(Hwnd()); }

  // A WM_COMMAND from this control (its notification code and the command id); true when handled.
  virtual bool OnCommand(WORD /*code*/, WORD /*id*/) { return false; }
  // A WM_NOTIFY from this control; true when handled, with the result to return.
  virtual bool OnNotify(NMHDR* /*header*/, LRESULT& /*result*/) { return false; }
  // A WM_DRAWITEM for this owner-drawn control; true when drawn.
  virtual bool OnDrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }

  // Places the control at 96-DPI design bounds scaled for its window's DPI, in the form font.
  // The design bounds are kept, so a change of DPI places it again.
  void PlaceScaled(Bounds design);
  const std::optional<Bounds>& DesignBounds() const { return design_; }
  // Lays the control out for a new DPI; true when it did (otherwise it is scaled in
  // proportion by its parent's layout).
  virtual bool ApplyDpi(int dpi);

 protected:
  bool CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
                     HWND parent, int id);
  // Routes the control's own messages through OnSubclassMessage.
  void Subclass();
  virtual bool OnSubclassMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                 LRESULT& /*result*/) {
    return false;
  }

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);

  std::optional<Bounds> design_;
};

}  // namespace vantrel::ui
