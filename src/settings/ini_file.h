// The settings file held in memory: INI text read once, read and written by section and key,
// and written back whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantrel {

class IniFile {
 public:
  // Any bytes are accepted. Lines before the first section, empty lines, ";" comments and
  // lines without a key are dropped; the first of two equal keys (or sections) wins.
  static IniFile Parse(std::string_view text);

  // The trimmed value, when the key exists. Section and key names ignore letter case.
  std::optional<std::string_view> ReadString(std::string_view section, std::string_view key) const;
  // The key's whole number (signed decimal, or hexadecimal after "0x"), else the fallback.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t fallback) const;
  // Any whole number other than 0 is true; anything else that is not a number is the fallback.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  // An existing key keeps its place; a new one goes to the end of its section, a new section
  // to the end of the file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int64_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Every section as "[Name]", its "key=value" lines, then an empty line (CR LF line ends).
  std::string Serialise() const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> index;  // lower-case key -> entry
  };

  const Entry* Find(std::string_view section, std::string_view key) const;
  Section& SectionFor(std::string_view name);

  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> index_;  // lower-case name -> section
};

// A whole number as the settings file holds it: optional blanks, an optional sign, then
// decimal digits or "0x"/"0X" and hexadecimal digits (up to 32 bits, taken as signed).
// Nothing else may follow; values outside the signed 32-bit range are not numbers.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

}  // namespace vantrel
