#pragma once
// "qormserver init-demo DIR": a ready-to-serve application folder with the demo database.

#include <string>

namespace qorm::host {

inline constexpr const char* kDemoAccessTag = "demo-tag-qorm";
inline constexpr const char* kDemoAuthPassword = "demo-senha-qorm";

// Creates the folder layout, "Conexao.ini", "QORMServer.ini" and Dados/PLUMAVERO.FDB from the
// built-in scripts. Refuses (throws) when DIR already holds a database.
void InitDemo(const std::string& dir);

// Creates a database file from the built-in scripts: the schema, and the demo data when asked.
// Forced writes are off while the scripts run (each DDL commit would wait for the disk) and are
// left as `forced_writes` says at the end.
void CreateDatabase(const std::string& fdb_path, bool with_demo_data, bool forced_writes = true);

}  // namespace qorm::host
