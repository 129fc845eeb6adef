/*
 * Keeps a JSON document as one vector of nodes that refer to each other by index, and converts it
 * from and to text. A container knows its first and last child and each child knows the next, so
 * children stay in the order they were added. Parse hands the text to Reader, which builds the
 * nodes in one pass with its own stack of open containers; Dump walks them recursively. Since
 * adding a node can move the vector's storage, indices may be kept across an Add but references
 * may not.
 */
#include "layouts/json_document.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "inventory/list_format.h"

namespace vantrel::json {

// The root takes index 0, and nodes added later hang below it.
Document::Document(Kind root) {
  nodes_.push_back(NodeData{});
  nodes_.back().kind = root;
}

// Negating in unsigned arithmetic lets the magnitude 2^63 become the smallest 64-bit value without
// signed overflow. The range is not checked here: a positive magnitude above 2^63 - 1 comes out
// negative.
std::int64_t Document::Signed(Node node) const {
  const NodeData& n = nodes_[node];
  return n.negative ? static_cast<std::int64_t>(0 - n.magnitude)
                    : static_cast<std::int64_t>(n.magnitude);
}

// The search runs to the end on purpose: of several members with the same name, the last one
// counts. kNone means no such member.
Document::Node Document::Find(Node object, std::string_view name) const {
  Node found = kNone;
  for (Node child = nodes_[object].first; child != kNone; child = nodes_[child].next) {
    if (nodes_[child].name == name)
      found = child;
  }
  return found;
}

std::vector<Document::Node> Document::Items(Node array) const {
  std::vector<Node> items;
  for (Node child = nodes_[array].first; child != kNone; child = nodes_[child].next)
    items.push_back(child);
  return items;
}

void Document::Reserve(std::size_t nodes) {
  nodes_.reserve(nodes);
}

// Appends in constant time through the parent's last child. Neither the parent's kind nor a name
// already in use is checked.
Document::Node Document::Add(Node parent, std::string_view name, Kind kind) {
  const auto node = static_cast<Node>(nodes_.size());
  nodes_.push_back(NodeData{});
  NodeData& added = nodes_.back();
  added.kind = kind;
  added.name = std::string(name);
  // Taken only after the push_back, which may have moved the parent.
  NodeData& owner = nodes_[parent];
  if (owner.last == kNone)
    owner.first = node;
  else
    nodes_[owner.last].next = node;
  owner.last = node;
  return node;
}

Document::Node Document::AddObject(Node parent, std::string_view name) {
  return Add(parent, name, Kind::Object);
}

Document::Node Document::AddArray(Node parent, std::string_view name) {
  return Add(parent, name, Kind::Array);
}

void Document::AddText(Node parent, std::string_view name, std::string text) {
  // Add returns before the subscript reaches into the vector, so the element is looked up where it
  // now lies.
  nodes_[Add(parent, name, Kind::String)].text = std::move(text);
}

void Document::AddBoolean(Node parent, std::string_view name, bool value) {
  nodes_[Add(parent, name, Kind::Boolean)].truth = value;
}

void Document::AddSigned(Node parent, std::string_view name, std::int64_t value) {
  NodeData& n = nodes_[Add(parent, name, Kind::Number)];
  n.whole = true;
  n.negative = value < 0;
  // Subtracting as unsigned also works for the smallest value, whose magnitude 2^63 no signed
  // 64-bit number can hold. For -5 it gives 5.
  n.magnitude =
      n.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

void Document::AddUnsigned(Node parent, std::string_view name, std::uint64_t value) {
  NodeData& n = nodes_[Add(parent, name, Kind::Number)];
  n.whole = true;
  n.magnitude = value;
}

// --- Reading

class Document::Reader {
 public:
  // Only a view is held, so the text must outlive the reader; the document gets its own copies of
  // names and strings.
  explicit Reader(std::string_view text) : text_(text) {}

  // Each turn of the outer loop reads one value; the inner loop then closes finished containers
  // until a comma asks for another value. Any failure drops the whole document, so a half-built
  // one is never returned.
  std::optional<Document> Read() {
    // No JSON value starts with this byte, so it is either a whole byte order mark to skip or an
    // error.
    if (text_.starts_with('\xEF')) {
      if (!text_.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;
      at_ = 3;
    }
    Document document(Kind::Null);
    // Every value but the root follows a '[', ':' or ','; room for them all at once spares the
    // nodes' moves as the list grows (up to a bound, so a file of commas reserves no gigabytes).
    constexpr std::size_t kMostReserved = 1 << 16;
    // For {"a":[1,2]} it counts one ':', one '[' and one ',', which with the root makes the four
    // nodes. Such characters inside strings only make the estimate too high.
    const auto values = static_cast<std::size_t>(std::count_if(
        text_.begin(), text_.end(), [](char c) { return c == '[' || c == ':' || c == ','; }));
    document.Reserve(std::min(values + 1, kMostReserved));
    std::vector<Node> open;  // the arrays and objects being read, innermost last
    // Carries a member's name from ReadName to the turn of the loop that adds its node.
    std::string name;
    for (;;) {
      // A value, for the root, an array's item or an object's member.
      SkipSpace();
      Node node = Document::kRoot;
      if (!open.empty()) {
        const bool member = document.nodes_[open.back()].kind == Kind::Object;
        // The node is linked as Null before its value is known; ReadValue then sets the kind.
        node = document.Add(open.back(), member ? std::string_view(name) : std::string_view(),
                            Kind::Null);
      }
      if (!ReadValue(document, node))
        return std::nullopt;
      const Kind kind = document.nodes_[node].kind;
      bool entered = kind == Kind::Array || kind == Kind::Object;
      if (entered) {
        open.push_back(node);
        SkipSpace();
        // An empty container is finished at once and is treated below like any other completed
        // value. Otherwise an object's first name must be read before its value.
        if (Take(kind == Kind::Array ? ']' : '}')) {
          open.pop_back();
          entered = false;
        } else if (kind == Kind::Object && !ReadName(name)) {
          return std::nullopt;
        }
      }
      if (entered)
        continue;
      // After a value: the next one of its container, or the container's end.
      for (;;) {
        SkipSpace();
        // With nothing open the root is complete, and anything but space after it makes the text
        // invalid.
        if (open.empty())
          return at_ == text_.size() ? std::optional<Document>(std::move(document)) : std::nullopt;
        const bool inObject = document.nodes_[open.back()].kind == Kind::Object;
        if (Take(',')) {
          if (inObject && !ReadName(name))
            return std::nullopt;
          // Back to the outer loop for the value. A comma just before a closing bracket fails
          // there, or already in ReadName for an object.
          break;
        }
        if (!Take(inObject ? '}' : ']'))
          return std::nullopt;
        // The closed container is itself a finished value of its parent, so the loop goes round
        // again.
        open.pop_back();
      }
    }
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  // Callers check AtEnd first. The cast keeps bytes from 0x80 up positive in range comparisons.
  unsigned char Peek() const { return static_cast<unsigned char>(text_[at_]); }
  bool Take(char c) {
    if (AtEnd() || text_[at_] != c)
      return false;
    ++at_;
    return true;
  }
  bool TakeWord(std::string_view word) {
    // substr cuts at the end of the text, so a shortened word simply compares unequal.
    if (text_.substr(at_, word.size()) != word)
      return false;
    at_ += word.size();
    return true;
  }
  void SkipSpace() {
    while (!AtEnd() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  // A member's name and its colon, before its value.
  bool ReadName(std::string& name) {
    SkipSpace();
    // ReadString appends, so the previous member's name must go first.
    name.clear();
    if (!Take('"') || !ReadString(name))
      return false;
    SkipSpace();
    return Take(':');
  }

  bool ReadValue(Document& document, Node node) {
    // This reference stays valid because nothing below adds a node.
    NodeData& n = document.nodes_[node];
    if (AtEnd())
      return false;
    switch (text_[at_]) {
      // For a container only the opening bracket is consumed; Read takes care of the contents.
      case '{':
        ++at_;
        n.kind = Kind::Object;
        return true;
      case '[':
        ++at_;
        n.kind = Kind::Array;
        return true;
      case '"':
        ++at_;
        n.kind = Kind::String;
        return ReadString(n.text);
      case 't':
        n.kind = Kind::Boolean;
        n.truth = true;
        return TakeWord("true");
      case 'f':
        n.kind = Kind::Boolean;
        return TakeWord("false");
      case 'n':
        // The node is already Null, so the word only has to be there.
        return TakeWord("null");
      default:
        n.kind = Kind::Number;
        return ReadNumber(n);
    }
  }

  bool Digits() {
    const std::size_t from = at_;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9')
      ++at_;
    return at_ > from;
  }

  // A whole number within 64 bits keeps its value; any other is only checked to be finite as
  // a double, and read as no whole number.
  bool ReadNumber(NodeData& n) {
    const std::size_t from = at_;
    n.negative = Take('-');
    // In "01" the number ends after the 0, and Read then rejects the 1, which is neither a comma
    // nor a closing bracket.
    if (Take('0')) {
      // no digit may follow a leading zero
    } else if (AtEnd() || Peek() < '1' || Peek() > '9' || !Digits()) {
      return false;
    }
    const std::size_t integerEnd = at_;
    bool fraction = false;
    if (Take('.')) {
      if (!Digits())
        return false;
      fraction = true;
    }
    if (Take('e') || Take('E')) {
      if (!Take('+'))
        Take('-');
      if (!Digits())
        return false;
      fraction = true;
    }
    if (!fraction) {
      // A negative number may reach 2^63, one more than the largest positive signed value.
      const std::uint64_t limit = n.negative ? std::uint64_t{1} << 63 : ~std::uint64_t{0};
      std::uint64_t value = 0;
      bool fits = true;
      for (std::size_t i = from + (n.negative ? 1 : 0); i < integerEnd && fits; ++i) {
        const auto digit = static_cast<std::uint64_t>(text_[i] - '0');
        // Tests value * 10 + digit <= limit without overflowing. With the limit
        // 18446744073709551615 and value 1844674407370955161, a last digit of 5 gives exactly that
        // value and fits; a 6 gives a bound one lower and does not.
        fits = value <= (limit - digit) / 10;
        value = value * 10 + digit;
      }
      if (fits) {
        n.whole = true;
        n.magnitude = value;
        return true;
      }
    }
    // strtod needs a terminated string, which a view into the text is not. A number like 1e999
    // becomes infinite and is refused.
    const std::string number(text_.substr(from, at_ - from));
    return std::isfinite(std::strtod(number.c_str(), nullptr));
  }

  // Reads exactly four digits of either case and leaves at_ behind them: "0041" gives 0x41.
  bool Hex4(char32_t& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      if (AtEnd())
        return false;
      const char c = text_[at_];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0)
        return false;
      unit = unit * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  // An escape after its backslash; a surrogate pair only whole.
  bool ReadEscape(std::string& out) {
    if (AtEnd())
      return false;
    const char c = text_[at_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    char32_t unit = 0;
    // A low surrogate may not come first; it is accepted only right after a high one.
    if (!Hex4(unit) || (unit >= 0xDC00 && unit <= 0xDFFF))
      return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      char32_t low = 0;
      if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF)
        return false;
      // Each half carries ten bits. D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, unit);
    return true;
  }

  // The rest of a string after its opening quote: control characters only escaped, and only
  // well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
  bool ReadString(std::string& out) {
    for (;;) {
      if (AtEnd())
        return false;
      const unsigned char c = Peek();
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c == '\\') {
        ++at_;
        if (!ReadEscape(out))
          return false;
        continue;
      }
      if (c < 0x20)
        return false;
      std::size_t length = 1;
      unsigned char least = 0x80;  // the second byte's range
      unsigned char most = 0xBF;
      // Lead bytes below 0xC2 could only start overlong forms. The narrowed second byte does the
      // rest: after E0 and F0 it bars overlong forms, after ED surrogates, and after F4 values
      // past the last code point.
      if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
      } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        least = c == 0xE0 ? 0xA0 : 0x80;
        most = c == 0xED ? 0x9F : 0xBF;
      } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        least = c == 0xF0 ? 0x90 : 0x80;
        most = c == 0xF4 ? 0x8F : 0xBF;
      } else if (c >= 0x80) {
        return false;
      }
      // The whole sequence must be in the text before its later bytes are read below.
      if (at_ + length > text_.size())
        return false;
      for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text_[at_ + k]);
        if (next < (k == 1 ? least : 0x80) || next > (k == 1 ? most : 0xBF))
          return false;
      }
      out.append(text_.substr(at_, length));
      at_ += length;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

std::optional<Document> Document::Parse(std::string_view text) {
  return Reader(text).Read();
}

// --- Writing

namespace {

// The caller's text is expected to be UTF-8 already; it is not checked here.
void AppendEscaped(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Without the cast, UTF-8 bytes would be negative where char is signed and would be
        // escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;  // UTF-8 as it is
        }
    }
  }
  out += '"';
}

}  // namespace

