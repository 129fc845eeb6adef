// The window list written as text for a person, as CSV (RFC 4180) or as JSON: the one
// formatter of vantrelctl list and File > Save List As.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/window_records.h"

namespace vantrel {

enum class ListFormat { Text, Csv, Json };

// "text", "csv" or "json", in any case.
std::optional<ListFormat> ParseListFormat(std::wstring_view name);

// UTF-16 to UTF-8; a pair of surrogates becomes one character, a lone surrogate U+FFFD.
std::string EncodeUtf8(std::wstring_view text);
// One character as UTF-8; a surrogate or a value past U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// One CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a line break.
std::wstring CsvField(std::wstring_view text);
// A CSV field of text from outside the program (a title, a path): one that begins with =, +,
// -, @, a tab or a carriage return gets an apostrophe first, so that a spreadsheet shows it
// as text instead of running it as a formula.
std::wstring CsvTextField(std::wstring_view text);
// A JSON string with its quotes, pure ASCII so that it reads the same in any code page:
// quotes, backslashes and control characters escaped, every character past ASCII as its
// \u escape (a surrogate pair for one past U+FFFF), a lone surrogate as its own escape.
std::wstring JsonString(std::wstring_view text);

// The whole list in the format, lines ended by CR LF (EncodeUtf8 makes the bytes of a file or a
// pipe). CSV and text start with a header
// line; JSON is one array of objects with the fields handle, title, processId, program, visible,
// left, top, width, height and monitor.
std::wstring FormatWindowList(const std::vector<WindowRecord>& records, ListFormat format);

// The bytes of a list file (Save List As, vantrelctl --output): CSV and text start with the
// UTF-8 byte-order mark, by which spreadsheets and editors tell UTF-8 from the local code page;
// JSON, all ASCII, takes none (a JSON reader need not accept one).
std::string ListFileBytes(std::wstring_view formatted, ListFormat format);

// Where Save List As writes and in which format. The file's extension decides (.csv, .json,
// .txt, in any case); without one of those the save dialog's filter does (1 CSV, 2 JSON,
// 3 text), and a name without any extension gets the filter's.
struct SaveTarget {
  std::wstring path;
  ListFormat format = ListFormat::Csv;
  bool operator==(const SaveTarget&) const = default;
};
SaveTarget ChooseSaveTarget(std::wstring_view path, int filterIndex);

}  // namespace vantrel
