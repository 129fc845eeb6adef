// The program's one way of reporting an error, or a notice, to the user.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vantrel {

// The system's wording of an error code, without trailing line breaks.
std::wstring SystemErrorMessage(DWORD code);

// A modal box titled "Vantrel" with the error icon and OK; the message gets a full stop when it
// has none.
void ShowErrorBox(HWND owner, std::wstring_view message);

// The same box with the information icon, for a notice that is no error.
void ShowInformationBox(HWND owner, std::wstring_view message);

}  // namespace vantrel
