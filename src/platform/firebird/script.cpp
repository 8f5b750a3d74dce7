/*
 * Splits isql-style scripts into statements and runs them on an attachment. SplitScript scans the
 * text with SkipLiteralOrComment, so terminators inside literals and comments are ignored; it
 * applies SET TERM as it goes and records the line where each statement starts. RunScript
 * classifies each statement by its first two words and then skips it, ends the transaction,
 * executes it, or executes and commits it; errors are rethrown with the line and an excerpt.
 * CreateDatabaseFromScripts reads and decodes every file before creating the database, runs the
 * files in order, and prefixes each error with the file name.
 */
#include "platform/firebird/script.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/firebird/sql_text.h"
#include "platform/text/windows1252.h"

namespace qorm::platform::firebird {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Position of the first character that is neither blank nor part of a comment.
size_t SkipBlankAndComments(std::string_view s, size_t pos) {
  while (pos < s.size()) {
    if (IsSpace(s[pos])) {
      ++pos;
      continue;
    }
    // Only comment openers are skipped here; a quote belongs to the statement text and stops the
    // scan.
    bool comment = s.compare(pos, 2, "--") == 0 || s.compare(pos, 2, "/*") == 0;
    if (!comment) break;
    pos = SkipLiteralOrComment(s, pos);
  }
  return pos;
}

// The upper-cased words at the start of a statement (as many as asked).
std::vector<std::string> LeadingWords(std::string_view sql, size_t count) {
  std::vector<std::string> words;
  size_t i = 0;
  while (words.size() < count) {
    i = SkipBlankAndComments(sql, i);
    size_t end = i;
    while (end < sql.size() && !IsSpace(sql[end]) && sql[end] != '(' && sql[end] != ';') ++end;
    // The loop stops at the end of the text, or at a '(' or ';' right after blanks, so fewer words
    // than asked may be returned.
    if (end == i) break;
    words.push_back(ToUpperAscii(sql.substr(i, end - i)));
    i = end;
  }
  return words;
}

// Adds the newlines found between from and to to line; this carries the current line number
// forward as the scan advances.
int CountLines(std::string_view s, size_t from, size_t to, int line) {
  for (size_t i = from; i < to; ++i)
    if (s[i] == '\n') ++line;
  return line;
}

enum class Kind { kSkip, kCommit, kRollback, kData, kDefinition, kUnsupported };

Kind Classify(const std::string& sql) {
  std::vector<std::string> w = LeadingWords(sql, 2);
  if (w.empty()) return Kind::kSkip;
  const std::string& first = w[0];
  // An empty second word matches none of the lists below.
  std::string second = w.size() > 1 ? w[1] : "";
  if (first == "COMMIT") return Kind::kCommit;
  if (first == "ROLLBACK") return Kind::kRollback;
  if (first == "SET") {
    // isql's session settings; SET GENERATOR and SET STATISTICS are real statements.
    static const char* const kIsqlSettings[] = {
        "NAMES", "SQL", "AUTODDL", "AUTO", "BAIL", "ECHO", "LIST", "STATS", "HEADING", "COUNT",
        "PLAN", "PLANONLY", "TIME", "WARNINGS", "WNG", "BLOBDISPLAY", "BLOB", "ROWCOUNT",
        "WIDTH", "SQLDA_DISPLAY", "KEEP_TRAN_PARAMS", "EXPLAIN", "MAXROWS", "TRANSACTION"};
    for (const char* s : kIsqlSettings)
      if (second == s) return Kind::kSkip;
    // Any other SET statement is executed and committed like DDL.
    return Kind::kDefinition;
  }
  static const char* const kIsqlCommands[] = {"CONNECT", "INPUT", "OUTPUT", "SHOW", "SHELL",
                                              "QUIT",    "EXIT",  "EDIT",   "HELP"};
  for (const char* s : kIsqlCommands)
    if (first == s) return Kind::kUnsupported;
  // CREATE or DROP of a DATABASE or SCHEMA is rejected along with the isql commands above.
  if ((first == "CREATE" || first == "DROP") && (second == "DATABASE" || second == "SCHEMA"))
    return Kind::kUnsupported;
  // EXECUTE covers both EXECUTE PROCEDURE and EXECUTE BLOCK, and WITH starts a query; these run in
  // the open transaction and are not committed here.
  static const char* const kData[] = {"INSERT", "UPDATE", "DELETE", "MERGE",
                                      "SELECT", "EXECUTE", "WITH"};
  for (const char* s : kData)
    if (first == s) return Kind::kData;
  // Everything else, such as CREATE TABLE or ALTER, counts as definition and is committed right
  // away.
  return Kind::kDefinition;
}

// Returns at most 120 characters with line breaks turned into spaces; a 130-character statement
// gives its first 120 followed by "...".
std::string Excerpt(const std::string& sql) {
  constexpr size_t kMax = 120;
  std::string one_line;
  for (char c : sql.substr(0, kMax)) one_line.push_back(c == '\n' || c == '\r' ? ' ' : c);
  return sql.size() > kMax ? one_line + "..." : one_line;
}

}  // namespace

