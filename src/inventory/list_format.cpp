/*
 * Turns window records into CSV, JSON or an aligned table, and the finished text into the bytes of
 * a file. FormatWindowList picks the builder by format; ListFileBytes then takes the text with the
 * same format, which decides whether a byte order mark goes first. Column counting, UTF-8 encoding
 * and JSON escaping walk their text through ForEachCharacter, so they agree on what one character
 * is. ParseListFormat and ChooseSaveTarget find the format from a word or a file name.
 */
#include "inventory/list_format.h"

#include <algorithm>
#include <cstdint>

#include "inventory/window_list.h"

namespace vantrel {
namespace {

constexpr std::wstring_view kNewLine = L"\r\n";
constexpr char32_t kReplacement = 0xFFFD;

bool IsHigh(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Calls take(code point, units) for each character; a lone surrogate comes as itself.
template <typename Take>
void ForEachCharacter(std::wstring_view text, Take take) {
  for (std::size_t i = 0; i < text.size();) {
    const auto unit = static_cast<char32_t>(text[i]);
    // The bound is tested before the next unit is read, so a high surrogate at the very end goes
    // to the else branch alone.
    if (IsHigh(unit) && i + 1 < text.size() && IsLow(static_cast<char32_t>(text[i + 1]))) {
      const auto low = static_cast<char32_t>(text[i + 1]);
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      take(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), text.substr(i, 2));
      i += 2;
    } else {
      take(unit, text.substr(i, 1));
      ++i;
    }
  }
}

std::wstring HexEscape(char32_t unit) {
  constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring escape = L"\\u";
  for (int shift = 12; shift >= 0; shift -= 4)
    escape += kDigits[(unit >> shift) & 0xF];
  return escape;
}

// These words also stand unquoted in the JSON output, where they must stay its lower-case
// literals.
std::wstring_view VisibleText(bool visible) {
  return visible ? L"true" : L"false";
}

// A person's table keeps one line per window: control characters become blanks.
std::wstring OneLine(std::wstring_view text) {
  std::wstring line(text);
  for (wchar_t& c : line) {
    if (static_cast<char32_t>(c) < 0x20 || c == 0x7F)
      c = L' ';
  }
  return line;
}

// Columns are counted in characters, a surrogate pair as one.
std::size_t Columns(std::wstring_view text) {
  std::size_t count = 0;
  ForEachCharacter(text, [&count](char32_t, std::wstring_view) { ++count; });
  return count;
}

std::wstring Padded(std::wstring_view text, std::size_t width, bool right) {
  const std::size_t columns = Columns(text);
  // The comparison keeps the unsigned subtraction from wrapping when the text is wider than the
  // column; such text is returned uncut.
  const std::wstring fill(columns < width ? width - columns : 0, L' ');
  return right ? fill + std::wstring(text) : std::wstring(text) + fill;
}

// The CSV cells of one window; the text cells come from other programs, the numbers from this one.
std::vector<std::wstring> CsvCells(const WindowRecord& r) {
  // Numbers go through CsvField, not CsvTextField, so a negative left edge such as -8 gets no
  // apostrophe. The order must match FieldNames.
  return {CsvField(std::to_wstring(r.handle)),        CsvTextField(r.title),
          CsvField(std::to_wstring(r.processId)),     CsvTextField(r.program),
          CsvField(VisibleText(r.visible)),           CsvField(std::to_wstring(r.rect.left)),
          CsvField(std::to_wstring(r.rect.top)),      CsvField(std::to_wstring(r.rect.Width())),
          CsvField(std::to_wstring(r.rect.Height())), CsvTextField(r.monitor)};
}

const std::vector<std::wstring>& FieldNames() {
  static const std::vector<std::wstring> names = {L"handle",  L"title",  L"processId", L"program",
                                                  L"visible", L"left",   L"top",       L"width",
                                                  L"height",  L"monitor"};
  return names;
}

std::wstring Csv(const std::vector<WindowRecord>& records) {
  std::wstring out;
  auto line = [&out](const std::vector<std::wstring>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i)
        out += L',';
      out += cells[i];
    }
    out += kNewLine;
  };
  // The heading row is written even when there are no records.
  line(FieldNames());
  for (const WindowRecord& record : records)
    line(CsvCells(record));
  return out;
}

