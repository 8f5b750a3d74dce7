/*
 * Opens or creates a Firebird database through the engine's object interface and runs SQL on it
 * with :NAME parameters. An Attachment holds at most one current transaction. Statements run
 * without an explicit StartTransaction begin a read-write one lazily, and it stays open until
 * Commit or Rollback. Every engine call passes through Impl::Call, which turns engine exceptions
 * into FirebirdError and marks the attachment unhealthy when the connection is lost. Impl::Run
 * prepares, binds, executes and reads the rows. For Query, DescribeKeys then marks column flags
 * using primary keys looked up in the system tables and cached per table. InAutonomousTransaction
 * parks the current transaction while a separate, lock-timed one runs.
 */
#include <firebird/Interface.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "platform/firebird/fb_api.h"
#include "platform/firebird/firebird.h"
#include "platform/firebird/message.h"
#include "platform/firebird/sql_text.h"

namespace qorm::platform::firebird {
namespace {

using dataset::Dataset;
using dataset::Value;
using Firebird::ThrowStatusWrapper;

// Used when preparing statements, executing immediate SQL and creating a database, so all three
// parse SQL the same way.
constexpr int kDialect = 3;
// Applied only when a database is created.
constexpr int kPageSize = 8192;
// An autonomous transaction may wait for a row that the outer transaction of the same
// attachment holds; nobody would ever release it, so its waits are bounded.
constexpr int kAutonomousLockTimeoutSeconds = 30;

// Read committed with record versions, waiting on lock conflicts without a timeout. These tags
// also seed the autonomous transaction's parameters.
const unsigned char kReadWriteTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                       isc_tpb_rec_version, isc_tpb_wait};
const unsigned char kReadOnlyTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                      isc_tpb_rec_version};

// Frees a statement, closes a cursor or releases metadata at scope end, also on errors.
class StatementHolder {
 public:
  // Takes ownership of the statement interface; a null pointer is allowed and ignored.
  explicit StatementHolder(Firebird::IStatement* s) : s_(s) {}
  // A failed free falls back to release, so the reference is still dropped and the destructor
  // never throws.
  ~StatementHolder() {
    if (!s_) return;
    try {
      detail::Status status;
      s_->free(status.get());
    } catch (...) {
      s_->release();
    }
  }
  // Copying is disabled so that each statement is freed exactly once.
  StatementHolder(const StatementHolder&) = delete;
  StatementHolder& operator=(const StatementHolder&) = delete;

 private:
  Firebird::IStatement* s_;
};

class MetadataHolder {
 public:
  // Owns one reference to the metadata and releases it at scope end.
  explicit MetadataHolder(Firebird::IMessageMetadata* m) : m_(m) {}
  ~MetadataHolder() {
    if (m_) m_->release();
  }
  MetadataHolder(const MetadataHolder&) = delete;
  MetadataHolder& operator=(const MetadataHolder&) = delete;

 private:
  Firebird::IMessageMetadata* m_;
};

// An exact name match wins. Otherwise the first key equal to the name ignoring case is used, in
// the container's iteration order.
const Value* FindParam(const Params& params, const std::string& name) {
  auto exact = params.find(name);
  if (exact != params.end()) return &exact->second;
  for (const auto& [key, value] : params)
    if (EqualsIgnoreCase(key, name)) return &value;
  return nullptr;
}

// Only a name of two or more characters that starts with a double quote goes through
// NormalizeIdentifier; any other name keeps its spelling.
std::string Unquoted(const std::string& raw) {
  if (raw.size() >= 2 && raw.front() == '"') return NormalizeIdentifier(raw);
  return raw;
}

}  // namespace

std::string ConnectionParams::Key() const {
  // The user name is upper-cased so user names that differ only in case give the same key, while
  // database and role stay as written.
  std::string user_key = ToUpperAscii(user);
  if (engine == Engine::kEmbedded) return "embedded|" + database + "|" + user_key + "|" + role;
  return "server|" + server + "|" + std::to_string(port) + "|" + database + "|" + user_key + "|" +
         role;
}

std::string ConnectionParams::ConnectionString() const {
  if (engine == Engine::kEmbedded) return database;
  // For a remote server, e.g. server "host", port 3050 and database "/data/a.fdb" give
  // "host/3050:/data/a.fdb".
  return server + "/" + std::to_string(port) + ":" + database;
}

