/*
 * Reads, writes and deletes values under HKEY_LOCAL_MACHINE. Each method opens the key through
 * OpenMachineKey with just the right it needs, and the handle type it picks decides how the key is
 * closed: plainly after a read, flushed first after a change. Keys are opened but not created, so
 * a missing key makes a read give nothing and a change give false.
 */
#include "platform/win32_registry.h"

#include <windows.h>

#include "platform/win32_handles.h"

namespace vantrel {
namespace {

struct KeyTraits {
  using Handle = HKEY;
  static Handle None() { return nullptr; }
  static void Close(Handle h) { ::RegCloseKey(h); }
};
// A key opened for a change is flushed to disk before it is closed, whatever the change did.
struct ChangedKeyTraits {
  using Handle = HKEY;
  static Handle None() { return nullptr; }
  static void Close(Handle h) {
    ::RegFlushKey(h);
    ::RegCloseKey(h);
  }
};
using UniqueKey = UniqueHandle<KeyTraits>;
using UniqueChangedKey = UniqueHandle<ChangedKeyTraits>;

template <typename Key>
Key OpenMachineKey(std::wstring_view keyPath, REGSAM access) {
  // The views need not end in a zero, which the API requires, so the path is copied into a string
  // that lives until the call returns.
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, std::wstring(keyPath).c_str(), 0, access, &key) !=
      ERROR_SUCCESS) {
    return Key();
  }
  return Key(key);
}

}  // namespace

std::optional<std::wstring> Win32MachineRegistry::ReadText(std::wstring_view keyPath,
                                                           std::wstring_view name) const {
  const UniqueKey key = OpenMachineKey<UniqueKey>(keyPath, KEY_QUERY_VALUE);
  if (!key)
    return std::nullopt;
  const std::wstring valueName(name);
  // The value may grow between the two calls; ask again until it fits.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD bytes = 0;
    if (::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &bytes) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ)
      return std::nullopt;
    // One character more than reported, so that an odd byte count still fits: 7 bytes give 3 + 1 =
    // 4 characters, room for 8 bytes.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    const LONG result = ::RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type,
                                           reinterpret_cast<BYTE*>(text.data()), &size);
    if (result == ERROR_MORE_DATA)
      continue;
    // The type is checked again because the value may have been replaced by one of another type
    // since the first call.
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
      return std::nullopt;
    text.resize(size / sizeof(wchar_t));
    return text;
  }
  return std::nullopt;
}

bool Win32MachineRegistry::WriteText(std::wstring_view keyPath, std::wstring_view name,
                                     std::wstring_view text) {
  const UniqueChangedKey key = OpenMachineKey<UniqueChangedKey>(keyPath, KEY_SET_VALUE);
  if (!key)
    return false;
  const std::wstring data(text);  // written with its terminating zero
  // The size is in bytes and counts the zero: 3 characters give (3 + 1) * 2 = 8.
  return ::RegSetValueExW(key.Get(), std::wstring(name).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool Win32MachineRegistry::DeleteValue(std::wstring_view keyPath, std::wstring_view name) {
  const UniqueChangedKey key = OpenMachineKey<UniqueChangedKey>(keyPath, KEY_SET_VALUE);
  if (!key)
    return false;
  // A value that was not there gives false too, like a refused deletion.
  return ::RegDeleteValueW(key.Get(), std::wstring(name).c_str()) == ERROR_SUCCESS;
}

}  // namespace vantrel
