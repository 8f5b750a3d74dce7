/*
 * Loads the rows of a query into a dataset and keeps the caller's edits in memory: appended rows,
 * cell assignments and deletions. Apply then writes those edits to the query's main table as one
 * INSERT, UPDATE or DELETE per row, in row order, inside the attachment's transaction and without
 * committing it; CancelUpdates undoes them instead. Each row carries a state and an original
 * snapshot of its values, and assigned_ holds one flag per row and field, recording which cells
 * were set. assigned_ is rebuilt or extended every time the row list changes, so that it keeps the
 * same shape as data_.
 */
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/firebird/firebird.h"
#include "platform/firebird/sql_text.h"

namespace qorm::platform::firebird {
namespace {

using dataset::Row;
using dataset::RowState;
using dataset::Value;

// A deleted row that never reached the database: it was appended, then deleted.
bool IsDiscardedInsert(const Row& row) {
  return row.state == RowState::kDeleted && row.original.empty();
}

// For example, ParamName('P', 3) gives "P3". Apply uses the prefix P for values and K for key
// values, so the two sets of markers never clash within one statement.
std::string ParamName(char prefix, size_t i) { return std::string(1, prefix) + std::to_string(i); }

}  // namespace

// The main table is the one named after FROM. Its normalized name is what Apply compares against
// each field's origin_table, to decide which fields it may write. Every fetched row starts with no
// cells marked as assigned.
CachedTable::CachedTable(Attachment& attachment, std::string_view select_sql, const Params& params)
    : attachment_(attachment) {
  std::string raw = MainTableOf(select_sql);
  if (raw.empty())
    throw FirebirdError("No table after FROM in the query of a cached table: " +
                        std::string(select_sql));
  table_ = NormalizeIdentifier(raw);
  data_ = attachment_.Query(select_sql, params);
  assigned_.assign(data_.RowCount(), std::vector<bool>(data_.fields().size(), false));
}

// The new row is kInserted and has no assigned cells yet; the return value is its index, to be
// passed to Set.
size_t CachedTable::Append() {
  data_.AppendRow(RowState::kInserted);
  assigned_.emplace_back(data_.fields().size(), false);
  return data_.RowCount() - 1;
}

// Marking the cell as assigned is what makes Apply include the column in the row's INSERT, even
// when the value set is null.
void CachedTable::Set(size_t row, std::string_view field, Value v) {
  if (row >= data_.RowCount()) throw std::out_of_range("No row " + std::to_string(row) + " in " + table_);
  if (data_.rows()[row].state == RowState::kDeleted)
    throw std::logic_error("Row " + std::to_string(row) + " of " + table_ + " was deleted");
  int index = data_.RequireField(field);
  data_.Set(row, field, std::move(v));
  assigned_[row][index] = true;
}

const Value& CachedTable::Get(size_t row, std::string_view field) const {
  return data_.Get(row, field);
}

// original serves two purposes. An empty original marks a row that never reached the database, and
// otherwise it holds the stored values that where_key matches on. Deleting the same row twice
// changes nothing.
void CachedTable::Delete(size_t row) {
  if (row >= data_.RowCount()) throw std::out_of_range("No row " + std::to_string(row) + " in " + table_);
  Row& r = data_.mutable_rows()[row];
  switch (r.state) {
    case RowState::kInserted: r.original.clear(); break;
    case RowState::kUnchanged: r.original = r.values; break;
    case RowState::kModified:  // original already holds the stored values
    case RowState::kDeleted: break;
  }
  r.state = RowState::kDeleted;
}

// A row that was appended and then deleted needs no statement, so it does not count as a change.
bool CachedTable::HasChanges() const {
  for (const Row& r : data_.rows())
    if (r.state != RowState::kUnchanged && !IsDiscardedInsert(r)) return true;
  return false;
}

// If a statement fails, the exception leaves this method. Statements already run stay in the
// attachment's transaction, and every row keeps its state, so HasChanges stays true.
void CachedTable::Apply() {
  const auto& fields = data_.fields();
  // The table column behind each field; empty for expressions and joined tables' columns.
  std::vector<std::string> column(fields.size());
  // Only fields whose origin is the main table get a column name. Expressions and the columns of
  // joined tables stay empty and are never written.
  for (size_t f = 0; f < fields.size(); ++f)
    if (fields[f].origin_table == table_) column[f] = fields[f].origin_column;

  std::vector<size_t> key_fields;
  bool key_loaded = false;
  // The primary key is looked up only when the first UPDATE or DELETE needs it, so inserting into
  // a table without a key still works. The key is matched against r.original, so a row whose key
  // columns were edited is still found by its old key.
  auto where_key = [&](const Row& r, Params& params) {
    if (!key_loaded) {
      std::vector<std::string> key = attachment_.PrimaryKey(table_);
      if (key.empty())
        throw FirebirdError("Table " + table_ + " has no primary key: its changed rows cannot be written");
      for (const std::string& k : key) {
        size_t f = 0;
        while (f < fields.size() && column[f] != k) ++f;
        if (f == fields.size())
          throw FirebirdError("Key column " + k + " of table " + table_ + " is not in the query");
        key_fields.push_back(f);
      }
      key_loaded = true;
    }
    std::string where;
    for (size_t k = 0; k < key_fields.size(); ++k) {
      size_t f = key_fields[k];
      where += (k ? " AND " : " WHERE ") + QuoteIdentifier(column[f]) + " = :" + ParamName('K', k);
      params[ParamName('K', k)] = r.original[f];
    }
    return where;
  };
  // Exactly one row must match. Zero rows means the stored row no longer holds the values that
  // were read, so the write is refused.
  auto expect_one = [&](int64_t affected, const char* verb) {
    if (affected != 1)
      throw FirebirdError(std::string(verb) + " of a row of " + table_ + " affected " +
                          std::to_string(affected) +
                          " rows instead of 1: the row was changed or deleted by another user");
  };
  const std::string table = QuoteIdentifier(table_);

  const auto& rows = data_.rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    Params params;
    if (r.state == RowState::kInserted) {
      std::string names, markers;
      for (size_t f = 0; f < fields.size(); ++f) {
        // Columns that were never assigned are left out, so the engine applies their defaults
        // instead of writing null.
        if (!assigned_[i][f] || column[f].empty()) continue;
        std::string p = ParamName('P', params.size());
        names += (names.empty() ? "" : ", ") + QuoteIdentifier(column[f]);
        markers += (markers.empty() ? ":" : ", :") + p;
        params[p] = r.values[f];
      }
      // When no column was assigned, the row is inserted with DEFAULT VALUES.
      attachment_.Execute(names.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                        : "INSERT INTO " + table + " (" + names + ") VALUES (" +
                                              markers + ")",
                          params);
    } else if (r.state == RowState::kModified) {
      std::string sets;
      for (size_t f = 0; f < fields.size(); ++f) {
        // Only the columns whose value actually changed are written, so changes that others made
        // to other columns of the same row are kept.
        if (column[f].empty() || r.values[f] == r.original[f]) continue;
        std::string p = ParamName('P', params.size());
        sets += (sets.empty() ? "" : ", ") + QuoteIdentifier(column[f]) + " = :" + p;
        params[p] = r.values[f];
      }
      // A modified row with no real difference is skipped, and the primary key is not looked up
      // for it.
      if (sets.empty()) continue;
      std::string where = where_key(r, params);
      expect_one(attachment_.Execute("UPDATE " + table + " SET " + sets + where, params), "The update");
    } else if (r.state == RowState::kDeleted && !IsDiscardedInsert(r)) {
      std::string where = where_key(r, params);
      expect_one(attachment_.Execute("DELETE FROM " + table + where, params), "The deletion");
    }
  }

  // Everything reached the database: the rows now hold what it holds.
  std::vector<Row> kept;
  // After every statement has succeeded, deleted rows are dropped and the rest become kUnchanged,
  // with their values as the new stored state.
  for (Row& r : data_.mutable_rows()) {
    if (r.state == RowState::kDeleted) continue;
    r.state = RowState::kUnchanged;
    r.original.clear();
    kept.push_back(std::move(r));
  }
  data_.mutable_rows() = std::move(kept);
  assigned_.assign(data_.RowCount(), std::vector<bool>(fields.size(), false));
}

// Appended rows are dropped, whether or not they were later deleted. Modified and deleted rows get
// back their original values and become kUnchanged.
void CachedTable::CancelUpdates() {
  std::vector<Row> kept;
  for (Row& r : data_.mutable_rows()) {
    if (r.state == RowState::kInserted || IsDiscardedInsert(r)) continue;
    if (r.state != RowState::kUnchanged) r.values = r.original;
    r.state = RowState::kUnchanged;
    r.original.clear();
    kept.push_back(std::move(r));
  }
  data_.mutable_rows() = std::move(kept);
  assigned_.assign(data_.RowCount(), std::vector<bool>(data_.fields().size(), false));
}

}  // namespace qorm::platform::firebird
