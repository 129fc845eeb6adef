// Fuzz target: any bytes as the news page, which comes from a server nobody here controls.
// The text extraction never fails, and the text it gives the text box holds whole characters
// only: no half of a surrogate pair, and no NUL that would end the box's text early.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/news_text.h"

namespace {

void Check(bool condition) {
  if (!condition)
    std::abort();
}

bool IsHigh(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(wchar_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text =
      vantrel::NewsText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (std::size_t i = 0; i < text.size(); ++i) {
    Check(text[i] != L'\0');
    if (IsHigh(text[i])) {
      Check(i + 1 < text.size() && IsLow(text[i + 1]));
      ++i;  // the pair's second half
    } else {
      Check(!IsLow(text[i]));
    }
  }
  return 0;
}
