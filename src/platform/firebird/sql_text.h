#pragma once
// Lexical helpers over Firebird SQL text: skipping literals and comments, turning :NAME
// parameters into positional ones, finding the main table of a SELECT.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qorm::platform::firebird {

// If a string literal, a quoted identifier or a comment starts at `pos`, returns the position
// just after it (or the text's end when it is not closed); otherwise returns `pos`.
size_t SkipLiteralOrComment(std::string_view sql, size_t pos);

struct PositionalSql {
  std::string sql;                 // the text with every :NAME replaced by ?
  std::vector<std::string> names;  // the name of each ?, in order (as written)
};

// Replaces :NAME parameters with '?' outside literals, quoted identifiers and comments. A name
// may appear several times; each occurrence is its own positional parameter. In an EXECUTE
// BLOCK only its input list (before the top-level AS) holds parameters: the body's :VARIABLE
// references belong to PSQL.
PositionalSql ToPositional(std::string_view sql);

// The first table after a top-level FROM, exactly as written (with its quotes if quoted), or ""
// when there is none.
std::string MainTableOf(std::string_view sql);

// The name as stored in the system tables: an unquoted name in upper case, a quoted one
// without its quotes.
std::string NormalizeIdentifier(std::string_view name);

// "NAME" with embedded quotes doubled, for building SQL from stored names.
std::string QuoteIdentifier(std::string_view stored_name);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ToUpperAscii(std::string_view s);

}  // namespace qorm::platform::firebird
