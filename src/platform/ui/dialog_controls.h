// Thin wrappers of the controls a dialog page is made of. Events are plain callbacks. Bounds
// are 96-DPI design numbers, scaled for the DPI of the form the control lies in.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/wnd.h"

namespace vantrel::ui {

class CheckBox : public Control {
 public:
  bool Create(HWND parent, int id, std::wstring_view text, Bounds bounds, bool enabled = true);
  bool Checked() const;
  // Sets the tick without telling onClick.
  void SetChecked(bool checked) const;
  // The user's click, after the tick has changed.
  std::function<void()> onClick;

 protected:
  bool CreateButton(HWND parent, int id, std::wstring_view text, Bounds bounds, DWORD style);

 private:
  bool OnCommand(WORD code, WORD id) override;
};

// One of a group of choices; the first of a group starts it (a new WS_GROUP). onClick tells
// the user's choice of this button, after the marks have moved.
class RadioButton : public CheckBox {
 public:
  bool Create(HWND parent, int id, std::wstring_view text, Bounds bounds, bool firstOfGroup);

 private:
  bool OnCommand(WORD code, WORD id) override;
};

class PushButton : public Control {
 public:
  bool Create(HWND parent, int id, std::wstring_view text, Bounds bounds);
  std::function<void()> onClick;

 private:
  bool OnCommand(WORD code, WORD id) override;
};

// A static text sized to its text in the control font.
class Label : public Control {
 public:
  // At a 96-DPI design place. With an access key, the "&" of the text marks the letter that
  // takes the keyboard to the control after the label (Alt and the letter, in a dialog).
  bool Create(HWND parent, int id, std::wstring_view text, int x, int y, bool accessKey = false);
  bool ApplyDpi(int dpi) override;
};

// A static text of a fixed place, its lines broken between words to fit.
class Note : public Control {
 public:
  bool Create(HWND parent, int id, Bounds bounds);
};

class GroupBox : public Control {
 public:
  bool Create(HWND parent, int id, std::wstring_view caption, Bounds bounds);
};

// Tabs over pages: the pages are containers made by the owner as siblings of the control and
// handed in order; the control shows the selected one over its display area.
class TabControl : public Control {
 public:
  bool Create(HWND parent, int id, Bounds bounds);
  void AddPage(std::wstring_view caption, Wnd& page);
  int SelectedIndex() const;
  void Select(int index);
  // The display area below the tabs, in the control's client coordinates.
  RECT DisplayRect() const;
  bool ApplyDpi(int dpi) override;
  // The user chose another tab (its page is shown by then).
  std::function<void()> onSelectionChanged;

 private:
  void PlacePages() const;
  bool OnNotify(NMHDR* header, LRESULT& result) override;
  void ShowSelectedPage() const;

  std::vector<HWND> pages_;
};

// The system's hotkey control: takes the combination pressed while it has the focus. Its value is
// the control's own (key in the low byte, modifier flags in the high byte).
class HotKeyEdit : public Control {
 public:
  bool Create(HWND parent, int id, Bounds bounds);
  std::uint16_t Value() const;
  // Sets the combination without telling onChange.
  void SetValue(std::uint16_t value) const;
  std::function<void()> onChange;

 private:
  bool OnCommand(WORD code, WORD id) override;
};

// A spin control attached to an edit field, holding a whole number within its range. The arrows
// and the Up and Down keys step it by 1; a number typed into the field is taken when the
// position is asked for, if the field's text is a whole number within the range.
class UpDown : public Control {
 public:
  bool Create(HWND parent, int id, Edit& buddy, Bounds bounds, int minimum, int maximum);
  // The position, after taking the field's text by the rule above.
  int Position();
  // Sets the position (brought into the range) and writes it into the field.
  void SetPosition(int position);
  // A step by the arrows or keys.
  std::function<void()> onChange;

 private:
  bool OnNotify(NMHDR* header, LRESULT& result) override;

  Edit* buddy_ = nullptr;
  int minimum_ = 0;
  int maximum_ = 0;
  int position_ = 0;
};

// The hints of a form's controls, shown while the mouse rests on them.
class ToolTips {
 public:
  ToolTips() = default;
  ~ToolTips();
  ToolTips(const ToolTips&) = delete;
  ToolTips& operator=(const ToolTips&) = delete;

  bool Create();
  void Add(HWND control, std::wstring_view hint);

 private:
  HWND tips_ = nullptr;
};

}  // namespace vantrel::ui
