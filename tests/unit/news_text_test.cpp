/*
 * Runs NewsText over a table of pages and compares the plain text it gives: tags become line
 * breaks or vanish, runs of spaces are folded, character references are decoded, and malformed
 * input still has one fixed answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "settings/news_text.h"

namespace vantrel {
namespace {

TEST(NewsText, ShowsThePageAsPlainText) {
  // An ampersand, 5000 letters and a semicolon: no known reference, so it has to come through
  // unchanged.
  std::string hugeEntity(5002, 'a');
  hugeEntity.front() = '&';
  hugeEntity.back() = ';';
  struct Case {
    std::string html;
    std::wstring text;
  };
  // Byte E9 alone is not valid UTF-8, yet it gives the same letter as the pair C3 A9. Reference
  // 10FFFF is the last character and becomes the surrogate pair DBFF DFFF; 110000, one past it, is
  // replaced.
  const Case cases[] = {
      {"Plain words", L"Plain words"},
      {"<html><head><title>News</title><style>p{}</style></head>"
       "<body><h1>Vantrel 3</h1><p>Faster   search.</p><p>New\n  tray menu.</p></body></html>",
       L"Vantrel 3\n\nFaster search.\n\nNew tray menu."},
      {"<ul><li>One</li><li>Two</li></ul>", L"One\nTwo"},
      {"line<br>next<BR/>last", L"line\nnext\nlast"},
      {"<div>a</div><div>b</div>", L"a\nb"},
      {"<b>bold</b> and <a href=\"x\">link</a>", L"bold and link"},
      {"Tom &amp; Jerry &lt;3 &quot;x&quot; &#65;&#x42; caf&eacute;",
       L"Tom & Jerry <3 \"x\" AB caf&eacute;"},
      {"a&nbsp;&nbsp;b", L"a  b"},
      {"<!-- hidden <p> -->shown<script>var a = '<p>';</script>", L"shown"},
      {"caf\xC3\xA9", L"caf\u00E9"},
      {"caf\xE9", L"caf\u00E9"},
      {"5 < 6 & 7", L"5 < 6 & 7"},
      {"", L""},
      // Odd pages: what is unclosed runs to the end, NUL bytes are skipped, numeric references
      // past the last character or into the surrogates become the replacement character.
      {"text <b", L"text"},
      {"before<!-- never closed <p>after", L"before"},
      {std::string("a\0b<p>\0c", 8), L"ab\n\nc"},
      {"&#x110000;&#1114112;&#99999999999999999999;&#xD800;&#0;&#x10FFFF;",
       L"\xFFFD\xFFFD&#99999999999999999999;\xFFFD\xFFFD\xDBFF\xDFFF"},
      {hugeEntity, std::wstring(hugeEntity.begin(), hugeEntity.end())},
      {std::string(1000, '<'), std::wstring(1000, L'<')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NewsText(c.html), c.text) << c.html;
}

}  // namespace
}  // namespace vantrel
