// Fuzz target: any bytes as "options.conf". Reading never fails, every setting is either the
// number stored or its default, and writing the file back reads the same again.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "settings/ini_file.h"
#include "settings/settings_file.h"

namespace {

using namespace vantrel;

constexpr Size kVirtualScreen{3840, 1080};

void Check(bool condition) {
  if (!condition)
    std::abort();
}

std::int64_t Held(const SettingsValues& values, const SettingKey& key) {
  if (auto* flag = std::get_if<bool SettingsValues::*>(&key.holder))
    return values.*(*flag);
  if (auto* number = std::get_if<int SettingsValues::*>(&key.holder))
    return values.*(*number);
  return values.*std::get<std::uint16_t SettingsValues::*>(key.holder);
}

// What the key must hold after reading: the stored number, shaped by its type, or the default.
std::int64_t Expected(const IniFile& file, const SettingKey& key, const SettingsValues& defaults) {
  const auto text = file.ReadString(key.section, key.key);
  const std::optional<std::int32_t> stored = text ? ParseWholeNumber(*text) : std::nullopt;
  if (!stored)
    return Held(defaults, key);
  if (std::holds_alternative<bool SettingsValues::*>(key.holder))
    return *stored != 0;
  if (std::holds_alternative<std::uint16_t SettingsValues::*>(key.holder))
    return static_cast<std::uint32_t>(*stored) & 0xFFFFu;
  if (key.key == "RefreshTime")
    return ClampRefreshTime(*stored);
  return *stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)ParseWholeNumber(text);

  IniFile file = IniFile::Parse(text);
  const SettingsValues defaults = DefaultSettings(kVirtualScreen);
  const SettingsValues values = ReadSettings(file, kVirtualScreen);
  for (const SettingKey& key : SettingKeys())
    Check(Held(values, key) == Expected(file, key, defaults));

  const std::string once = file.Serialise();
  Check(IniFile::Parse(once).Serialise() == once);

  WriteSettings(file, values);
  const SettingsValues back = ReadSettings(IniFile::Parse(file.Serialise()), kVirtualScreen);
  for (const SettingKey& key : SettingKeys())
    Check(Held(back, key) == Held(values, key));
  return 0;
}
