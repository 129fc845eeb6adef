// Libraries loaded at their first use: found in the system folder, and nothing for a name
// that is not there.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "platform/system_library.h"

namespace vantrel {
namespace {

// Windows paths ignore case, so both sides of the folder comparison are lowered first.
std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text)
    c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// Finds the module that holds the address and gives its folder in lower case:
// "C:\Windows\System32\wininet.dll" gives "c:\windows\system32". An address in no module gives an
// empty text. The reference count is left unchanged, so there is nothing to free.
std::wstring FolderOf(const void* address) {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module)) {
    return L"";
  }
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
  const std::wstring full(path, length);
  return Lower(full.substr(0, full.find_last_of(L"\\/")));
}

TEST(SystemLibrary, FindsFunctionsInTheSystemFolderAndNothingElse) {
  wchar_t system[MAX_PATH] = {};
  ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
  struct Case {
    const wchar_t* library;
    const char* function;
    bool found;
  };
  // The last two cases fail at different steps: a library that exists but lacks the function, and
  // a library that does not exist.
  const Case cases[] = {
      {L"wininet.dll", "InternetOpenW", true},
      {L"comdlg32.dll", "ChooseColorW", true},
      {L"shell32.dll", "Shell_NotifyIconW", true},
      {L"wininet.dll", "NoSuchFunctionAnywhere", false},
      {L"no-such-library.dll", "InternetOpenW", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.function);
    const FARPROC function = SystemLibraryFunction(c.library, c.function);
    EXPECT_EQ(function != nullptr, c.found);
    // A null result lies in no module, so only found functions have their folder checked.
    if (function) {
      EXPECT_EQ(FolderOf(reinterpret_cast<const void*>(function)), Lower(system));
    }
  }
}

}  // namespace
}  // namespace vantrel
