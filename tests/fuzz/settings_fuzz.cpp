// Fuzz target: any bytes as "options.conf". Reading never fails, every setting is the number
// the file holds or its default, keys the program does not know survive a save, and writing the
// file back reads the same again. What the file means is worked out here from the file's rules,
// in code of its own, so that a wrong rule in the reader shows as a difference.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/ini_file.h"
#include "settings/settings_file.h"

namespace {

using namespace vantrel;

constexpr Size kVirtualScreen{3840, 1080};

void Check(bool condition) {
  if (!condition)
    std::abort();
}

// --- The file's rules, apart from the reader ------------------------------------------------

// Spaces, tabs and every other control byte around a name or a value do not count.
std::string_view Stripped(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 0x20)
    ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20)
    --last;
  return text.substr(first, last - first);
}

// Names match whatever the case of their ASCII letters.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    if (fold(x) != fold(y))
      return false;
  }
  return true;
}

// A line is "[section]", "key=value", or nothing that counts (a blank line, a ";" comment, a
// line without "=", an empty key).
struct Line {
  bool isSection = false;
  std::string_view name;  // the section's or the key's
  std::string_view value;
};

// The lines that count, in order; a UTF-8 byte-order mark at the start is not part of the text,
// and a line ends at CR LF, CR or LF.
std::vector<Line> Lines(std::string_view text) {
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
    text = text.substr(3);
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
      ++end;
    const std::string_view raw = Stripped(text.substr(start, end - start));
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    if (raw.empty() || raw[0] == ';')
      continue;
    if (raw.size() >= 2 && raw[0] == '[' && raw[raw.size() - 1] == ']') {
      lines.push_back({true, Stripped(raw.substr(1, raw.size() - 2)), {}});
      continue;
    }
    const std::size_t equals = raw.find('=');
    if (equals == std::string_view::npos)
      continue;
    const std::string_view key = Stripped(raw.substr(0, equals));
    if (!key.empty())
      lines.push_back({false, key, Stripped(raw.substr(equals + 1))});
  }
  return lines;
}

// The value of the first such key under a section of that name; keys before the first section
// belong to none. Two sections of one name are one section.
std::optional<std::string_view> Lookup(const std::vector<Line>& lines, std::string_view section,
                                       std::string_view key) {
  bool inside = false;
  for (const Line& line : lines) {
    if (line.isSection)
      inside = SameName(line.name, section);
    else if (inside && SameName(line.name, key))
      return line.value;
  }
  return std::nullopt;
}

// Every section and key of the file, once each.
std::vector<std::pair<std::string_view, std::string_view>> Keys(const std::vector<Line>& lines) {
  std::vector<std::pair<std::string_view, std::string_view>> keys;
  std::optional<std::string_view> section;
  for (const Line& line : lines) {
    if (line.isSection) {
      section = line.name;
      continue;
    }
    if (!section)
      continue;
    bool seen = false;
    for (const auto& [s, k] : keys)
      seen = seen || (SameName(s, *section) && SameName(k, line.name));
    if (!seen)
      keys.emplace_back(*section, line.name);
  }
  return keys;
}

int Digit(char c, bool hex) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (hex && c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (hex && c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// A whole number: an optional sign, then signed decimal that fits 32 bits, or "0x"/"0X" and up
// to 32 bits of hexadecimal taken as a signed number. Nothing else may stand beside it.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
  text = Stripped(text);
  bool minus = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    minus = text[0] == '-';
    text = text.substr(1);
  }
  const bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex)
    text = text.substr(2);
  if (text.empty())
    return std::nullopt;
  for (char c : text) {
    if (Digit(c, hex) < 0)
      return std::nullopt;
  }
  while (text.size() > 1 && text[0] == '0')
    text = text.substr(1);
  if (text.size() > (hex ? 8u : 10u))
    return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : text)
    magnitude = magnitude * (hex ? 16 : 10) + Digit(c, hex);
  if (hex) {
    const std::uint32_t bits = static_cast<std::uint32_t>(minus ? -magnitude : magnitude);
    return static_cast<std::int32_t>(bits);
  }
  const std::int64_t value = minus ? -magnitude : magnitude;
  if (value < -2147483648LL || value > 2147483647LL)
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// --- The program's settings -----------------------------------------------------------------

