// Functions of the system's libraries that start-up does not need (the web client, the shell,
// the common dialogs), found at their first call: the program then starts without loading
// them and what they bring with them. Each library is loaded from the system folder once and
// kept for the rest of the run.
#pragma once

#include <windows.h>

#include <string>

namespace vantrel {

// The library from the system folder, loaded at its first use; null when it is missing.
HMODULE SystemLibrary(const wchar_t* library);
// Null when the library or the function is missing.
FARPROC SystemLibraryFunction(const wchar_t* library, const char* name);

template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(SystemLibraryFunction(library, name)));
}

// Hands a web address or file to the program the user has chosen for it (ShellExecute);
// false when it could not be handed over.
bool ShellOpen(const std::wstring& target);

}  // namespace vantrel