std::vector<ScriptStatement> SplitScript(std::string_view script) {
  std::vector<ScriptStatement> statements;
  // After SET TERM the terminator may be longer than one character, for example "!!".
  std::string terminator = ";";
  size_t start = 0, i = 0;
  int start_line = 1;

  // Handles the text between start and end: it drops leading blanks and comments and trailing
  // blanks, then either applies a SET TERM or records a statement.
  auto finish = [&](size_t end) {
    size_t begin = SkipBlankAndComments(script, start);
    if (begin >= end) return;
    std::string_view text = script.substr(begin, end - begin);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return;
    // The statement's line is that of its first real character, so newlines inside the skipped
    // blanks and comments are counted from start_line.
    int line = CountLines(script, start, begin, start_line);
    std::vector<std::string> words = LeadingWords(text, 2);
    if (words.size() == 2 && words[0] == "SET" && words[1] == "TERM") {
      // SET TERM <new> ends with the old terminator.
      size_t pos = SkipBlankAndComments(text, 0) + 3;
      pos = SkipBlankAndComments(text, pos) + 4;
      std::string_view rest = text.substr(std::min(pos, text.size()));
      while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
      // The new terminator is the rest of the statement and must be a single run without blanks.
      // "SET TERM ^ ;" is cut at the old ';', leaving "SET TERM ^", so the new terminator is "^".
      if (rest.empty() || rest.find_first_of(" \t\r\n") != std::string_view::npos)
        throw FirebirdError("Invalid SET TERM at line " + std::to_string(line) + " of the script");
      terminator = std::string(rest);
      return;
    }
    statements.push_back({std::string(text), line});
  };

  while (i < script.size()) {
    // Literals and comments are skipped whole, so a terminator inside them does not end a
    // statement.
    size_t skipped = SkipLiteralOrComment(script, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    if (script.compare(i, terminator.size(), terminator) == 0) {
      size_t length = terminator.size();  // finish() may change the terminator
      finish(i);
      // start_line moves to the terminator's line, ready for the next statement.
      start_line = CountLines(script, start, i, start_line);
      i += length;
      start = i;
      continue;
    }
    ++i;
  }
  // Text after the last terminator still counts, for example a final statement with no ';'.
  finish(script.size());
  return statements;
}

void RunScript(Attachment& attachment, std::string_view script_utf8) {
  for (const ScriptStatement& statement : SplitScript(script_utf8)) {
    try {
      switch (Classify(statement.sql)) {
        case Kind::kSkip: break;
        case Kind::kCommit: attachment.Commit(); break;
        case Kind::kRollback: attachment.Rollback(); break;
        // Data statements stay open until a COMMIT, the next definition's commit, or the final
        // commit.
        case Kind::kData: attachment.ExecuteImmediate(statement.sql); break;
        case Kind::kDefinition:
          attachment.ExecuteImmediate(statement.sql);
          // Committing at once lets later statements use the new object; it also commits any data
          // statements run before it.
          attachment.Commit();
          break;
        case Kind::kUnsupported:
          throw FirebirdError("isql command not supported in scripts");
      }
    } catch (const FirebirdError& e) {
      // The SQL code, GDS code and connection-lost flag are carried over, so callers can still
      // classify the error.
      throw FirebirdError(std::string(e.what()) + "\n(script line " +
                              std::to_string(statement.line) + ": " + Excerpt(statement.sql) + ")",
                          e.sql_code(), e.gds_code(), e.connection_lost());
    }
  }
  // Commits any data statements left after the last COMMIT or definition.
  attachment.Commit();
}

std::unique_ptr<Attachment> CreateDatabaseFromScripts(
    const ConnectionParams& params, const std::vector<std::filesystem::path>& files) {
  // Every file is read and decoded before the database is created, so an unreadable file fails
  // before anything is created.
  std::vector<std::string> scripts;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the script " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // RunScript expects UTF-8, so each file's bytes are converted here.
    scripts.push_back(text::DecodeUnknownText(bytes.str()));
  }
  std::unique_ptr<Attachment> attachment = Attachment::Create(params);
  for (size_t i = 0; i < scripts.size(); ++i) {
    try {
      RunScript(*attachment, scripts[i]);
    } catch (const FirebirdError& e) {
      // The file name goes in front of the line information that RunScript has already added.
      throw FirebirdError(files[i].filename().string() + ": " + e.what(), e.sql_code(),
                          e.gds_code(), e.connection_lost());
    }
  }
  return attachment;
}

}  // namespace qorm::platform::firebird
