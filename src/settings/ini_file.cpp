/*
 * Parses INI text into ordered sections of ordered entries, answers lookups from it and turns it
 * back into text. Each list has a map from lower-cased name to position; positions, unlike
 * pointers, stay right when the vectors grow. Find serves the reads and never adds anything, while
 * SectionFor serves Parse and the writes and creates what it does not find. The typed reads and
 * writes all go through ReadString and WriteString, so values are held as text throughout.
 */
#include "settings/ini_file.h"

#include <limits>

#include "settings/digit_value.h"

namespace vantrel {
namespace {

// Control characters count as blanks too, so stray bytes around a name or value vanish.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

// Folds A to Z only and leaves other bytes alone, so UTF-8 names that differ in the case of an
// accented letter stay different names.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // The prefix comes after the sign, so "-0x10" gives -16. A bare "0x" leaves no digits and is
  // refused just below.
  if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty())
    return std::nullopt;
  // Decimal must fit the signed range; hexadecimal may use all 32 bits, as colours do.
  const std::uint64_t limit =
      base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t magnitude = 0;
  for (char c : text) {
    const int digit = DigitValue(c, base);
    if (digit < 0)
      return std::nullopt;
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // Testing after each digit also keeps the 64-bit product from overflowing, since the magnitude
    // entering a step never exceeds 32 bits.
    if (magnitude > limit)
      return std::nullopt;
  }
  // Negation in two's complement, cut to 32 bits: "-5" becomes 0xFFFFFFFB, which reads as -5.
  // Without a sign, "0xFFFFFFFF" passes the limit and comes out as -1.
  const std::uint32_t bits =
      static_cast<std::uint32_t>(negative ? (~magnitude + 1) : magnitude) & 0xFFFFFFFFu;
  return static_cast<std::int32_t>(bits);
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile file;
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);
  // Points into file.sections_, which may move when a section is added. That happens only in the
  // SectionFor call below, whose result replaces this pointer at once.
  Section* current = nullptr;
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
      text = {};
    } else {
      // CR LF counts as one line end, and a lone CR or LF as one too.
      const std::size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
      text.remove_prefix(next);
    }
    line = Trim(line);
    if (line.empty() || line.front() == ';')
      continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      // A header seen before returns the earlier section, so the keys of both blocks end up
      // together under the first one.
      current = &file.SectionFor(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!current || equals == std::string_view::npos)
      continue;
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty())
      continue;
    std::string lowerKey = Lower(key);
    if (current->index.contains(lowerKey))
      continue;
    current->index.emplace(std::move(lowerKey), current->entries.size());
    current->entries.push_back({std::string(key), std::string(Trim(line.substr(equals + 1)))});
  }
  return file;
}

const IniFile::Entry* IniFile::Find(std::string_view section, std::string_view key) const {
  const auto s = index_.find(Lower(section));
  if (s == index_.end())
    return nullptr;
  const Section& found = sections_[s->second];
  const auto k = found.index.find(Lower(key));
  return k == found.index.end() ? nullptr : &found.entries[k->second];
}

// The reference holds only until another section is added, because push_back may move the whole
// vector.
IniFile::Section& IniFile::SectionFor(std::string_view name) {
  std::string lower = Lower(name);
  const auto found = index_.find(lower);
  if (found != index_.end())
    return sections_[found->second];
  index_.emplace(std::move(lower), sections_.size());
  sections_.push_back({std::string(name), {}, {}});
  return sections_.back();
}

// The view points into the stored entry, so it must not be kept across a later write to this
// object.
std::optional<std::string_view> IniFile::ReadString(std::string_view section,
                                                    std::string_view key) const {
  const Entry* entry = Find(section, key);
  if (!entry)
    return std::nullopt;
  return std::string_view(entry->value);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
  const auto value = ReadString(section, key);
  if (!value)
    return fallback;
  return ParseWholeNumber(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section& target = SectionFor(section);
  std::string lowerKey = Lower(key);
  const auto found = target.index.find(lowerKey);
  if (found != target.index.end()) {
    // The entry takes the caller's spelling of the key as well as the new value; only its position
    // stays.
    target.entries[found->second] = {std::string(key), std::string(value)};
    return;
  }
  target.index.emplace(std::move(lowerKey), target.entries.size());
  target.entries.push_back({std::string(key), std::string(value)});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// Comments and other lines that Parse dropped are not in memory, so they do not come back in this
// text.
std::string IniFile::Serialise() const {
  std::string text;
  for (const Section& section : sections_) {
    text += '[';
    text += section.name;
    text += "]\r\n";
    for (const Entry& entry : section.entries) {
      text += entry.key;
      text += '=';
      text += entry.value;
      text += "\r\n";
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace vantrel
