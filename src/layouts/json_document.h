// A JSON text as a tree, for the layouts file: read strictly (RFC 8259, UTF-8 checked, a \u
// escape of half a surrogate pair refused, a number too large for a double refused) and written
// with two-space indents and each object's names in byte order. The nodes live in one array, so
// no depth of nesting needs more stack than another, neither reading nor freeing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::json {

enum class Kind : std::uint8_t { Null, Boolean, Number, String, Array, Object };

class Document {
 public:
  using Node = std::uint32_t;
  static constexpr Node kRoot = 0;
  static constexpr Node kNone = 0xFFFFFFFFu;

  // A document whose root is an empty value of that kind, to be filled with the Add calls.
  explicit Document(Kind root = Kind::Object);
  // Empty when the bytes are not one JSON value (a UTF-8 byte-order mark before it is passed
  // over).
  static std::optional<Document> Parse(std::string_view text);

  Kind KindOf(Node node) const { return nodes_[node].kind; }
  bool Truth(Node node) const { return nodes_[node].truth; }
  // A number without fraction or exponent within 64 bits: from -2^63 to 2^64 - 1.
  bool IsWhole(Node node) const { return nodes_[node].whole; }
  // A whole number from 0; "-0" is whole but not from 0, as it is written with a sign.
  bool IsWholeFromZero(Node node) const { return nodes_[node].whole && !nodes_[node].negative; }
  std::uint64_t Unsigned(Node node) const { return nodes_[node].magnitude; }
  std::int64_t Signed(Node node) const;
  const std::string& Text(Node node) const { return nodes_[node].text; }

  // The member of that name (the last, when the text names it twice); kNone when there is none.
  Node Find(Node object, std::string_view name) const;
  // The items of an array in their order.
  std::vector<Node> Items(Node array) const;

  // Room for that many values in all, made at once, before a document is filled.
  void Reserve(std::size_t nodes);
  Node AddObject(Node parent, std::string_view name = {});
  Node AddArray(Node parent, std::string_view name = {});
  void AddText(Node parent, std::string_view name, std::string text);
  void AddBoolean(Node parent, std::string_view name, bool value);
  void AddSigned(Node parent, std::string_view name, std::int64_t value);
  void AddUnsigned(Node parent, std::string_view name, std::uint64_t value);

  // The text, indented by two spaces a level, without a line break at its end.
  std::string Dump() const;

 private:
  struct NodeData {
    Kind kind = Kind::Null;
    bool truth = false;
    bool whole = false;
    bool negative = false;
    std::uint64_t magnitude = 0;
    std::string name;  // the member's name, in an object
    std::string text;  // a string's UTF-8
    Node first = kNone;
    Node last = kNone;
    Node next = kNone;
  };
  class Reader;

  Node Add(Node parent, std::string_view name, Kind kind);
  void DumpNode(Node node, int depth, std::string& out) const;

  std::vector<NodeData> nodes_;
};

}  // namespace vantrel::json
