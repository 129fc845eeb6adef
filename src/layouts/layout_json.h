// The layouts file's text: JSON in UTF-8, read strictly, so that a file that is not wholly ours
// is told apart and never taken for fewer layouts than it holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/layout.h"

namespace vantrel::layouts {

inline constexpr int kFileVersion = 1;

struct ParsedFile {
  std::optional<std::vector<Layout>> layouts;  // empty when the text is not a layouts file
  std::wstring reason;                         // why not, for people
};

// A file with no layouts is `{"version": 1, "layouts": []}`; fields the program does not know
// are passed over.
ParsedFile ParseLayoutFile(std::string_view bytes);
std::string SerialiseLayoutFile(const std::vector<Layout>& layouts);

// UTF-8 to UTF-16 units; a character past U+FFFF becomes a surrogate pair. The text must be
// valid UTF-8 (the JSON reader has checked it); anything else becomes U+FFFD.
std::wstring DecodeUtf8(std::string_view text);

}  // namespace vantrel::layouts