struct Attachment::Impl {
  Firebird::IAttachment* attachment = nullptr;
  // The current transaction, or null when none is open. Current() fills it on demand.
  Firebird::ITransaction* transaction = nullptr;
  // Set to false by MarkLost and never set back.
  bool healthy = true;
  // Primary key column lists keyed by table name. Tables without a key are cached as empty lists.
  // ExecuteImmediate clears the cache.
  std::map<std::string, std::vector<std::string>, std::less<>> primary_keys;

  struct Outcome {
    Dataset data;
    int64_t affected = 0;
  };
  // kCountOnly keeps no rows, kRows keeps rows, and kRowsWithKeys also runs DescribeKeys.
  enum class Reading { kCountOnly, kRows, kRowsWithKeys };

  // Runs body with a fresh status; engine failures become FirebirdError, and a lost
  // connection marks the attachment unhealthy.
  template <typename F>
  auto Call(F&& body) {
    detail::Status status;
    try {
      // Exceptions that are not engine exceptions, such as a FirebirdError thrown inside Run, pass
      // through unchanged.
      return body(status.get());
    } catch (const Firebird::FbException& e) {
      FirebirdError error = detail::ToError(e);
      if (error.connection_lost()) MarkLost();
      throw error;
    }
  }

  void MarkLost() {
    healthy = false;
    // After a lost connection the transaction is only released; it is not committed or rolled
    // back.
    detail::ReleaseQuietly(transaction);
  }

  Firebird::ITransaction* Begin(ThrowStatusWrapper* st, TransactionKind kind) {
    if (kind == TransactionKind::kReadOnly)
      return attachment->startTransaction(st, sizeof kReadOnlyTpb, kReadOnlyTpb);
    return attachment->startTransaction(st, sizeof kReadWriteTpb, kReadWriteTpb);
  }

