// HKEY_LOCAL_MACHINE through the registry API.
#pragma once

#include "platform/registry.h"

namespace vantrel {

// Reads, writes and deletes single values of machine-wide keys; each call opens and closes its own
// key, so the class keeps no state between calls.
class Win32MachineRegistry final : public MachineRegistry {
 public:
  std::optional<std::wstring> ReadText(std::wstring_view keyPath,
                                       std::wstring_view name) const override;
  bool WriteText(std::wstring_view keyPath, std::wstring_view name,
                 std::wstring_view text) override;
  bool DeleteValue(std::wstring_view keyPath, std::wstring_view name) override;
};

}  // namespace vantrel
