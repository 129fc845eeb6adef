// The small dialog File > Save Layout... asks the layout's name with. Made at its first use and
// only shown and hidden after that.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/controls.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/wnd.h"

namespace vantrel {

class TfrmLayoutName final : public ui::Form {
 public:
  // Opens modally over the owner, with the caption, the offered name selected; the name typed
  // at OK, or empty at Cancel, Escape or the close box.
  std::optional<std::wstring> Ask(HWND owner, const std::wstring& offered,
                                  std::wstring_view caption = L"Save Layout");

 private:
  bool Create(HWND owner);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Close(bool accepted);
  // Keeps the box within the name rule's length, counted as the rule counts it.
  void eNameChange();

  ui::Label lName;
  ui::Edit eName;
  ui::PushButton btnOK;
  ui::PushButton btnCancel;
  bool accepted_ = false;
  std::wstring shownName_;  // the box's text after its last change
  bool limiting_ = false;
};

}  // namespace vantrel
