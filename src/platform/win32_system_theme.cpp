/*
 * Reads the user's app mode and High Contrast setting, and calls theme functions that may not
 * exist on the running system. For the unnamed uxtheme entries, control passes from WindowsBuild,
 * which rules out older systems, to ExportedByOrdinalOnly, which checks the module's export table,
 * and only then to GetProcAddress. Each entry is looked up at its first use and kept in a
 * function-local static, shared by all objects, so a failed lookup is not tried again.
 */
#include "platform/win32_system_theme.h"

#include "platform/system_library.h"
#include "platform/win32_handles.h"

namespace vantrel {
namespace {

constexpr wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// The ordinals of uxtheme's undocumented dark-mode entries (Windows 10 1809 and later).
constexpr WORD kRefreshImmersiveColorPolicyState = 104;
constexpr WORD kAllowDarkModeForWindow = 133;
constexpr WORD kSetPreferredAppMode = 135;  // AllowDarkModeForApp before build 18362
constexpr WORD kFlushMenuThemes = 136;

struct KeyTraits {
  using Handle = HKEY;
  static Handle None() { return nullptr; }
  static void Close(Handle h) { ::RegCloseKey(h); }
};

template <typename Function>
Function Cast(FARPROC entry) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(entry));
}

// Calls the entry where there is one; false where it is missing.
template <typename Function, typename... Arguments>
bool CallIfThere(Function entry, Arguments... arguments) {
  if (!entry)
    return false;
  // What the entry returns is dropped: true says that it was called, not that it had an effect.
  entry(arguments...);
  return true;
}

}  // namespace

AppModeValue ReadAppModeValue() {
  UniqueHandle<KeyTraits> key;
  HKEY opened = nullptr;
  const LSTATUS open =
      ::RegOpenKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, KEY_QUERY_VALUE, &opened);
  key.Reset(open == ERROR_SUCCESS ? opened : nullptr);
  // A missing key counts like a missing value further down: the setting was not made, which
  // differs from one that could not be read.
  if (open == ERROR_FILE_NOT_FOUND)
    return {AppModeValue::Kind::Missing, 0};
  if (open != ERROR_SUCCESS)
    return {AppModeValue::Kind::Unreadable, 0};
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof(data);
  const LSTATUS read = ::RegQueryValueExW(key.Get(), L"AppsUseLightTheme", nullptr, &type,
                                          reinterpret_cast<BYTE*>(&data), &size);
  if (read == ERROR_FILE_NOT_FOUND)
    return {AppModeValue::Kind::Missing, 0};
  // The buffer holds just a DWORD, so data too long for it cannot be a proper number and counts as
  // another type, not as a read error.
  if (read == ERROR_MORE_DATA || (read == ERROR_SUCCESS && type != REG_DWORD))
    return {AppModeValue::Kind::OtherType, 0};
  if (read != ERROR_SUCCESS || size != sizeof(data))
    return {AppModeValue::Kind::Unreadable, 0};
  return {AppModeValue::Kind::Number, data};
}

bool HighContrastOn() {
  HIGHCONTRASTW contrast{};
  // The call fails unless cbSize is set first.
  contrast.cbSize = sizeof(contrast);
  return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool ExportedByOrdinalOnly(HMODULE module, WORD ordinal) {
  if (!module)
    return false;
  // A loaded module's handle is its base address, and the offsets in its headers count from there.
  // The module must therefore be mapped as an image, not as a plain data file.
  const auto* base = reinterpret_cast<const BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE)
    return false;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE)
    return false;
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (directory.VirtualAddress == 0 || directory.Size == 0)
    return false;
  const auto* exports =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  // Ordinals start at Base, while the function table starts at 0: with a Base of 100, ordinal 135
  // is index 35. The first test also keeps the unsigned subtraction from wrapping around.
  if (ordinal < exports->Base || ordinal - exports->Base >= exports->NumberOfFunctions)
    return false;
  const DWORD index = ordinal - exports->Base;
  const auto* functions = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
  // A zero address marks a gap in the ordinals: nothing is exported there.
  if (functions[index] == 0)
    return false;
  // This table gives, for each exported name, an index into the function table with Base already
  // taken off, so it is compared with index and not with ordinal.
  const auto* nameOrdinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    if (nameOrdinals[i] == index)
      return false;
  }
  return true;
}

