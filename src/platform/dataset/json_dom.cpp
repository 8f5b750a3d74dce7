/*
 * Turns JSON text into a Node tree that keeps every number as its text. Parse drops a leading BOM
 * and rewrites CESU-8 surrogate pairs into plain UTF-8. It then runs nlohmann's SAX parser with a
 * TreeBuilder that receives the events. TreeBuilder keeps a stack of pointers to the open
 * containers, and every value or container start goes through Add, which appends it to the
 * innermost one. The first error message recorded becomes the SyntaxError text.
 */
#include "platform/dataset/json_dom.h"

#include <nlohmann/json.hpp>

#include "platform/dataset/utf8.h"

namespace qorm::platform::dataset::json {
namespace {

// ASCII-only folding: bytes outside A-Z, including every byte of a multi-byte UTF-8 character, are
// compared unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Builds the tree from nlohmann's SAX events; its number_float event carries the token text,
// which is what keeps big decimals exact.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TreeBuilder(int max_depth) : max_depth_(max_depth) {}

  Node& root() { return root_; }
  const std::string& error() const { return error_; }

  bool null() override { return Add(Node{}) != nullptr; }
  bool boolean(bool val) override {
    Node n;
    n.kind = Node::Kind::kBool;
    n.boolean = val;
    return Add(std::move(n)) != nullptr;
  }
  // Integer events arrive already converted, so their text is rebuilt with std::to_string. Float
  // events keep the source token instead, so 0.10 stays "0.10" rather than becoming a rounded
  // double.
  bool number_integer(number_integer_t val) override { return Number(std::to_string(val)); }
  bool number_unsigned(number_unsigned_t val) override { return Number(std::to_string(val)); }
  bool number_float(number_float_t, const string_t& s) override { return Number(s); }
  bool string(string_t& val) override {
    Node n;
    n.kind = Node::Kind::kString;
    n.text = std::move(val);
    return Add(std::move(n)) != nullptr;
  }
  bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
  bool start_object(std::size_t) override { return Open(Node::Kind::kObject); }
  bool key(string_t& val) override {
    pending_key_ = std::move(val);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Node::Kind::kArray); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    return Fail("invalid JSON near byte " + std::to_string(position) + ": " + ex.what());
  }

 private:
  bool Number(std::string text) {
    Node n;
    n.kind = Node::Kind::kNumber;
    n.text = std::move(text);
    return Add(std::move(n)) != nullptr;
  }
  bool Fail(std::string message) {
    // Only the first message is kept, so a later failure cannot overwrite the one that stopped the
    // parse.
    if (error_.empty()) error_ = std::move(message);
    return false;
  }
  // Appends a value to the open container (or makes it the root); nullptr on failure.
  Node* Add(Node n) {
    if (stack_.empty()) {
      if (has_root_) {
        Fail("more than one JSON value");
        return nullptr;
      }
      root_ = std::move(n);
      has_root_ = true;
      return &root_;
    }
    // A container's vector only grows while it is the innermost open one, so the pointers
    // kept in stack_ stay valid.
    Node* parent = stack_.back();
    // Keys and items grow together, which keeps keys[i] as the name of items[i], as Find expects.
    // The moved-out pending_key_ is overwritten by the next key event.
    if (parent->kind == Node::Kind::kObject) parent->keys.push_back(std::move(pending_key_));
    parent->items.push_back(std::move(n));
    return &parent->items.back();
  }
  bool Open(Node::Kind kind) {
    // The depth counts open containers. With max_depth 1 the outer array opens at stack size 0,
    // and an array inside it is refused because the stack already holds 1.
    if (static_cast<int>(stack_.size()) >= max_depth_) return Fail("JSON nested too deeply");
    Node n;
    n.kind = kind;
    Node* added = Add(std::move(n));
    if (added == nullptr) return false;
    stack_.push_back(added);
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }

  int max_depth_;
  Node root_;
  bool has_root_ = false;
  std::vector<Node*> stack_;
  std::string pending_key_;
  std::string error_;
};

}  // namespace

const Node* Node::Find(std::string_view key) const {
  if (kind != Kind::kObject) return nullptr;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Linear scan; with duplicate names the earliest member wins.
    if (EqualsNoCase(keys[i], key)) return &items[i];
  }
  return nullptr;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

Node Parse(std::string_view text, int max_depth) {
  // The UTF-8 byte-order mark is skipped before anything else reads the text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::string normalised = NormaliseCesu8(text);
  TreeBuilder builder(max_depth);
  const bool ok = nlohmann::json::sax_parse(normalised, &builder);
  if (!ok) {
    // If the parse failed without a handler recording a message, a generic text is used.
    throw SyntaxError(builder.error().empty() ? "invalid JSON" : builder.error());
  }
  return std::move(builder.root());
}

}  // namespace qorm::platform::dataset::json
