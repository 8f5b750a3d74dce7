#pragma once
// A small JSON tree for documents whose numbers must keep their exact text (30-digit decimals,
// unsigned 64-bit integers) and whose member names are matched case-insensitively.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qorm::platform::dataset::json {

struct Node {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::string text;                 // a string's value or a number's token text
  std::vector<Node> items;          // array elements, or object member values
  std::vector<std::string> keys;    // object member names, parallel to items

  bool IsNull() const { return kind == Kind::kNull; }
  // First member whose name matches case-insensitively; nullptr when absent.
  const Node* Find(std::string_view key) const;
};

class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses UTF-8 JSON; a leading BOM and CESU-8 surrogate pairs are accepted. Nesting deeper
// than `max_depth` is refused. Throws SyntaxError saying where the text is wrong.
Node Parse(std::string_view text, int max_depth = 256);

bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace qorm::platform::dataset::json
