/*
 * Words system error codes and shows messages in modal boxes, which differ only in the icon passed
 * to ShowBox.
 */
#include "platform/ui/error_box.h"

namespace vantrel {

std::wstring SystemErrorMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  // The system allocates the buffer, hence the LocalFree below, which accepts the null left by a
  // failure. No arguments are passed, so placeholders such as %1 must be left unexpanded.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
  ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
    text.pop_back();
  if (text.empty())
    text = L"System error " + std::to_wstring(code);
  return text;
}

namespace {

void ShowBox(HWND owner, std::wstring_view message, UINT icon) {
  std::wstring text(message);
  if (text.empty() || text.back() != L'.')
    text += L'.';
  ::MessageBoxW(owner, text.c_str(), L"Vantrel", MB_OK | icon);
}

}  // namespace

void ShowErrorBox(HWND owner, std::wstring_view message) {
  ShowBox(owner, message, MB_ICONERROR);
}

void ShowInformationBox(HWND owner, std::wstring_view message) {
  ShowBox(owner, message, MB_ICONINFORMATION);
}

}  // namespace vantrel
