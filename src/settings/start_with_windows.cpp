/*
 * Keeps the start-at-logon option as a registry value: UpdateRunValue writes or deletes it, and
 * RunValueExists tells whether it holds text.
 */
#include "settings/start_with_windows.h"

#include <optional>

namespace vantrel {

std::wstring RunValueData(std::wstring_view executablePath) {
  // Without the quotes, a path with blanks could be split at the first one.
  return L"\"" + std::wstring(executablePath) + L"\"";
}

bool RunValueExists(const MachineRegistry& registry, std::wstring_view keyPath,
                    std::wstring_view name) {
  const std::optional<std::wstring> text = registry.ReadText(keyPath, name);
  return text && !text->empty() && text->front() != L'\0';
}

void UpdateRunValue(MachineRegistry& registry, std::wstring_view name, bool remove,
                    std::wstring_view executablePath) {
  if (remove)
    registry.DeleteValue(kRunKeyPath, name);
  else
    registry.WriteText(kRunKeyPath, name, RunValueData(executablePath));
}

}  // namespace vantrel
