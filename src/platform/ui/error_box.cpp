#include "platform/ui/error_box.h"

#include <string>

namespace vantrel::ui {

void ShowErrorBox(HWND owner, std::wstring_view message) {
  std::wstring text(message);
  if (!text.ends_with(L'.'))
    text += L'.';
  ::MessageBoxW(owner, text.c_str(), L"Vantrel", MB_OK | MB_ICONERROR);
}

}  // namespace vantrel::ui