std::uint32_t Win32DarkModeEntries::WindowsBuild() const {
  static const std::uint32_t build = [] {
    using Numbers = void(WINAPI*)(DWORD*, DWORD*, DWORD*);
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const auto numbers =
        ntdll ? Cast<Numbers>(::GetProcAddress(ntdll, "RtlGetNtVersionNumbers")) : nullptr;
    if (!numbers)
      return std::uint32_t{0};
    DWORD major = 0, minor = 0, number = 0;
    numbers(&major, &minor, &number);
    // The top four bits are flags and not part of the build: 0xF00047BA becomes 0x47BA, which is
    // 18362. Systems before Windows 10 answer 0, as does a missing function, so they fall below
    // the dark-mode builds.
    return major >= 10 ? static_cast<std::uint32_t>(number & 0x0FFFFFFF) : std::uint32_t{0};
  }();
  return build;
}

FARPROC Win32DarkModeEntries::UxthemeOrdinal(WORD ordinal) const {
  if (WindowsBuild() < kFirstDarkModeBuild)
    return nullptr;
  const HMODULE uxtheme = SystemLibrary(L"uxtheme.dll");
  if (!ExportedByOrdinalOnly(uxtheme, ordinal))
    return nullptr;
  return ::GetProcAddress(uxtheme, MAKEINTRESOURCEA(ordinal));
}

// Ordinal 135 is SetPreferredAppMode from build 18362, AllowDarkModeForApp before it: each form
// only on its builds.
bool Win32DarkModeEntries::SetPreferredAppMode(AppMode mode) {
  using Entry = int(WINAPI*)(int);
  static const auto entry = Cast<Entry>(UxthemeOrdinal(kSetPreferredAppMode));
  // The build is tested before the call because the same ordinal takes an int here and a bool in
  // AllowDarkModeForApp; on any one build at most one of the two methods calls it.
  return WindowsBuild() >= kPreferredAppModeBuild && CallIfThere(entry, static_cast<int>(mode));
}

bool Win32DarkModeEntries::AllowDarkModeForApp(bool allow) {
  using Entry = bool(WINAPI*)(bool);
  static const auto entry = Cast<Entry>(UxthemeOrdinal(kSetPreferredAppMode));
  return WindowsBuild() < kPreferredAppModeBuild && CallIfThere(entry, allow);
}

bool Win32DarkModeEntries::AllowDarkModeForWindow(WindowHandle window, bool allow) {
  using Entry = bool(WINAPI*)(HWND, bool);
  static const auto entry = Cast<Entry>(UxthemeOrdinal(kAllowDarkModeForWindow));
  return CallIfThere(entry, ToHwnd(window), allow);
}

bool Win32DarkModeEntries::RefreshImmersiveColorPolicyState() {
  using Entry = void(WINAPI*)();
  static const auto entry = Cast<Entry>(UxthemeOrdinal(kRefreshImmersiveColorPolicyState));
  return CallIfThere(entry);
}

bool Win32DarkModeEntries::FlushMenuThemes() {
  using Entry = void(WINAPI*)();
  static const auto entry = Cast<Entry>(UxthemeOrdinal(kFlushMenuThemes));
  return CallIfThere(entry);
}

bool Win32DarkModeEntries::SetWindowAttribute(WindowHandle window, int attribute, bool on) {
  using Entry = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  static const auto entry = SystemFunction<Entry>(L"dwmapi.dll", "DwmSetWindowAttribute");
  // An attribute of 0 means there is none to set, and is answered without a call.
  if (!entry || attribute == 0)
    return false;
  // The entry reads a four-byte BOOL through the pointer, so a C++ bool must not be passed
  // directly.
  const BOOL value = on ? TRUE : FALSE;
  return SUCCEEDED(entry(ToHwnd(window), static_cast<DWORD>(attribute), &value, sizeof(value)));
}

bool SetControlTheme(HWND control, const wchar_t* subApp) {
  using Entry = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  static const auto entry = SystemFunction<Entry>(L"uxtheme.dll", "SetWindowTheme");
  return entry && SUCCEEDED(entry(control, subApp, nullptr));
}

}  // namespace vantrel
