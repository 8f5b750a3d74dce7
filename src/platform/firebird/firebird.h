#pragma once
// Thin layer over Firebird's OO API: attachments (embedded or server), read-committed
// transactions, statements with :NAME parameters, queries into datasets, blobs, and exact
// NUMERIC(18,4). Errors are FirebirdError carrying the engine's text.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataset/dataset.h"

namespace qorm::platform::firebird {

class FirebirdError : public std::runtime_error {
 public:
  FirebirdError(const std::string& message, int sql_code = 0, int gds_code = 0,
                bool connection_lost = false)
      : std::runtime_error(message), sql_code_(sql_code), gds_code_(gds_code),
        connection_lost_(connection_lost) {}
  int sql_code() const { return sql_code_; }
  int gds_code() const { return gds_code_; }  // first isc_ code of the status vector
  // The engine reported the attachment lost or shut down; it is useless from now on.
  bool connection_lost() const { return connection_lost_; }
 private:
  int sql_code_, gds_code_;
  bool connection_lost_;
};

enum class Engine { kEmbedded, kServer };

struct ConnectionParams {
  Engine engine = Engine::kEmbedded;
  std::string database;     // file path of the .FDB
  std::string server = "127.0.0.1";
  int port = 3050;
  std::string user = "SYSDBA";
  std::string password;     // never logged
  std::string role;
  // When set, the attachment switches the database's forced writes on or off (a database
  // setting that stays). Off makes bulk creation fast; a shop's database keeps it on.
  std::optional<bool> forced_writes;
  // Identity of the database for the pool: engine + server + port + database + user + role.
  std::string Key() const;
  // What the client library is given: the file path (embedded) or "server/port:path".
  std::string ConnectionString() const;
};

// Named parameters: names are matched without regard to case, ":NAME" in the SQL text (outside
// literals, quoted names and comments; a name may appear several times). Each value travels in
// the form that holds it exactly and the engine converts it to the parameter's type: Money as a
// scaled integer, a double bound to NUMERIC as its 15-digit decimal, "dd/mm/yyyy" text bound to
// a date as a Brazilian date, a string bound to a BLOB as its bytes. Names in the map that the
// SQL does not use are ignored; a :NAME without a value throws FirebirdError naming it.
using Params = std::map<std::string, dataset::Value, std::less<>>;

enum class TransactionKind { kReadWrite, kReadOnly };

// One connection to a database with at most one current transaction. Used by one thread at a
// time; each call makes its own engine status object.
class Attachment {
 public:
  // Opens an existing database. Throws FirebirdError.
  static std::unique_ptr<Attachment> Open(const ConnectionParams& params);
  // Creates a new WIN1252 database (dialect 3, page size 8192). Throws FirebirdError.
  static std::unique_ptr<Attachment> Create(const ConnectionParams& params);
  ~Attachment();
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  // The attachment's current transaction: started on first use (read committed, record
  // version, wait), ended by Commit or Rollback. A statement outside an explicit Start
  // runs in this transaction too.
  void StartTransaction(TransactionKind kind = TransactionKind::kReadWrite);
  bool InTransaction() const;
  void Commit();
  void Rollback();

  // Runs a statement in the current transaction (started when needed). Returns rows affected.
  int64_t Execute(std::string_view sql, const Params& params = {});
  // Runs a query and reads all rows into a dataset whose fields describe the columns as
  // FireDAC would for a WIN1252 Firebird database: VARCHAR/CHAR AnsiString (size in
  // characters, CHAR fixed-length), SMALLINT/INTEGER/BIGINT Int16/32/64, NUMERIC on
  // SMALLINT/INTEGER Currency (precision 4/9), on BIGINT FmtBCD(18, scale), DOUBLE Double(16),
  // DATE, TIME, TIMESTAMP DateTimeStamp, BOOLEAN, text BLOB Memo, other BLOB Blob. The first
  // table after FROM is the update table: its primary-key columns are in_key, other tables'
  // columns and expressions are not updatable. Values: exact decimals as Money (text when the
  // scale passes four digits), blobs read whole, CHAR keeps its padding.
  dataset::Dataset Query(std::string_view sql, const Params& params = {});
  // First column of the first row, or NULL when there is no row.
  dataset::Value Scalar(std::string_view sql, const Params& params = {});
  // Runs an executable procedure ("EXECUTE PROCEDURE X(:A, :B)") and returns its outputs as
  // one row (field names = output names).
  dataset::Dataset ExecuteProcedure(std::string_view sql, const Params& params = {});
  // Runs DDL or a script statement outside parameter handling (CREATE TABLE, SET TERM-less
  // procedure bodies). Uses the current transaction; DDL must be committed before use.
  void ExecuteImmediate(std::string_view sql);
  // Runs fn in a separate transaction of this attachment that is committed at once (rolled
  // back on exception), leaving the current transaction untouched.
  void InAutonomousTransaction(const std::function<void(Attachment&)>& fn);

  // Primary-key columns of a table, in key order (upper case), from the system tables.
  std::vector<std::string> PrimaryKey(std::string_view table);

  // False after the engine reported the connection lost or shut down.
  bool IsHealthy() const;
  // Asks the engine whether the attachment still works; false (and unhealthy) when not.
  bool Ping();

  struct Impl;
 private:
  explicit Attachment(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A table edited in memory and written in one go, as FireDAC's cached updates do: rows are
// appended or edited in the dataset; Apply writes inserted rows as INSERT and modified rows as
// UPDATE keyed by the table's primary key (original key values), deleted rows as DELETE, in row
// order. Only columns that were assigned are written on insert; only changed ones on update.
class CachedTable {
 public:
  // Opens `select_sql` (normally a SELECT * FROM TABLE WHERE ... ) to get the fields and any
  // existing rows. The table name is taken from the first "FROM <name>" of the text.
  CachedTable(Attachment& attachment, std::string_view select_sql, const Params& params = {});
  const std::string& table() const { return table_; }
  dataset::Dataset& data() { return data_; }

  size_t Append();                       // new row (NULL values); returns its index
  void Set(size_t row, std::string_view field, dataset::Value v);
  const dataset::Value& Get(size_t row, std::string_view field) const;
  void Delete(size_t row);
  bool HasChanges() const;
  // Writes the pending changes through the attachment's current transaction; the first failing
  // row stops it with FirebirdError. On success the change log is cleared.
  void Apply();
  void CancelUpdates();                  // discards pending changes

 private:
  Attachment& attachment_;
  std::string table_;
  dataset::Dataset data_;
  std::vector<std::vector<bool>> assigned_;  // per row, per field: assigned since append/edit
};

// Engine shutdown at process end: detaches everything still attached and stops the engine's
// threads (fb_shutdown). Call it after the pool is cleared, from ordinary code (the thread that
// sigwait()s for SIGTERM/SIGINT), never from a signal handler. The host must block SIGTERM and
// SIGINT before the first attach, or the embedded engine takes those signals over.
void ShutdownEngine();

}  // namespace qorm::platform::firebird
