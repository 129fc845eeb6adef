/*
 * Converts layouts to JSON text and back. Reading goes down from ParseLayoutFile through layouts,
 * windows and monitors, each step handing on a document node and a phrase saying where it is; the
 * first fault throws Damaged, which ParseLayoutFile turns into a reason, so a file is taken whole
 * or not at all. Writing builds a Document from the root in the same shape. The member names in
 * each Read and Write pair must stay in step, as a member the reader asks for and does not find
 * makes the file damaged. Text is UTF-8 in the document and wide strings in the structures.
 */
#include "layouts/layout_json.h"

#include <cstdint>
#include <limits>

#include "inventory/list_format.h"
#include "layouts/json_document.h"

namespace vantrel::layouts {
namespace {

using json::Document;
using json::Kind;
using Node = Document::Node;

// Thrown inside the reader only, with the reason for people.
struct Damaged {
  std::wstring reason;
};

std::wstring Field(std::string_view name) {
  return L"\"" + DecodeUtf8(name) + L"\"";
}

// The document being read, and where in it.
struct In {
  // Borrowed: the Document must outlive every In made from it. ParseLayoutFile holds it for the
  // whole read.
  const Document& doc;
  Node node;
};

// The where phrase opens the message and grows on the way down, so a fault reads like: Layout 2
// window 3 has no "dpi".
In Member(In object, std::string_view name, std::wstring_view where) {
  const Node found = object.doc.Find(object.node, name);
  if (found == Document::kNone)
    throw Damaged{std::wstring(where) + L" has no " + Field(name)};
  return {object.doc, found};
}

std::wstring Text(In object, std::string_view name, std::wstring_view where) {
  const In value = Member(object, name, where);
  if (value.doc.KindOf(value.node) != Kind::String)
    throw Damaged{std::wstring(where) + L": " + Field(name) + L" is not a text"};
  return DecodeUtf8(value.doc.Text(value.node));
}

bool Flag(In object, std::string_view name, std::wstring_view where) {
  const In value = Member(object, name, where);
  if (value.doc.KindOf(value.node) != Kind::Boolean)
    throw Damaged{std::wstring(where) + L": " + Field(name) + L" is not true or false"};
  return value.doc.Truth(value.node);
}

// A whole number within the range; a fraction or a number out of range is damage, not a
// number to round.
std::int64_t Whole(In object, std::string_view name, std::wstring_view where, std::int64_t least,
                   std::int64_t most) {
  const In value = Member(object, name, where);
  const Document& doc = value.doc;
  if (doc.KindOf(value.node) != Kind::Number || !doc.IsWhole(value.node))
    throw Damaged{std::wstring(where) + L": " + Field(name) + L" is not a whole number"};
  // Compared as unsigned first, because a number such as 9223372036854775808 does not fit the
  // signed 64 bits asked for below. The cast of most needs it to be 0 or more, as it is in the
  // calls here.
  if (doc.IsWholeFromZero(value.node) &&
      doc.Unsigned(value.node) > static_cast<std::uint64_t>(most)) {
    throw Damaged{std::wstring(where) + L": " + Field(name) + L" is out of range"};
  }
  const std::int64_t number = doc.Signed(value.node);
  if (number < least || number > most)
    throw Damaged{std::wstring(where) + L": " + Field(name) + L" is out of range"};
  return number;
}

// Separate from Whole, whose signed bounds would turn away the upper half of the 64-bit range.
std::uint64_t Unsigned64(In object, std::string_view name, std::wstring_view where) {
  const In value = Member(object, name, where);
  const Document& doc = value.doc;
  // "-0" is a whole number from 0 too.
  if (doc.KindOf(value.node) == Kind::Number && doc.IsWhole(value.node) &&
      (doc.IsWholeFromZero(value.node) || doc.Signed(value.node) == 0)) {
    return doc.Unsigned(value.node);
  }
  throw Damaged{std::wstring(where) + L": " + Field(name) + L" is not a whole number from 0"};
}

// Items keep the order of the file; the callers number them from it in their messages. They refer
// to the same document as the object given.
std::vector<In> List(In object, std::string_view name, std::wstring_view where) {
  const In value = Member(object, name, where);
  if (value.doc.KindOf(value.node) != Kind::Array)
    throw Damaged{std::wstring(where) + L": " + Field(name) + L" is not a list"};
  std::vector<In> items;
  for (Node item : value.doc.Items(value.node))
    items.push_back({value.doc, item});
  return items;
}

In Object(In value, std::wstring_view where) {
  if (value.doc.KindOf(value.node) != Kind::Object)
    throw Damaged{std::wstring(where) + L" is not an object"};
  return value;
}

// With these limits the casts to 32 bits in ReadRect lose nothing: 2147483648 is reported as out
// of range instead of wrapping to a negative coordinate. Negative values are valid, as for a
// monitor to the left of the primary one.
constexpr std::int64_t kMinCoordinate = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxCoordinate = std::numeric_limits<std::int32_t>::max();

// The edges are passed by position, so their order here must follow that of Rect. A braced list is
// evaluated left to right, so the first faulty edge in this order is the one reported.
Rect ReadRect(In object, std::wstring_view where) {
  return Rect{
      static_cast<std::int32_t>(Whole(object, "left", where, kMinCoordinate, kMaxCoordinate)),
      static_cast<std::int32_t>(Whole(object, "top", where, kMinCoordinate, kMaxCoordinate)),
      static_cast<std::int32_t>(Whole(object, "right", where, kMinCoordinate, kMaxCoordinate)),
      static_cast<std::int32_t>(Whole(object, "bottom", where, kMinCoordinate, kMaxCoordinate))};
}

// Adds the edges straight to the object given. A monitor's edges therefore stand beside its
// "device" and "primary", while a window's have an object of their own, "normal"; the reader
// expects the same.
void WriteRect(Document& doc, Node object, const Rect& rect) {
  doc.AddSigned(object, "left", rect.left);
  doc.AddSigned(object, "top", rect.top);
  doc.AddSigned(object, "right", rect.right);
  doc.AddSigned(object, "bottom", rect.bottom);
}

SavedMonitor ReadMonitor(In value, std::wstring_view where) {
  const In object = Object(value, where);
  return SavedMonitor{Text(object, "device", where), ReadRect(object, where),
                      Flag(object, "primary", where)};
}

void WriteMonitor(Document& doc, Node object, const SavedMonitor& monitor) {
  doc.AddText(object, "device", EncodeUtf8(monitor.device));
  WriteRect(doc, object, monitor.bounds);
  doc.AddBoolean(object, "primary", monitor.primary);
}

// The position of a name is the numeric value of its ShowState: ReadState casts the index to the
// state and WriteWindow indexes with the state. A change to the enum's order or values must be
// made here too, and a renamed entry makes files with the old name damaged.
constexpr std::string_view kStateNames[] = {"normal", "minimized", "maximized"};

// The match is exact, so "Maximized" is refused. A value that is not a string falls through to the
// same message as an unknown name.
ShowState ReadState(In object, std::wstring_view where) {
  const In value = Member(object, "state", where);
  if (value.doc.KindOf(value.node) == Kind::String) {
    const std::string& text = value.doc.Text(value.node);
    for (std::size_t i = 0; i < std::size(kStateNames); ++i) {
      if (text == kStateNames[i])
        return static_cast<ShowState>(i);
    }
  }
  throw Damaged{std::wstring(where) + L": \"state\" is not normal, minimized or maximized"};
}

SavedWindow ReadWindow(In value, std::wstring_view where) {
  const In object = Object(value, where);
  SavedWindow window;
  window.program = Text(object, "program", where);
  window.className = Text(object, "class", where);
  window.title = Text(object, "title", where);
  window.placement.state = ReadState(object, where);
  window.placement.normal = ReadRect(Member(object, "normal", where), where);
  window.monitor = ReadMonitor(Member(object, "monitor", where), std::wstring(where) + L" monitor");
  // 0 is out of range here and would make the whole file damaged, so a window must be written with
  // a DPI of at least 1.
  window.dpi = static_cast<unsigned>(Whole(object, "dpi", where, 1, 65535));
  window.zOrder = static_cast<int>(Whole(object, "zOrder", where, 0, kMaxCoordinate));
  // Window handles on Windows have 32 significant bits, in 64-bit programs too, so this limit fits
  // them.
  window.handle = static_cast<WindowHandle>(Whole(object, "handle", where, 0, 0xFFFFFFFFLL));
  window.processId = static_cast<ProcessId>(Whole(object, "processId", where, 0, 0xFFFFFFFFLL));
  // 0 is a regular value: CaptureWindows stores it when the start time of the process could not be
  // had.
  window.processStarted = Unsigned64(object, "processStarted", where);
  return window;
}

void WriteWindow(Document& doc, Node object, const SavedWindow& window) {
  doc.AddText(object, "program", EncodeUtf8(window.program));
  doc.AddText(object, "class", EncodeUtf8(window.className));
  doc.AddText(object, "title", EncodeUtf8(window.title));
  doc.AddText(object, "state",
              std::string(kStateNames[static_cast<std::size_t>(window.placement.state)]));
  WriteRect(doc, doc.AddObject(object, "normal"), window.placement.normal);
  WriteMonitor(doc, doc.AddObject(object, "monitor"), window.monitor);
  doc.AddUnsigned(object, "dpi", window.dpi);
  doc.AddSigned(object, "zOrder", window.zOrder);
  doc.AddUnsigned(object, "handle", window.handle);
  doc.AddUnsigned(object, "processId", window.processId);
  doc.AddUnsigned(object, "processStarted", window.processStarted);
}

Layout ReadLayout(In value, std::wstring_view where) {
  const In object = Object(value, where);
  Layout layout;
  layout.name = Text(object, "name", where);
  // Names are checked on reading as well, so a name edited by hand into one that NameProblem
  // rejects damages the file instead of entering the list.
  if (const auto problem = NameProblem(layout.name))
    throw Damaged{std::wstring(where) + L": " + *problem};
  // The bounds are those of the type, so only fractions and numbers beyond 64 bits are refused.
  layout.takenAt = Whole(object, "takenAt", where, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max());
  layout.automatic = Flag(object, "automatic", where);
  const In setup = Object(Member(object, "setup", where), std::wstring(where) + L" setup");
  const std::vector<In> monitors = List(setup, "monitors", std::wstring(where) + L" setup");
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    // Counted from 1 for people: the first monitor of the second layout is "Layout 2 monitor 1".
    layout.monitors.push_back(
        ReadMonitor(monitors[i], std::wstring(where) + L" monitor " + std::to_wstring(i + 1)));
  }
  const std::vector<In> windows = List(object, "windows", where);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    layout.windows.push_back(
        ReadWindow(windows[i], std::wstring(where) + L" window " + std::to_wstring(i + 1)));
  }
  return layout;
}

