#pragma once
// Running schema scripts written for isql: statements separated by the current terminator
// (changed by SET TERM), comments, COMMIT, and DDL that must be committed before use.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/firebird/firebird.h"

namespace qorm::platform::firebird {

struct ScriptStatement {
  std::string sql;  // without its terminator and without leading comments
  int line = 1;     // line of the script where it starts
};

// The statements of a script; SET TERM statements are applied, not returned.
std::vector<ScriptStatement> SplitScript(std::string_view script);

// Runs a script (UTF-8 text) statement by statement. DDL is committed right after each
// statement so that later statements can use it; COMMIT and ROLLBACK end the current
// transaction; isql's own settings (SET NAMES, SET SQL DIALECT, SET AUTODDL...) are ignored.
// Whatever is still open at the end is committed. A failing statement throws FirebirdError with
// the engine's text followed by the line where the statement starts.
void RunScript(Attachment& attachment, std::string_view script_utf8);

// Creates a database and runs the script files on it, in order. The files are in Windows-1252
// (files already in UTF-8 are read as such).
std::unique_ptr<Attachment> CreateDatabaseFromScripts(
    const ConnectionParams& params, const std::vector<std::filesystem::path>& files);

}  // namespace qorm::platform::firebird
