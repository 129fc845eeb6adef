/*
 * Turns the bytes of an HTML page into plain text in a single pass. DecodeBytes first makes UTF-16
 * of them; NewsText then walks the characters, drops tags, comments and hidden elements, and
 * resolves references. What remains goes to TextBuilder, which alone decides where blanks and line
 * breaks appear. There is no element tree: the one thing remembered between tags is the name of
 * the hidden element that is still open.
 */
#include "settings/news_text.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vantrel {
namespace {

// Strict on purpose: one malformed sequence fails the whole text, which is what sends DecodeBytes
// to Latin-1.
std::optional<std::wstring> DecodeUtf8(std::string_view bytes) {
  std::wstring out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return std::nullopt;
    }
    // Refuses a sequence that is cut off by the end of the bytes. With extra at 0 the loop
    // condition already rules this out.
    if (i + static_cast<std::size_t>(extra) >= bytes.size())
      return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80)
        return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    // The smallest code that needs each length, indexed by the number of continuation bytes. It
    // rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
    static constexpr std::array<char32_t, 4> kSmallest{0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[static_cast<std::size_t>(extra)] || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return std::nullopt;
    // Codes past 16 bits become a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper bits
    // give 0xD83D and its low ten bits 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (code >> 10));
      out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<wchar_t>(code);
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::wstring DecodeBytes(std::string_view bytes) {
  if (std::optional<std::wstring> text = DecodeUtf8(bytes))
    return *text;
  std::wstring latin1;
  // Latin-1 bytes equal their code points, so this cannot fail. The cast through unsigned char
  // keeps bytes from 0x80 up from being sign-extended.
  for (char c : bytes)
    latin1 += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return latin1;
}

wchar_t Lower(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// The non-breaking space is left out, so TextBuilder treats it as an ordinary character and does
// not fold it.
bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

bool IsBlockTag(std::wstring_view name) {
  static constexpr std::wstring_view kBlocks[] = {
      L"address", L"article", L"aside", L"blockquote", L"br",   L"dd",   L"div",  L"dl",
      L"dt",      L"footer",  L"form",  L"h1",         L"h2",   L"h3",   L"h4",   L"h5",
      L"h6",      L"header",  L"hr",    L"li",         L"main", L"nav",  L"ol",   L"p",
      L"pre",     L"section", L"table", L"tr",         L"ul",   L"body", L"html",
  };
  for (std::wstring_view block : kBlocks) {
    if (name == block)
      return true;
  }
  return false;
}

// A '<' that is not followed by a name, '/' or '!' is just a character.
bool StartsTag(std::wstring_view text, std::size_t i) {
  if (i + 1 >= text.size())
    return false;
  const wchar_t next = Lower(text[i + 1]);
  return (next >= L'a' && next <= L'z') || next == L'/' || next == L'!' || next == L'?';
}

// Elements whose content is not shown.
bool IsHiddenTag(std::wstring_view name) {
  return name == L"head" || name == L"script" || name == L"style" || name == L"title";
}

// Zero, surrogates and values past U+10FFFF become U+FFFD, so a reference such as "&#0;" leaves a
// visible mark and no NUL in the text.
void AppendCodePoint(std::wstring& out, std::uint32_t code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    out += L'\xFFFD';
  } else if (code >= 0x10000) {
    code -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (code >> 10));
    out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
  } else {
    out += static_cast<wchar_t>(code);
  }
}

// Decodes the reference that starts at text[i] ('&'); returns how many characters it took,
// 0 when it is not one we know (the '&' then stays as it is).
std::size_t DecodeReference(std::wstring_view text, std::size_t i, std::wstring& out) {
  // Looked for within reach only: a page of unclosed '&'s would otherwise be searched to its
  // end once for each of them.
  constexpr std::size_t kLongestReference = 10;
  const std::size_t found = text.substr(i, kLongestReference + 1).find(L';');
  if (found == std::wstring_view::npos)
    return 0;
  const std::size_t semicolon = i + found;
  // The part between '&' and ';'. For "&#65;" found is 4 and the name is "#65"; the digits give
  // 'A' and the return value is 5, the semicolon included.
  const std::wstring_view name = text.substr(i + 1, semicolon - i - 1);
  if (name.size() > 1 && name[0] == L'#') {
    const bool hex = name[1] == L'x' || name[1] == L'X';
    const std::wstring_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
      return 0;
    std::uint32_t code = 0;
    for (wchar_t c : digits) {
      int digit = -1;
      if (c >= L'0' && c <= L'9')
        digit = c - L'0';
      else if (hex && Lower(c) >= L'a' && Lower(c) <= L'f')
        digit = Lower(c) - L'a' + 10;
      if (digit < 0)
        return 0;
      code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
      // Everything past the last code point is pinned to one invalid value, which AppendCodePoint
      // then shows as U+FFFD.
      if (code > 0x10FFFF)
        code = 0x110000;
    }
    AppendCodePoint(out, code);
    return semicolon - i + 1;
  }
  static constexpr struct {
    std::wstring_view name;
    wchar_t character;
  } kNamed[] = {
      {L"amp", L'&'},        {L"lt", L'<'},         {L"gt", L'>'},          {L"quot", L'"'},
      {L"apos", L'\''},      {L"nbsp", L'\xA0'},    {L"copy", L'\xA9'},     {L"reg", L'\xAE'},
      {L"mdash", L'\x2014'}, {L"ndash", L'\x2013'}, {L"hellip", L'\x2026'},
  };
  // Names are compared with their letter case, so "&AMP;" matches nothing and stays in the text as
  // typed.
  for (const auto& entity : kNamed) {
    if (name == entity.name) {
      out += entity.character;
      return semicolon - i + 1;
    }
  }
  return 0;
}

