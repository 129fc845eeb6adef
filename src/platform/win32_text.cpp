/*
 * Compares text by the user's locale, converts between UTF-8 and UTF-16, and finds the program's
 * folder. The conversions call the system twice, first for the length and then for the text, and
 * return early on empty input, for which the system reports an error.
 */
#include "platform/win32_text.h"

#include <windows.h>

namespace vantrel {

int CompareTextUserLocale(std::wstring_view a, std::wstring_view b) {
  int result = ::CompareStringW(LOCALE_USER_DEFAULT, 0, a.data(), static_cast<int>(a.size()),
                                b.data(), static_cast<int>(b.size()));
  // The system answers 1, 2 or 3, and taking off 2 gives -1, 0 or 1. Its 0 means failure and is
  // passed on as equal.
  return result == 0 ? 0 : result - CSTR_EQUAL;
}

std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty())
    return {};
  int length =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
  return wide;
}

std::string WideToUtf8(std::wstring_view text) {
  if (text.empty())
    return {};
  int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
  return narrow;
}

std::wstring ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path that does not fit is cut and its length equals the buffer size, so only a smaller
    // length is complete; otherwise the buffer doubles, from 260 to 520 and so on.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace vantrel
