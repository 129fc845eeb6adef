#include "platform/ui/dialog_controls.h"

#include <string>

#include "platform/ui/font.h"
#include "platform/spin_value.h"

namespace vantrel::ui {
namespace {

// The text's extent in the form font at dpi.
SIZE TextExtent(HWND hwnd, const std::wstring& text, int dpi) {
  HDC dc = ::GetDC(hwnd);
  HGDIOBJ old = ::SelectObject(dc, FormFont(dpi));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  return size;
}

}  // namespace

// CheckBox --------------------------------------------------------------------------------

bool CheckBox::Create(HWND parent, int id, std::wstring_view text, Bounds bounds, bool enabled) {
  DWORD style = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  if (!enabled)
    style |= WS_DISABLED;
  return CreateButton(parent, id, text, bounds, style);
}

bool CheckBox::CreateButton(HWND parent, int id, std::wstring_view text, Bounds bounds,
                            DWORD style) {
  if (!CreateControl(WC_BUTTONW, std::wstring(text).c_str(), style, 0, parent, id))
    return false;
  PlaceScaled(bounds);
  return true;
}

bool CheckBox::Checked() const {
  return ::SendMessageW(Hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::SetChecked(bool checked) const {
  ::SendMessageW(Hwnd(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBox::OnCommand(WORD code, WORD /*id*/) {
  if (code != BN_CLICKED || !onClick)
    return false;
  onClick();
  return true;
}

// RadioButton -----------------------------------------------------------------------------

bool RadioButton::Create(HWND parent, int id, std::wstring_view text, Bounds bounds,
                         bool firstOfGroup) {
  DWORD style = WS_VISIBLE | BS_AUTORADIOBUTTON;
  if (firstOfGroup)
    style |= WS_GROUP | WS_TABSTOP;
  return CreateButton(parent, id, text, bounds, style);
}

bool RadioButton::OnCommand(WORD code, WORD /*id*/) {
  if (code != BN_CLICKED || !onClick)
    return false;
  if (Checked())
    onClick();
  return true;
}

// PushButton ------------------------------------------------------------------------------

bool PushButton::Create(HWND parent, int id, std::wstring_view text, Bounds bounds) {
  if (!CreateControl(WC_BUTTONW, std::wstring(text).c_str(),
                     WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, parent, id)) {
    return false;
  }
  PlaceScaled(bounds);
  return true;
}

bool PushButton::OnCommand(WORD code, WORD /*id*/) {
  if (code != BN_CLICKED || !onClick)
    return false;
  onClick();
  return true;
}

// Label -----------------------------------------------------------------------------------

bool Label::Create(HWND parent, int id, std::wstring_view text, int x, int y, bool accessKey) {
  const std::wstring copy(text);
  const DWORD style = WS_VISIBLE | SS_LEFT | (accessKey ? 0 : SS_NOPREFIX);
  if (!CreateControl(WC_STATICW, copy.c_str(), style, 0, parent, id))
    return false;
  PlaceScaled({x, y, 0, 0});
  ApplyDpi(Form::DpiOf(Hwnd()));
  return true;
}

// Sized to the text in the font of the new DPI, not in proportion: text does not scale evenly.
bool Label::ApplyDpi(int dpi) {
  const Bounds at = *DesignBounds();
  const SIZE size = TextExtent(Hwnd(), Text(), dpi);
  SetBounds(ScaleForDpi(at.x, dpi), ScaleForDpi(at.y, dpi), size.cx + 1, size.cy);
  return true;
}

// Note ------------------------------------------------------------------------------------

bool Note::Create(HWND parent, int id, Bounds bounds) {
  if (!CreateControl(WC_STATICW, L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, parent, id))
    return false;
  PlaceScaled(bounds);
  return true;
}

// GroupBox --------------------------------------------------------------------------------

bool GroupBox::Create(HWND parent, int id, std::wstring_view caption, Bounds bounds) {
  if (!CreateControl(WC_BUTTONW, std::wstring(caption).c_str(), WS_VISIBLE | BS_GROUPBOX, 0, parent,
                     id)) {
    return false;
  }
  PlaceScaled(bounds);
  return true;
}

// TabControl ------------------------------------------------------------------------------

bool TabControl::Create(HWND parent, int id, Bounds bounds) {
  if (!CreateControl(WC_TABCONTROLW, L"", WS_VISIBLE | WS_TABSTOP, 0, parent, id)) {
    return false;
  }
  PlaceScaled(bounds);
  return true;
}

void TabControl::AddPage(std::wstring_view caption, Wnd& page) {
  std::wstring text(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  const int index = static_cast<int>(pages_.size());
  ::SendMessageW(Hwnd(), TCM_INSERTITEMW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
  pages_.push_back(page.Hwnd());
  // Right after the tabs (and the pages before it) in the z-order, which is the tab order.
  const HWND after = pages_.size() > 1 ? pages_[pages_.size() - 2] : Hwnd();
  ::SetWindowPos(page.Hwnd(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  PlacePages();
  ShowSelectedPage();
}

bool TabControl::ApplyDpi(int dpi) {
  Control::ApplyDpi(dpi);
  PlacePages();
  return true;
}

// Every page over the display area, and the tabs cut away there.
void TabControl::PlacePages() const {
  const RECT display = DisplayRect();
  for (HWND page : pages_) {
    RECT area = display;
    ::MapWindowPoints(Hwnd(), ::GetParent(page), reinterpret_cast<POINT*>(&area), 2);
    ::SetWindowPos(page, nullptr, area.left, area.top, area.right - area.left,
                   area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The tabs lie above their pages, so they are cut away over the display area, where the pages
  // paint.
  const RECT whole = ClientRect();
  HRGN shape = ::CreateRectRgn(0, 0, whole.right, whole.bottom);
  HRGN hole = ::CreateRectRgn(display.left, display.top, display.right, display.bottom);
  ::CombineRgn(shape, shape, hole, RGN_DIFF);
  ::DeleteObject(hole);
  ::SetWindowRgn(Hwnd(), shape, TRUE);  // the window owns the region from here
}

int TabControl::SelectedIndex() const {
  return static_cast<int>(::SendMessageW(Hwnd(), TCM_GETCURSEL, 0, 0));
}

void TabControl::Select(int index) {
  ::SendMessageW(Hwnd(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowSelectedPage();
}

RECT TabControl::DisplayRect() const {
  RECT area = ClientRect();
  ::SendMessageW(Hwnd(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  return area;
}

void TabControl::ShowSelectedPage() const {
  const int selected = SelectedIndex();
  for (size_t i = 0; i < pages_.size(); ++i)
    ::ShowWindow(pages_[i], static_cast<int>(i) == selected ? SW_SHOW : SW_HIDE);
}

bool TabControl::OnNotify(NMHDR* header, LRESULT& result) {
  if (header->code != TCN_SELCHANGE)
    return false;
  ShowSelectedPage();
  if (onSelectionChanged)
    onSelectionChanged();
  result = 0;
  return true;
}

// HotKeyEdit ------------------------------------------------------------------------------

bool HotKeyEdit::Create(HWND parent, int id, Bounds bounds) {
  if (!CreateControl(HOTKEY_CLASSW, L"", WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, parent, id))
    return false;
  // A key alone, or with Shift alone, would take that key from every program once registered:
  // such a combination gets Alt added, as the usual hotkey edit does.
  ::SendMessageW(Hwnd(), HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_ALT, 0));
  PlaceScaled(bounds);
  return true;
}

std::uint16_t HotKeyEdit::Value() const {
  return static_cast<std::uint16_t>(::SendMessageW(Hwnd(), HKM_GETHOTKEY, 0, 0));
}

void HotKeyEdit::SetValue(std::uint16_t value) const {
  ::SendMessageW(Hwnd(), HKM_SETHOTKEY, value, 0);
}

bool HotKeyEdit::OnCommand(WORD code, WORD /*id*/) {
  if (code != EN_CHANGE || !onChange)
    return false;
  onChange();
  return true;
}

// UpDown ----------------------------------------------------------------------------------

bool UpDown::Create(HWND parent, int id, Edit& buddy, Bounds bounds, int minimum, int maximum) {
  // The control only draws the arrows and reports them: the position and the field's text are
  // kept here, so the field's rule is ours.
  if (!CreateControl(UPDOWN_CLASSW, L"", WS_VISIBLE | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, parent,
                     id)) {
    return false;
  }
  buddy_ = &buddy;
  minimum_ = minimum;
  maximum_ = maximum;
  ::SendMessageW(Hwnd(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy.Hwnd()), 0);
  ::SendMessageW(Hwnd(), UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
  PlaceScaled(bounds);
  SetPosition(minimum);
  return true;
}

int UpDown::Position() {
  if (const auto typed = SpinTextValue(buddy_->Text(), minimum_, maximum_))
    position_ = *typed;
  return position_;
}

void UpDown::SetPosition(int position) {
  position_ = SpinStep(position, 0, minimum_, maximum_);
  ::SendMessageW(Hwnd(), UDM_SETPOS32, 0, position_);
  buddy_->SetText(std::to_wstring(position_));
}

bool UpDown::OnNotify(NMHDR* header, LRESULT& result) {
  if (header->code != UDN_DELTAPOS)
    return false;
  const auto* change = reinterpret_cast<NMUPDOWN*>(header);
  SetPosition(SpinStep(Position(), change->iDelta, minimum_, maximum_));
  if (onChange)
    onChange();
  result = TRUE;  // the step is done here; the control changes nothing itself
  return true;
}

// ToolTips --------------------------------------------------------------------------------

ToolTips::~ToolTips() {
  if (tips_ && ::IsWindow(tips_))
    ::DestroyWindow(tips_);
}

bool ToolTips::Create() {
  // Unowned: a topmost popup owned by one of our windows keeps the chain of its owners out of the
  // topmost group under Wine, which would defeat the main window's lock.
  tips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0,
                            0, 0, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  return tips_ != nullptr;
}

void ToolTips::Add(HWND control, std::wstring_view hint) {
  std::wstring text(hint);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = ::GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text.data();
  ::SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace vantrel::ui
