/*
 * Scans Firebird SQL text character by character without a full parser. SkipLiteralOrComment is
 * the shared step: the scanners here and the script splitter call it at each position and treat
 * whatever it spans as one unit. That way parameter markers, FROM keywords and terminators inside
 * strings, quoted identifiers and comments are never examined. ToPositional and MainTableOf also
 * track parenthesis depth to find top-level keywords, and the identifier helpers fold case only
 * for ASCII letters.
 */
#include "platform/firebird/sql_text.h"

namespace qorm::platform::firebird {
namespace {

bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
// '$' may continue a name but not start one, as in RDB$DATABASE.
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '$'; }

// A bracket opener closes with its partner; any other delimiter closes with itself.
char ClosingOf(char open) {
  switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
  }
}

// End of a quoted run whose quote character is doubled to escape it.
size_t SkipQuoted(std::string_view sql, size_t pos, char quote) {
  // Scanning starts after the opening quote. For 'it''s' the doubled quote is stepped over, and
  // the result is just past the final quote.
  size_t i = pos + 1;
  while (i < sql.size()) {
    if (sql[i] == quote) {
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  // When the literal is never closed, the rest of the text belongs to it.
  return sql.size();
}

size_t ReadWord(std::string_view sql, size_t pos) {
  size_t end = pos;
  while (end < sql.size() && IsIdentChar(sql[end])) ++end;
  return end;
}

size_t SkipSpaceAndComments(std::string_view sql, size_t pos) {
  while (pos < sql.size()) {
    char c = sql[pos];
    // Unlike the script splitter's blanks, form feed is not skipped here.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++pos;
      continue;
    }
    // Only '-' or '/' can open a comment; quotes are not skipped, so a quoted name stops the scan.
    if (c == '-' || c == '/') {
      size_t next = SkipLiteralOrComment(sql, pos);
      if (next != pos) {
        pos = next;
        continue;
      }
    }
    break;
  }
  return pos;
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string ToUpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

size_t SkipLiteralOrComment(std::string_view sql, size_t pos) {
  if (pos >= sql.size()) return pos;
  char c = sql[pos];
  char next = pos + 1 < sql.size() ? sql[pos + 1] : '\0';
  if (c == '\'' || c == '"') return SkipQuoted(sql, pos, c);
  if (c == '-' && next == '-') {
    // A line comment ends just after its newline, or at the end of the text.
    size_t eol = sql.find('\n', pos);
    return eol == std::string_view::npos ? sql.size() : eol + 1;
  }
  if (c == '/' && next == '*') {
    size_t end = sql.find("*/", pos + 2);
    return end == std::string_view::npos ? sql.size() : end + 2;
  }
  // Alternative string literal q'{...}' (the delimiter may be any character).
  if ((c == 'q' || c == 'Q') && next == '\'' && pos + 2 < sql.size() &&
      (pos == 0 || !IsIdentChar(sql[pos - 1]))) {
    char close = ClosingOf(sql[pos + 2]);
    // For q'{a}' the search starts after '{' and returns the position just past the closing "}'".
    for (size_t i = pos + 3; i + 1 < sql.size(); ++i)
      if (sql[i] == close && sql[i + 1] == '\'') return i + 2;
    return sql.size();
  }
  return pos;
}

PositionalSql ToPositional(std::string_view sql) {
  PositionalSql result;
  result.sql.reserve(sql.size());
  // The statement is treated as an EXECUTE BLOCK only when its first two words are EXECUTE and
  // BLOCK, in any case.
  size_t start = SkipSpaceAndComments(sql, 0);
  bool execute_block = false;
  {
    size_t w1 = ReadWord(sql, start);
    size_t s2 = SkipSpaceAndComments(sql, w1);
    size_t w2 = ReadWord(sql, s2);
    execute_block = EqualsIgnoreCase(sql.substr(start, w1 - start), "EXECUTE") &&
                    EqualsIgnoreCase(sql.substr(s2, w2 - s2), "BLOCK");
  }
  bool params_active = true;
  int depth = 0;
  size_t i = 0;
  while (i < sql.size()) {
    size_t skipped = SkipLiteralOrComment(sql, i);
    if (skipped != i) {
      result.sql.append(sql.substr(i, skipped - i));
      i = skipped;
      continue;
    }
    char c = sql[i];
    // A colon followed by a letter or '_' is a parameter. In A[1:2] the colon is followed by a
    // digit, and '12:30' sits inside a literal, so neither matches.
    if (c == ':' && params_active && i + 1 < sql.size() && IsIdentStart(sql[i + 1])) {
      size_t end = ReadWord(sql, i + 1);
      result.names.emplace_back(sql.substr(i + 1, end - i - 1));
      result.sql.push_back('?');
      i = end;
      continue;
    }
    // Copying whole words means AS is matched only as a complete word, never inside names such as
    // CAST or BASE.
    if (IsIdentChar(c)) {
      size_t end = ReadWord(sql, i);
      // Requiring depth 0 keeps an AS inside parentheses, such as CAST(:X AS INTEGER) in the input
      // list, from ending the parameter section.
      if (execute_block && params_active && depth == 0 &&
          EqualsIgnoreCase(sql.substr(i, end - i), "AS")) {
        params_active = false;
      }
      result.sql.append(sql.substr(i, end - i));
      i = end;
      continue;
    }
    // Unbalanced text can push depth below zero; it is only ever compared with zero.
    if (c == '(') ++depth;
    if (c == ')') --depth;
    result.sql.push_back(c);
    ++i;
  }
  return result;
}

std::string MainTableOf(std::string_view sql) {
  int depth = 0;
  size_t i = 0;
  while (i < sql.size()) {
    size_t skipped = SkipLiteralOrComment(sql, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    char c = sql[i];
    if (IsIdentChar(c)) {
      size_t end = ReadWord(sql, i);
      // Only a FROM at depth 0 counts, so subqueries and EXTRACT(YEAR FROM D) are passed over.
      if (depth == 0 && EqualsIgnoreCase(sql.substr(i, end - i), "FROM")) {
        size_t name = SkipSpaceAndComments(sql, end);
        if (name >= sql.size()) return "";
        // A quoted name is returned as written, including its quotes and any doubled quotes.
        if (sql[name] == '"') return std::string(sql.substr(name, SkipQuoted(sql, name, '"') - name));
        // Anything else after FROM, such as the '(' of a derived table, gives "".
        if (!IsIdentStart(sql[name])) return "";
        return std::string(sql.substr(name, ReadWord(sql, name) - name));
      }
      i = end;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    ++i;
  }
  return "";
}

std::string NormalizeIdentifier(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
    std::string out;
    // Copies the inner text and turns each doubled quote into one, so "Mi""x" gives Mi"x; the i +
    // 2 bound stops the closing quote from being taken as the second of a pair.
    for (size_t i = 1; i + 1 < name.size(); ++i) {
      out.push_back(name[i]);
      if (name[i] == '"' && i + 2 < name.size() && name[i + 1] == '"') ++i;
    }
    return out;
  }
  // Unquoted names are folded to upper case, matching how they are stored.
  return ToUpperAscii(name);
}

std::string QuoteIdentifier(std::string_view stored_name) {
  std::string out = "\"";
  for (char c : stored_name) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  out.push_back('"');
  return out;
}

}  // namespace qorm::platform::firebird
