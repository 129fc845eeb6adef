// The system's Save As dialog.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::ui {

struct SaveChoice {
  std::wstring path;
  int filterIndex = 1;  // from 1, in the order of the filters
};

// filters: pairs of a caption and a pattern, each ended by a NUL, the whole ended by another.
// Nothing when the user cancels or the dialog cannot be shown.
std::optional<SaveChoice> AskSavePath(HWND owner, std::wstring_view title,
                                      std::wstring_view filters, std::wstring_view defaultExtension,
                                      std::wstring_view fileName);

}  // namespace vantrel::ui