// The caller has already written the indent and any name, and adds the comma and line break
// afterwards. Each level of nesting costs one level of recursion.
void Document::DumpNode(Node node, int depth, std::string& out) const {
  const NodeData& n = nodes_[node];
  switch (n.kind) {
    case Kind::Null:
      out += "null";
      return;
    case Kind::Boolean:
      out += n.truth ? "true" : "false";
      return;
    case Kind::Number: {
      if (n.negative)
        out += '-';
      // The largest 64-bit magnitude has 20 digits, so to_chars always has room.
      char digits[24];
      const auto end = std::to_chars(std::begin(digits), std::end(digits), n.magnitude).ptr;
      out.append(digits, end);
      return;
    }
    case Kind::String:
      AppendEscaped(out, n.text);
      return;
    case Kind::Array:
    case Kind::Object:
      break;
  }
  if (n.first == kNone) {
    out += n.kind == Kind::Array ? "[]" : "{}";
    return;
  }
  out += n.kind == Kind::Array ? "[\n" : "{\n";
  // Children stand two spaces deeper than their container: at depth 0 they get 2 spaces, and the
  // closing bracket gets none.
  const auto indent = static_cast<std::size_t>(2 * (depth + 1));
  auto writeChild = [&](Node child, bool last) {
    out.append(indent, ' ');
    if (n.kind == Kind::Object) {
      AppendEscaped(out, nodes_[child].name);
      out += ": ";
    }
    DumpNode(child, depth + 1, out);
    out += last ? "\n" : ",\n";
  };
  if (n.kind == Kind::Array) {
    for (Node child = n.first; child != kNone; child = nodes_[child].next)
      writeChild(child, nodes_[child].next == kNone);
  } else {
    // An object's members in byte order of their names, members of one name in their order.
    std::vector<Node> members = Items(node);
    // Only the list of indices is sorted; the document keeps its own order. Stability matters for
    // repeated names: the last one stays last, so Find picks the same member once the text is read
    // back.
    std::stable_sort(members.begin(), members.end(),
                     [this](Node a, Node b) { return nodes_[a].name < nodes_[b].name; });
    for (std::size_t i = 0; i < members.size(); ++i)
      writeChild(members[i], i + 1 == members.size());
  }
  out.append(static_cast<std::size_t>(2 * depth), ' ');
  out += n.kind == Kind::Array ? ']' : '}';
}

std::string Document::Dump() const {
  std::string out;
  // Two dozen bytes a value is about what the layouts file takes; the text grows in place.
  out.reserve(nodes_.size() * 24);
  DumpNode(kRoot, 0, out);
  return out;
}

}  // namespace vantrel::json
