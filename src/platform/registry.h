// Values under HKEY_LOCAL_MACHINE, each operation asking only for the access it needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

class MachineRegistry {
 public:
  virtual ~MachineRegistry() = default;
  // The text of a REG_SZ or REG_EXPAND_SZ value, as stored (terminating zeros included);
  // nothing when the key or the value is missing, unreadable or of another type.
  virtual std::optional<std::wstring> ReadText(std::wstring_view keyPath,
                                               std::wstring_view name) const = 0;
  // Writes a REG_SZ value into an existing key; false when that was refused.
  virtual bool WriteText(std::wstring_view keyPath, std::wstring_view name,
                         std::wstring_view text) = 0;
  // Deletes a value of an existing key; false when there was none or that was refused.
  virtual bool DeleteValue(std::wstring_view keyPath, std::wstring_view name) = 0;
};

}  // namespace vantrel