std::int64_t Held(const SettingsValues& values, const SettingKey& key) {
  if (auto* flag = std::get_if<bool SettingsValues::*>(&key.holder))
    return values.*(*flag);
  if (auto* number = std::get_if<int SettingsValues::*>(&key.holder))
    return values.*(*number);
  if (auto* theme = std::get_if<ThemeOption SettingsValues::*>(&key.holder))
    return static_cast<std::int64_t>(values.*(*theme));
  return values.*std::get<std::uint16_t SettingsValues::*>(key.holder);
}

// What the key must hold after reading: a true/false is any number other than 0, a hotkey the
// low 16 bits, the refresh time a number of seconds within its range; anything that is not a
// whole number gives the default.
std::int64_t Expected(const std::vector<Line>& lines, const SettingKey& key,
                      const SettingsValues& defaults) {
  const auto text = Lookup(lines, key.section, key.key);
  if (std::holds_alternative<ThemeOption SettingsValues::*>(key.holder)) {
    // One of the three names in any case; anything else is the default.
    std::string lower = text ? std::string(*text) : std::string();
    for (char& c : lower)
      c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower == "light")
      return static_cast<std::int64_t>(ThemeOption::Light);
    if (lower == "dark")
      return static_cast<std::int64_t>(ThemeOption::Dark);
    return static_cast<std::int64_t>(ThemeOption::System);
  }
  const std::optional<std::int32_t> stored = text ? WholeNumber(*text) : std::nullopt;
  std::int64_t value = Held(defaults, key);
  if (stored && std::holds_alternative<bool SettingsValues::*>(key.holder))
    value = *stored != 0 ? 1 : 0;
  else if (stored && std::holds_alternative<std::uint16_t SettingsValues::*>(key.holder))
    value = static_cast<std::int64_t>(static_cast<std::uint32_t>(*stored) % 65536u);
  else if (stored)
    value = *stored;
  if (key.key == "RefreshTime")
    value = value < kMinRefreshTime ? kMinRefreshTime
                                    : (value > kMaxRefreshTime ? kMaxRefreshTime : value);
  return value;
}

bool IsProgramKey(std::string_view section, std::string_view key) {
  for (const SettingKey& known : SettingKeys()) {
    if (SameName(known.section, section) && SameName(known.key, key))
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(ParseWholeNumber(text) == WholeNumber(text));

  const std::vector<Line> lines = Lines(text);
  IniFile file = IniFile::Parse(text);
  const SettingsValues defaults = DefaultSettings(kVirtualScreen);
  const SettingsValues values = ReadSettings(file, kVirtualScreen);
  for (const SettingKey& key : SettingKeys())
    Check(Held(values, key) == Expected(lines, key, defaults));
  for (const auto& [section, key] : Keys(lines)) {
    const auto read = file.ReadString(section, key);
    Check(read && *read == Lookup(lines, section, key));
  }

  const std::string once = file.Serialise();
  Check(IniFile::Parse(once).Serialise() == once);

  WriteSettings(file, values);
  const std::string saved = file.Serialise();
  const std::vector<Line> savedLines = Lines(saved);
  for (const auto& [section, key] : Keys(lines)) {
    if (!IsProgramKey(section, key))
      Check(Lookup(savedLines, section, key) == Lookup(lines, section, key));
  }
  const SettingsValues back = ReadSettings(IniFile::Parse(saved), kVirtualScreen);
  for (const SettingKey& key : SettingKeys())
    Check(Held(back, key) == Held(values, key));
  return 0;
}