  Firebird::ITransaction* BeginAutonomous(ThrowStatusWrapper* st) {
    // Copies every tag of kReadWriteTpb except the version byte, then adds the lock timeout, so
    // waits on locks end after kAutonomousLockTimeoutSeconds.
    Firebird::IXpbBuilder* tpb = detail::Util()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB,
                                                               nullptr, 0);
    try {
      for (unsigned char tag : kReadWriteTpb)
        if (tag != isc_tpb_version3) tpb->insertTag(st, tag);
      tpb->insertInt(st, isc_tpb_lock_timeout, kAutonomousLockTimeoutSeconds);
      Firebird::ITransaction* t = attachment->startTransaction(
          st, tpb->getBufferLength(st), tpb->getBuffer(st));
      // The builder is disposed on both the success path and the error path.
      tpb->dispose();
      return t;
    } catch (...) {
      tpb->dispose();
      throw;
    }
  }

  Firebird::ITransaction* Current(ThrowStatusWrapper* st) {
    // Statements run outside an explicit transaction all share this read-write transaction until
    // Commit or Rollback.
    if (!transaction) transaction = Begin(st, TransactionKind::kReadWrite);
    return transaction;
  }

  Outcome Run(ThrowStatusWrapper* st, std::string_view sql, const Params& params,
              Reading reading) {
    // Rewrites :NAME markers into positional ones. Each value is looked up in marker order, before
    // anything is prepared, so a missing name fails early.
    PositionalSql positional = ToPositional(sql);
    std::vector<const Value*> values;
    values.reserve(positional.names.size());
    for (const std::string& name : positional.names) {
      const Value* v = FindParam(params, name);
      if (!v) throw FirebirdError("Parameter :" + name + " has no value");
      values.push_back(v);
    }
    Firebird::ITransaction* tra = Current(st);
    Firebird::IStatement* statement =
        attachment->prepare(st, tra, 0, positional.sql.c_str(), kDialect,
                            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    // Declared before the metadata holders, so the metadata is released before the statement is
    // freed.
    StatementHolder statement_holder(statement);
    Firebird::IMessageMetadata* in = statement->getInputMetadata(st);
    MetadataHolder in_holder(in);
    // The engine's parameter count must equal the number of markers found in the text; otherwise
    // nothing is executed.
    if (in->getCount(st) != values.size())
      throw FirebirdError("The statement has " + std::to_string(in->getCount(st)) +
                          " parameters but " + std::to_string(values.size()) + " :NAME markers");
    detail::InputMessage input(st, attachment, tra, in, values, positional.names);
    Firebird::IMessageMetadata* out = statement->getOutputMetadata(st);
    MetadataHolder out_holder(out);
    unsigned columns = out->getCount(st);

    Outcome result;
    bool keep_rows = reading != Reading::kCountOnly;
    if (keep_rows)
      for (unsigned c = 0; c < columns; ++c) result.data.AddField(detail::DescribeColumn(st, out, c));
    // One buffer the size of a full output message, reused for every fetched row.
    std::vector<unsigned char> row(out->getMessageLength(st));
    // Reads every column from the buffer just filled; it does nothing when rows are not kept.
    auto take_row = [&] {
      if (!keep_rows) return;
      dataset::Row& r = result.data.AppendRow(dataset::RowState::kUnchanged);
      for (unsigned c = 0; c < columns; ++c)
        r.values[c] = detail::ReadColumn(st, attachment, tra, out, row.data(), c);
    };

    unsigned type = statement->getType(st);
    // Selects are read through a cursor. affected counts the fetched rows even for kCountOnly, so
    // Execute on a select returns its row count.
    if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
      Firebird::IResultSet* cursor =
          statement->openCursor(st, tra, input.metadata(), input.buffer(), out, 0);
      try {
        while (cursor->fetchNext(st, row.data()) == Firebird::IStatus::RESULT_OK) {
          take_row();
          ++result.affected;
        }
        cursor->close(st);
      } catch (...) {
        // On any error the cursor is released without a clean close before the exception moves on.
        detail::ReleaseQuietly(cursor);
        throw;
      }
    } else {
      // Statements that return output values without a cursor give at most one row here; affected
      // comes from the engine's record count.
      statement->execute(st, tra, input.metadata(), input.buffer(), columns ? out : nullptr,
                         columns ? row.data() : nullptr);
      if (columns) take_row();
      result.affected = static_cast<int64_t>(statement->getAffectedRecords(st));
    }
    if (reading == Reading::kRowsWithKeys) DescribeKeys(st, sql, result.data);
    return result;
  }

  // Describes the columns as FireDAC does for a query whose update table is the first one
  // after FROM: that table's columns are updatable (its primary key marked), a joined
  // table's columns are not updatable, expressions are read-only.
  void DescribeKeys(ThrowStatusWrapper* st, std::string_view sql, Dataset& data) {
    // Set even when no main table is found, in which case the fields keep their flags.
    data.source_id = 1;
    std::string raw = MainTableOf(sql);
    if (raw.empty()) return;
    data.source_name = Unquoted(raw);
    // Normalised so that it can be compared with each field's origin_table.
    std::string table = NormalizeIdentifier(raw);
    const std::vector<std::string>& key = PrimaryKeyOf(st, table);
    for (dataset::FieldDef& f : data.mutable_fields()) {
      // Blob-like columns are never marked searchable.
      uint32_t searchable = dataset::IsBlobLike(f.type) ? 0u : uint32_t{dataset::kSearchable};
      if (f.origin_table == table) {
        // A main-table column is in the key when its origin column appears in the table's primary
        // key list.
        f.in_key = std::find(key.begin(), key.end(), f.origin_column) != key.end();
        f.column_flags = searchable | dataset::kBase | dataset::kOInUpdate | dataset::kOInWhere;
      } else {
        // Joined-table columns get the kOReadOnly flag but keep read_only false; only expressions,
        // which have no origin table, become read_only.
        f.read_only = f.origin_table.empty();
        f.column_flags = searchable | dataset::kOReadOnly;
      }
    }
  }

  const std::vector<std::string>& PrimaryKeyOf(ThrowStatusWrapper* st, const std::string& table) {
    // The cache is checked by exact name, so "orders" and "ORDERS" are cached separately.
    auto cached = primary_keys.find(table);
    if (cached != primary_keys.end()) return cached->second;
    // Runs with kRows, not kRowsWithKeys, so this lookup never calls DescribeKeys again. It uses
    // the current transaction and may start one.
    Outcome found = Run(st,
                        "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                        "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                        "AND RC.RDB$RELATION_NAME = :TABLE_NAME ORDER BY S.RDB$FIELD_POSITION",
                        {{"TABLE_NAME", table}}, Reading::kRows);
    std::vector<std::string> columns;
    for (const dataset::Row& r : found.data.rows()) columns.push_back(dataset::AsString(r.values[0]));
    // std::map keeps node addresses stable, so this reference stays valid when later tables are
    // added.
    return primary_keys.emplace(table, std::move(columns)).first->second;
  }
};

