// The program's error box: title "Vantrel", error icon, one OK button.
#pragma once

#include <windows.h>

#include <string_view>

namespace vantrel::ui {

// Shows the message with a full stop added, modal to the owner (may be null).
void ShowErrorBox(HWND owner, std::wstring_view message);

}  // namespace vantrel::ui