void WriteLayout(Document& doc, Node object, const Layout& layout) {
  doc.AddText(object, "name", EncodeUtf8(layout.name));
  doc.AddSigned(object, "takenAt", layout.takenAt);
  doc.AddBoolean(object, "automatic", layout.automatic);
  const Node setup = doc.AddObject(object, "setup");
  // The key and the description are for scripts; the reader works them out again.
  doc.AddText(setup, "key", EncodeUtf8(SetupKey(layout.monitors)));
  doc.AddText(setup, "description", EncodeUtf8(SetupDescription(layout.monitors)));
  const Node monitors = doc.AddArray(setup, "monitors");
  for (const SavedMonitor& monitor : layout.monitors)
    WriteMonitor(doc, doc.AddObject(monitors), monitor);
  // Not read back: ReadLayout goes by the length of "windows", so a count changed by hand has no
  // effect.
  doc.AddUnsigned(object, "windowCount", layout.windows.size());
  const Node windows = doc.AddArray(object, "windows");
  for (const SavedWindow& window : layout.windows)
    WriteWindow(doc, doc.AddObject(windows), window);
}

// Code points above 0xFFFF become a surrogate pair. For U+1F600, taking off 0x10000 leaves 0xF600;
// its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
void AppendUnit(std::wstring& out, char32_t c) {
  if (c > 0xFFFF) {
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<wchar_t>(c);
  }
}

}  // namespace