std::wstring Json(const std::vector<WindowRecord>& records) {
  if (records.empty())
    return std::wstring(L"[]") + std::wstring(kNewLine);
  std::wstring out = L"[";
  out += kNewLine;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const WindowRecord& r = records[i];
    out += L"  {\"handle\": " + std::to_wstring(r.handle);
    out += L", \"title\": " + JsonString(r.title);
    out += L", \"processId\": " + std::to_wstring(r.processId);
    out += L", \"program\": " + JsonString(r.program);
    out += L", \"visible\": " + std::wstring(VisibleText(r.visible));
    out += L", \"left\": " + std::to_wstring(r.rect.left);
    out += L", \"top\": " + std::to_wstring(r.rect.top);
    out += L", \"width\": " + std::to_wstring(r.rect.Width());
    out += L", \"height\": " + std::to_wstring(r.rect.Height());
    out += L", \"monitor\": " + JsonString(r.monitor) + L"}";
    // JSON allows no comma after the last element.
    if (i + 1 < records.size())
      out += L',';
    out += kNewLine;
  }
  out += L"]";
  out += kNewLine;
  return out;
}

// Numbers stand right-aligned; the title and the program path, the widest columns, come last.
std::wstring Text(const std::vector<WindowRecord>& records) {
  // The cells of each row below follow this order, and the tests on column numbers further down
  // depend on it.
  const std::vector<std::wstring> header = {L"Handle", L"Process", L"Visible", L"Left",
                                            L"Top",    L"Width",   L"Height",  L"Monitor",
                                            L"Title",  L"Program"};
  std::vector<std::vector<std::wstring>> rows;
  rows.push_back(header);
  for (const WindowRecord& r : records) {
    rows.push_back(
        {std::to_wstring(r.handle), std::to_wstring(r.processId), r.visible ? L"yes" : L"no",
         std::to_wstring(r.rect.left), std::to_wstring(r.rect.top), std::to_wstring(r.rect.Width()),
         std::to_wstring(r.rect.Height()), r.monitor, OneLine(r.title), OneLine(r.program)});
  }
  constexpr std::size_t kLast = 9;
  // The heading is measured as a row too, so no column gets narrower than its own title.
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], Columns(row[i]));
  }
  std::wstring out;
  for (const auto& row : rows) {
    std::wstring line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i)
        line += L"  ";
      // Right-aligns columns 1, 3, 4, 5 and 6, headings included; Handle in column 0 and Visible
      // in column 2 are left-aligned.
      const bool number = i >= 1 && i <= 6 && i != 2;
      line += i == kLast ? row[i] : Padded(row[i], widths[i], number);
    }
    // An empty program would otherwise leave the title's padding and the separator at the end of
    // the line.
    while (!line.empty() && line.back() == L' ')
      line.pop_back();
    out += line;
    out += kNewLine;
  }
  return out;
}

}  // namespace

std::optional<ListFormat> ParseListFormat(std::wstring_view name) {
  const std::wstring lowered = LowerAsciiLetters(name);
  if (lowered == L"text")
    return ListFormat::Text;
  if (lowered == L"csv")
    return ListFormat::Csv;
  if (lowered == L"json")
    return ListFormat::Json;
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogates and values beyond Unicode's range have no UTF-8 form, so U+FFFD is written in their
  // place.
  if ((IsHigh(c) || IsLow(c)) || c > 0x10FFFF)
    c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // The lead byte takes the top four bits and the two others six each: U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string EncodeUtf8(std::wstring_view text) {
  std::string out;
  // One byte per unit is only a starting size; the string grows when characters need more.
  out.reserve(text.size());
  ForEachCharacter(text, [&out](char32_t c, std::wstring_view) { AppendUtf8(out, c); });
  return out;
}

// Quotes the field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b".
std::wstring CsvField(std::wstring_view text) {
  if (text.find_first_of(L",\"\r\n") == std::wstring_view::npos)
    return std::wstring(text);
  std::wstring field = L"\"";
  for (wchar_t c : text) {
    if (c == L'"')
      field += L'"';
    field += c;
  }
  field += L'"';
  return field;
}

