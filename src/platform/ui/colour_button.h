// A button that shows a colour and, when clicked, drops down a palette of colours with an
// "Other..." button that opens the system's colour dialog; the choice becomes its colour.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>

#include "platform/ui/dialog_controls.h"
#include "platform/ui/wnd.h"
#include "platform/colour_value.h"

namespace vantrel::ui {

// The drop-down palette: a popup that waits for one choice and hides again.
class ColourPalette final : public Form {
 public:
  enum class Choice { kNone, kColour, kOther };
  struct Result {
    Choice choice = Choice::kNone;
    ColourValue colour = 0;
  };

  // Shows the palette below anchor (screen coordinates) and returns once the user has chosen or
  // gone elsewhere.
  Result Pick(HWND owner, const RECT& anchor, ColourValue current);

 private:
  bool CreatePalette(HWND owner);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Closed from outside (Alt+F4): the same as going elsewhere, no choice.
  void CloseForm() override { Finish({}); }
  void Paint() const;
  RECT CellRect(int index) const;
  void Finish(Result result);

  PushButton btnOther_;
  ColourValue current_ = 0;
  Result result_;
  bool done_ = true;
};

class ColourButton : public Control {
 public:
  // Left out of the tab order: the mouse is the way to it. The name is what screen readers
  // say for it (its window text; the button draws only its colour).
  bool Create(HWND parent, int id, Bounds bounds, const wchar_t* name = L"");
  ColourValue Colour() const { return colour_; }
  // Shows the colour without telling onChange.
  void SetColour(ColourValue colour);
  // Takes the colour as the user's choice: shows it and tells onChange.
  void Choose(ColourValue colour);
  std::function<void()> onChange;

 private:
  bool OnCommand(WORD code, WORD id) override;
  bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
  void DropDown();
  void ChooseOther();

  ColourValue colour_ = 0;
  std::unique_ptr<ColourPalette> palette_;
  std::array<COLORREF, 16> customColours_{};
};

}  // namespace vantrel::ui