// Never fails: a byte that is not part of valid UTF-8 becomes U+FFFD, so a broken title does not
// make a file damaged. Reserving one unit per byte is enough, since even a four-byte sequence
// gives only two units.
std::wstring DecodeUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // 0 marks a byte that cannot begin a character: a continuation byte, 0x80 to 0xBF.
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 0;
    // The mask keeps the lead byte's share of the code point, and the loop adds six bits per
    // continuation byte. For C3 A9, 3 shifted by six with 0x29 added gives 0xE9.
    char32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1F
                 : length == 3 ? lead & 0x0F
                               : lead & 0x07;
    // The length is checked before the loop reads on, so a sequence cut off at the end stays
    // within the text.
    bool valid = length != 0 && lead < 0xF5 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Indexed by sequence length, the least code point that needs that many bytes. C0 AF decodes
    // to 0x2F, below 0x80, and is refused as overlong; ED A0 80 gives 0xD800, a surrogate, and is
    // refused too.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (valid && (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out += L'\uFFFD';
      // Only one byte is skipped, so good text after a bad lead survives: E2 41 42 gives U+FFFD,
      // then "AB".
      ++i;
      continue;
    }
    AppendUnit(out, c);
    i += length;
  }
  return out;
}

ParsedFile ParseLayoutFile(std::string_view bytes) {
  const std::optional<Document> parsed = Document::Parse(bytes);
  if (!parsed)
    return {std::nullopt, L"It is not JSON text"};
  const In document{*parsed, Document::kRoot};
  try {
    if (parsed->KindOf(Document::kRoot) != Kind::Object ||
        parsed->Find(Document::kRoot, "version") == Document::kNone) {
      return {std::nullopt, L"It is not a layouts file (no \"version\")"};
    }
    const Node version = parsed->Find(Document::kRoot, "version");
    // The kind and wholeness are settled before Signed is asked, so a version given as text or as
    // a fraction gets this message too.
    if (parsed->KindOf(version) != Kind::Number || !parsed->IsWhole(version) ||
        parsed->Signed(version) != kFileVersion) {
      return {std::nullopt, L"It is not a layouts file of this version (\"version\" is not " +
                                std::to_wstring(kFileVersion) + L")"};
    }
    const std::vector<In> list = List(document, "layouts", L"The file");
    std::vector<Layout> layouts;
    for (std::size_t i = 0; i < list.size(); ++i)
      layouts.push_back(ReadLayout(list[i], L"Layout " + std::to_wstring(i + 1)));
    return {std::move(layouts), {}};
  } catch (const Damaged& damage) {
    // Layouts read before the fault are dropped with the list local to the try block, so callers
    // never see a partial file.
    return {std::nullopt, damage.reason};
  }
}

std::string SerialiseLayoutFile(const std::vector<Layout>& layouts) {
  Document document;
  // The values a layout writes: its own dozen, a monitor's seven, a window's twenty-three.
  std::size_t values = 3;
  for (const Layout& layout : layouts)
    values += 12 + 8 * layout.monitors.size() + 24 * layout.windows.size();
  // One layout with 2 monitors and 10 windows reserves 3 + 12 + 16 + 240 = 271, a little above the
  // 247 values written. New members should be counted in here.
  document.Reserve(values);
  // The same constant is demanded by ParseLayoutFile, so raising it makes files written before
  // count as damaged unless the reader learns to take both.
  document.AddSigned(Document::kRoot, "version", kFileVersion);
  const Node list = document.AddArray(Document::kRoot, "layouts");
  for (const Layout& layout : layouts)
    WriteLayout(document, document.AddObject(list), layout);
  // UTF-8 as it is (no \u escapes), so that scripts and editors show the titles.
  return document.Dump() + "\n";
}

}  // namespace vantrel::layouts