// Spreadsheets can read a cell that starts with one of these characters as a formula, so an
// apostrophe goes before it. It is added ahead of the quoting and ends up inside the quotes:
// =A1,B1 becomes "'=A1,B1".
std::wstring CsvTextField(std::wstring_view text) {
  if (!text.empty() && std::wstring_view(L"=+-@\t\r").find(text.front()) != std::wstring_view::npos)
    return CsvField(L"'" + std::wstring(text));
  return CsvField(text);
}

std::wstring JsonString(std::wstring_view text) {
  std::wstring out = L"\"";
  ForEachCharacter(text, [&out](char32_t c, std::wstring_view units) {
    // A return ends the work on this character; the break leads on to the range tests below.
    switch (c) {
      case U'"':
        out += L"\\\"";
        return;
      case U'\\':
        out += L"\\\\";
        return;
      case U'\b':
        out += L"\\b";
        return;
      case U'\f':
        out += L"\\f";
        return;
      case U'\n':
        out += L"\\n";
        return;
      case U'\r':
        out += L"\\r";
        return;
      case U'\t':
        out += L"\\t";
        return;
      default:
        break;
    }
    if (c > 0x10FFFF) {
      out += HexEscape(kReplacement);
    } else if (c > 0xFFFF) {
      // Where wchar_t holds a whole character, its pair is made here.
      out += HexEscape(0xD800 + ((c - 0x10000) >> 10));
      out += HexEscape(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else if (c < 0x20 || c >= 0x7F) {
      // A lone surrogate has no UTF-8 form; its escape keeps it for a reader that wants it.
      out += HexEscape(c);
    } else {
      // Only printable ASCII arrives here, so the finished string is ASCII throughout.
      out += units;
    }
  });
  out += L'"';
  return out;
}

SaveTarget ChooseSaveTarget(std::wstring_view path, int filterIndex) {
  // Cuts off the folders first, so that a dot in a folder name is not taken for an extension:
  // C:\a.b\list has none.
  const std::size_t nameStart = path.find_last_of(L"\\/:");
  const std::wstring_view name =
      nameStart == std::wstring_view::npos ? path : path.substr(nameStart + 1);
  const std::size_t dot = name.find_last_of(L'.');
  const std::wstring extension =
      dot == std::wstring_view::npos ? std::wstring() : LowerAsciiLetters(name.substr(dot + 1));
  if (extension == L"csv")
    return {std::wstring(path), ListFormat::Csv};
  if (extension == L"json")
    return {std::wstring(path), ListFormat::Json};
  if (extension == L"txt")
    return {std::wstring(path), ListFormat::Text};
  // Reached only when the name's extension is not one of the three; an index other than 2 or 3
  // gives CSV.
  const ListFormat format = filterIndex == 2   ? ListFormat::Json
                            : filterIndex == 3 ? ListFormat::Text
                                               : ListFormat::Csv;
  // An unknown extension is kept and just the content follows the filter: list.log with index 2
  // holds JSON. Without a dot, list becomes list.json.
  if (dot != std::wstring_view::npos)
    return {std::wstring(path), format};
  const wchar_t* added = format == ListFormat::Json   ? L".json"
                         : format == ListFormat::Text ? L".txt"
                                                      : L".csv";
  return {std::wstring(path) + added, format};
}

std::wstring FormatWindowList(const std::vector<WindowRecord>& records, ListFormat format) {
  switch (format) {
    case ListFormat::Csv:
      return Csv(records);
    case ListFormat::Json:
      return Json(records);
    case ListFormat::Text:
    // Shares the Text case, so a value outside the enumeration still gives a table.
    default:
      return Text(records);
  }
}

std::string ListFileBytes(std::wstring_view formatted, ListFormat format) {
  // The mark tells programs that open text or CSV files that the bytes are UTF-8; JSON goes
  // without, since its parsers may reject one.
  std::string bytes = format == ListFormat::Json ? std::string() : std::string("\xEF\xBB\xBF");
  return bytes + EncodeUtf8(formatted);
}

}  // namespace vantrel