Attachment::Attachment(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Attachment::~Attachment() {
  if (!impl_) return;
  // Any open transaction, implicit or explicit, is rolled back, so uncommitted work is discarded
  // when the attachment is destroyed.
  if (impl_->transaction) {
    try {
      detail::Status status;
      impl_->transaction->rollback(status.get());
      impl_->transaction = nullptr;
    } catch (...) {
      detail::ReleaseQuietly(impl_->transaction);
    }
  }
  // Detach failures are swallowed and the interface is released instead, so the destructor never
  // throws.
  if (impl_->attachment) {
    try {
      detail::Status status;
      impl_->attachment->detach(status.get());
      impl_->attachment = nullptr;
    } catch (...) {
      detail::ReleaseQuietly(impl_->attachment);
    }
  }
}

namespace {

// Builds the connection parameters, then attaches to or creates the database. Engine failures
// release the builder and dispatcher and are rethrown as FirebirdError.
std::unique_ptr<Attachment::Impl> Connect(const ConnectionParams& params, bool create) {
  detail::Status status;
  ThrowStatusWrapper* st = status.get();
  Firebird::IXpbBuilder* dpb = nullptr;
  Firebird::IProvider* dispatcher = nullptr;
  try {
    dpb = detail::Util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(st, isc_dpb_user_name, params.user.c_str());
    if (!params.password.empty()) dpb->insertString(st, isc_dpb_password, params.password.c_str());
    if (!params.role.empty()) dpb->insertString(st, isc_dpb_sql_role_name, params.role.c_str());
    // Forced writes are sent only when a value is given; otherwise the database's own setting
    // stays.
    if (params.forced_writes) dpb->insertInt(st, isc_dpb_force_write, *params.forced_writes ? 1 : 0);
    // The program speaks UTF-8; the engine converts to and from the WIN1252 database and
    // refuses characters that WIN1252 cannot hold.
    dpb->insertString(st, isc_dpb_lc_ctype, "UTF8");
    // Never fall back from one engine kind to the other.
    dpb->insertString(st, isc_dpb_config, params.engine == Engine::kEmbedded
                                              ? "Providers=Engine12"
                                              : "Providers=Remote");
    // Character set, page size and dialect are set only when the database is created.
    if (create) {
      dpb->insertString(st, isc_dpb_set_db_charset, "WIN1252");
      dpb->insertInt(st, isc_dpb_page_size, kPageSize);
      dpb->insertInt(st, isc_dpb_sql_dialect, kDialect);
    }
    std::string target = params.ConnectionString();
    dispatcher = detail::Master()->getDispatcher();
    auto impl = std::make_unique<Attachment::Impl>();
    impl->attachment =
        create ? dispatcher->createDatabase(st, target.c_str(), dpb->getBufferLength(st),
                                            dpb->getBuffer(st))
               : dispatcher->attachDatabase(st, target.c_str(), dpb->getBufferLength(st),
                                            dpb->getBuffer(st));
    // The dispatcher is released once the attachment exists.
    dispatcher->release();
    dpb->dispose();
    return impl;
  } catch (const Firebird::FbException& e) {
    if (dispatcher) dispatcher->release();
    if (dpb) dpb->dispose();
    throw detail::ToError(e);
  }
}

}  // namespace

std::unique_ptr<Attachment> Attachment::Open(const ConnectionParams& params) {
  // Attaches to an existing database; Create instead makes a new one with WIN1252, kPageSize and
  // kDialect.
  return std::unique_ptr<Attachment>(new Attachment(Connect(params, false)));
}

std::unique_ptr<Attachment> Attachment::Create(const ConnectionParams& params) {
  return std::unique_ptr<Attachment>(new Attachment(Connect(params, true)));
}

void Attachment::StartTransaction(TransactionKind kind) {
  // An implicit transaction counts as well, so a statement run before this call blocks it until
  // Commit or Rollback.
  if (impl_->transaction) throw FirebirdError("A transaction is already active on this attachment");
  impl_->Call([&](ThrowStatusWrapper* st) { impl_->transaction = impl_->Begin(st, kind); });
}

bool Attachment::InTransaction() const { return impl_->transaction != nullptr; }

void Attachment::Commit() {
  // Does nothing when no transaction is open.
  if (!impl_->transaction) return;
  impl_->Call([&](ThrowStatusWrapper* st) {
    impl_->transaction->commit(st);
    // Cleared only after a successful commit. If the commit fails the transaction stays current,
    // unless the connection was lost.
    impl_->transaction = nullptr;
  });
}

void Attachment::Rollback() {
  if (!impl_->transaction) return;
  impl_->Call([&](ThrowStatusWrapper* st) {
    impl_->transaction->rollback(st);
    impl_->transaction = nullptr;
  });
}

int64_t Attachment::Execute(std::string_view sql, const Params& params) {
  return impl_->Call([&](ThrowStatusWrapper* st) {
    // Returns the affected record count, or the number of fetched rows for a select.
    return impl_->Run(st, sql, params, Impl::Reading::kCountOnly).affected;
  });
}

Dataset Attachment::Query(std::string_view sql, const Params& params) {
  return impl_->Call([&](ThrowStatusWrapper* st) {
    // The only entry point that adds key and updatability flags to the result columns.
    return std::move(impl_->Run(st, sql, params, Impl::Reading::kRowsWithKeys).data);
  });
}

Value Attachment::Scalar(std::string_view sql, const Params& params) {
  // Every row is fetched, but only the first column of the first row is returned.
  Dataset data = impl_->Call([&](ThrowStatusWrapper* st) {
    return std::move(impl_->Run(st, sql, params, Impl::Reading::kRows).data);
  });
  // No rows or no columns gives an empty Value rather than an error.
  if (data.RowCount() == 0 || data.fields().empty()) return Value{};
  return data.rows()[0].values[0];
}

Dataset Attachment::ExecuteProcedure(std::string_view sql, const Params& params) {
  return impl_->Call([&](ThrowStatusWrapper* st) {
    // Returns all rows and columns, without key flags.
    return std::move(impl_->Run(st, sql, params, Impl::Reading::kRows).data);
  });
}

void Attachment::ExecuteImmediate(std::string_view sql) {
  std::string text(sql);
  impl_->Call([&](ThrowStatusWrapper* st) {
    // No parameters and no result; runs in the current transaction and starts one if none is open.
    impl_->attachment->execute(st, impl_->Current(st), 0, text.c_str(), kDialect, nullptr,
                               nullptr, nullptr, nullptr);
  });
  // Reached only on success, because Call throws before this on failure.
  impl_->primary_keys.clear();  // the schema may have changed
}

void Attachment::InAutonomousTransaction(const std::function<void(Attachment&)>& fn) {
  // The outer transaction is parked so that every statement fn runs on this attachment uses the
  // autonomous one.
  Firebird::ITransaction* outer = impl_->transaction;
  impl_->transaction = nullptr;
  // Rolls back an autonomous transaction still open after a failure, then puts back the outer one.
  // If the connection was lost meanwhile, the outer one is released as well.
  auto restore_outer = [&] {
    if (impl_->transaction) {
      try {
        Rollback();
      } catch (...) {
        detail::ReleaseQuietly(impl_->transaction);
      }
    }
    impl_->transaction = outer;
    if (!impl_->healthy) detail::ReleaseQuietly(impl_->transaction);
  };
  try {
    impl_->Call(
        [&](ThrowStatusWrapper* st) { impl_->transaction = impl_->BeginAutonomous(st); });
    fn(*this);
    // If fn already committed or rolled back, this commit does nothing.
    Commit();
  } catch (...) {
    // On any exception the autonomous work is rolled back and the outer transaction is restored
    // before rethrowing.
    restore_outer();
    throw;
  }
  restore_outer();
}

std::vector<std::string> Attachment::PrimaryKey(std::string_view table) {
  return impl_->Call([&](ThrowStatusWrapper* st) {
    std::vector<std::string> key = impl_->PrimaryKeyOf(st, std::string(table));
    // Unquoted Firebird identifiers are stored in upper case, so "orders" is tried as given and
    // then as "ORDERS". Both lookups are cached.
    if (key.empty()) key = impl_->PrimaryKeyOf(st, ToUpperAscii(table));
    return key;
  });
}

bool Attachment::IsHealthy() const { return impl_->healthy; }

bool Attachment::Ping() {
  try {
    // On failure the attachment is marked lost and false is returned instead of throwing.
    impl_->Call([&](ThrowStatusWrapper* st) { impl_->attachment->ping(st); });
    return true;
  } catch (const FirebirdError&) {
    impl_->MarkLost();
    return false;
  }
}

}  // namespace qorm::platform::firebird
