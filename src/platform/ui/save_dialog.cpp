#include "platform/ui/save_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/system_library.h"

namespace vantrel::ui {
namespace {

// comdlg32 brings the printing libraries with it: loaded when a save dialog first opens, not at
// every start.
using GetSaveFileNameFn = BOOL(WINAPI*)(LPOPENFILENAMEW);
GetSaveFileNameFn GetSaveFileNameEntry() {
  static const auto entry =
      SystemFunction<GetSaveFileNameFn>(L"comdlg32.dll", "GetSaveFileNameW");
  return entry;
}

}  // namespace

std::optional<SaveChoice> AskSavePath(HWND owner, std::wstring_view title,
                                      std::wstring_view filters, std::wstring_view defaultExtension,
                                      std::wstring_view fileName) {
  const GetSaveFileNameFn getSaveFileName = GetSaveFileNameEntry();
  if (!getSaveFileName)
    return std::nullopt;
  // Long paths fit; the dialog says so when a name does not.
  std::vector<wchar_t> path(32768, L'\0');
  fileName.copy(path.data(), std::min(fileName.size(), path.size() - 1));
  const std::wstring filterText(filters);
  const std::wstring titleText(title);
  const std::wstring extension(defaultExtension);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filterText.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = titleText.c_str();
  dialog.lpstrDefExt = extension.c_str();
  dialog.Flags =
      OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!getSaveFileName(&dialog))
    return std::nullopt;
  return SaveChoice{std::wstring(path.data()), static_cast<int>(dialog.nFilterIndex)};
}

}  // namespace vantrel::ui
