// The readable text of the news page, for a plain text box: tags removed, character
// references decoded, block elements on lines of their own.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// The page's bytes are read as UTF-8 when they are valid UTF-8, else as Latin-1. Lines end
// with "\n"; runs of blanks fold to one as a browser shows them, with at most one empty line
// between blocks.
std::wstring NewsText(std::string_view html);

}  // namespace vantrel