// Collects text with folded blanks and line breaks at block boundaries.
class TextBuilder {
 public:
  void Text(wchar_t c) {
    // A NUL byte in the page would end the text box's text there; browsers skip it too.
    if (c == L'\0')
      return;
    if (IsBlank(c)) {
      // A blank is only noted here and written when a visible character follows. Blanks at the
      // start of a line or at the very end therefore never reach the text.
      pendingSpace_ = true;
      return;
    }
    if (pendingSpace_ && !out_.empty() && out_.back() != L'\n')
      out_ += L' ';
    pendingSpace_ = false;
    out_ += c;
  }
  void LineBreak(bool paragraph) {
    pendingSpace_ = false;
    if (out_.empty())
      return;
    // Counts the breaks already at the end and adds just the missing ones. "</p><p>" asks for two
    // breaks twice and still leaves two, which is one empty line.
    int breaks = 0;
    for (auto it = out_.rbegin(); it != out_.rend() && *it == L'\n'; ++it)
      ++breaks;
    const int wanted = paragraph ? 2 : 1;
    while (breaks < wanted) {
      out_ += L'\n';
      ++breaks;
    }
  }
  std::wstring Finish() {
    while (!out_.empty() && out_.back() == L'\n')
      out_.pop_back();
    return out_;
  }

 private:
  std::wstring out_;
  bool pendingSpace_ = false;
};

}  // namespace

std::wstring NewsText(std::string_view html) {
  const std::wstring text = DecodeBytes(html);
  TextBuilder builder;
  std::wstring hiddenUntil;  // the closing tag that ends hidden content
  std::size_t i = 0;
  while (i < text.size()) {
    const wchar_t c = text[i];
    if (c == L'<' && StartsTag(text, i)) {
      if (text.compare(i, 4, L"<!--") == 0) {
        // Comments are handled before the hidden state is looked at, so a closing tag inside one
        // does not end a hidden element. A comment without an end swallows the rest of the page.
        const std::size_t end = text.find(L"-->", i + 4);
        i = end == std::wstring::npos ? text.size() : end + 3;
        continue;
      }
      const std::size_t end = text.find(L'>', i + 1);
      // A tag that is never closed ends the walk, and the text gathered so far is the result.
      if (end == std::wstring::npos)
        break;
      std::wstring_view tag(text.data() + i + 1, end - i - 1);
      const bool closing = !tag.empty() && tag[0] == L'/';
      if (closing)
        tag.remove_prefix(1);
      // The name stops at a blank or a slash, so "br/" and "br class=x" both give "br".
      std::wstring name;
      for (wchar_t t : tag) {
        if (IsBlank(t) || t == L'/')
          break;
        name += Lower(t);
      }
      i = end + 1;
      // Inside a hidden element every tag is ignored except the closing one of the same name, so
      // markup quoted in a script adds no line breaks.
      if (!hiddenUntil.empty()) {
        if (closing && name == hiddenUntil)
          hiddenUntil.clear();
        continue;
      }
      if (!closing && IsHiddenTag(name)) {
        hiddenUntil = name;
        continue;
      }
      if (IsBlockTag(name))
        builder.LineBreak(name == L"p" || (name.size() == 2 && name[0] == L'h' && name != L"hr"));
      continue;
    }
    if (!hiddenUntil.empty()) {
      ++i;
      continue;
    }
    if (c == L'&') {
      std::wstring decoded;
      if (const std::size_t taken = DecodeReference(text, i, decoded)) {
        // Decoded characters take the same way as typed ones, so "&#32;" folds with the blanks
        // around it. When nothing was decoded, the '&' itself is added below.
        for (wchar_t d : decoded)
          builder.Text(d);
        i += taken;
        continue;
      }
    }
    builder.Text(c);
    ++i;
  }
  // A non-breaking space is kept apart from the folding of blanks, then shown as a blank.
  std::wstring result = builder.Finish();
  for (wchar_t& r : result) {
    if (r == L'\xA0')
      r = L' ';
  }
  return result;
}

}  // namespace vantrel
