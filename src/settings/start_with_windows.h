// Start with Windows: a value under the machine's Run key that starts the program at logon.
// Failures are silent; the Run key's only record of the option is that value.
#pragma once

#include <string>
#include <string_view>

#include "platform/registry.h"

namespace vantrel {

inline constexpr std::wstring_view kRunKeyPath =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::wstring_view kRunValueName = L"Oskaro Vantrel";

// The value's data: the executable's full path in double quotation marks.
std::wstring RunValueData(std::wstring_view executablePath);

// Whether the value holds a non-empty text (taken up to its first zero character).
bool RunValueExists(const MachineRegistry& registry, std::wstring_view keyPath,
                    std::wstring_view name);

// Writes the value with the executable's path under the Run key, or deletes it.
void UpdateRunValue(MachineRegistry& registry, std::wstring_view name, bool remove,
                    std::wstring_view executablePath);

}  // namespace vantrel
