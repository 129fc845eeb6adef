#include "platform/system_library.h"

#include <shellapi.h>

namespace vantrel {

HMODULE SystemLibrary(const wchar_t* library) {
  // From the system folder by its full path, never from the folder the program runs in.
  wchar_t folder[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return nullptr;
  std::wstring path(folder, length);
  path += L'\\';
  path += library;
  // Loaded once: a later load only counts the library again, and it stays for the whole run.
  HMODULE module = ::GetModuleHandleW(path.c_str());
  if (!module)
    module = ::LoadLibraryW(path.c_str());
  return module;
}

FARPROC SystemLibraryFunction(const wchar_t* library, const char* name) {
  const HMODULE module = SystemLibrary(library);
  return module ? ::GetProcAddress(module, name) : nullptr;
}

bool ShellOpen(const std::wstring& target) {
  static const auto shellExecute =
      SystemFunction<decltype(&::ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
  if (!shellExecute)
    return false;
  // Above 32 is success.
  return reinterpret_cast<INT_PTR>(
             shellExecute(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

}  // namespace vantrel
