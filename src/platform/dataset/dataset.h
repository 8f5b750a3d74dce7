#pragma once
// In-memory dataset: field definitions and rows of typed values, with the row states that
// FireDAC's change journal carries. It is what queries return, what payloads decode into and
// what listings encode from. It knows nothing of JSON or SQL.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/text/date_time.h"
#include "platform/text/money.h"

namespace qorm::platform::dataset {

// FireDAC's data types (the names of its storage format, without the "dt" prefix).
enum class DataType {
  kUnknown,
  kBoolean,
  kSByte, kInt16, kInt32, kInt64, kByte, kUInt16, kUInt32, kUInt64,
  kSingle, kDouble, kExtended,
  kCurrency, kBCD, kFmtBCD,
  kDateTime, kTime, kDate, kDateTimeStamp, kTimeIntervalFull, kTimeIntervalYM, kTimeIntervalDS,
  kAnsiString, kWideString, kByteString,
  kBlob, kMemo, kWideMemo, kXML, kHBlob, kHMemo, kWideHMemo, kHBFile,
  kRowSetRef, kCursorRef, kRowRef, kArrayRef, kParentRowRef, kObject, kGUID,
};

std::string_view DataTypeName(DataType t);             // "AnsiString"
std::optional<DataType> DataTypeFromName(std::string_view name);  // case-insensitive
bool IsBlobLike(DataType t);     // Blob, Memo, WideMemo, XML, HBlob, HMemo, WideHMemo, HBFile
bool IsStringType(DataType t);   // AnsiString, WideString, ByteString, GUID

// A cell. Text is UTF-8; bytes (ByteString, Blob) are raw. Exact decimals (Currency, BCD,
// FmtBCD and NUMERIC columns) are Money when their scale fits four decimals, otherwise text.
using Value = std::variant<std::monostate,   // NULL
                           bool,
                           int64_t,
                           double,
                           text::Money,
                           std::string,
                           text::Date,
                           text::Time,
                           text::DateTime>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// FireDAC column attributes and provider options, one bit each, in the order its storage
// format writes them ("Searchable" ... "Expr", then "OAllowNull" ... "OAfterUpdChanged").
enum ColumnFlag : uint32_t {
  kSearchable = 1u << 0, kAllowNull = 1u << 1, kFixedLen = 1u << 2, kBlobData = 1u << 3,
  kReadOnly = 1u << 4, kAutoInc = 1u << 5, kRowId = 1u << 6, kDefault = 1u << 7,
  kRowVersion = 1u << 8, kInternal = 1u << 9, kCalculated = 1u << 10, kVolatile = 1u << 11,
  kUnnamed = 1u << 12, kVirtual = 1u << 13, kBase = 1u << 14, kExpr = 1u << 15,
  kOAllowNull = 1u << 16, kOUnique = 1u << 17, kOReadOnly = 1u << 18, kOInUpdate = 1u << 19,
  kOInWhere = 1u << 20, kOInKey = 1u << 21, kOAfterInsChanged = 1u << 22,
  kOAfterUpdChanged = 1u << 23,
};

struct FieldDef {
  std::string name;
  DataType type = DataType::kAnsiString;
  int size = 0;        // strings: characters; ByteString: bytes
  int precision = 0;
  int scale = 0;
  bool allow_null = true;
  bool fixed_len = false;
  bool read_only = false;
  bool auto_inc = false;
  bool in_key = false;            // primary-key column
  std::string origin_table;       // base table of a query column
  std::string origin_column;      // base column
  std::string source_data_type;   // FireDAC SourceDataType when it differs, else empty
  int source_precision = 0;       // 0: writers use precision (decimals, floats)
  int source_scale = 0;           // 0: writers use scale (decimals)
  int source_size = 0;            // 0: writers use size (strings)
  std::string source_generator;
  int auto_inc_seed = 1;          // -1/-1 for identities the database generates
  int auto_inc_step = 1;
  // The other FireDAC flags as a document carried them (bits of ColumnFlag). The members above
  // always decide AllowNull/OAllowNull, FixedLen, ReadOnly, AutoInc and OInKey. Unset for
  // fields built in code: writers then use DefaultColumnFlags (field_def.h).
  std::optional<uint32_t> column_flags;
};

enum class RowState { kUnchanged, kInserted, kModified, kDeleted };

struct Row {
  std::vector<Value> values;      // current values, one per field
  RowState state = RowState::kUnchanged;
  std::vector<Value> original;    // values before a modification or deletion; empty when unchanged/inserted
  // Position in FireDAC's change journal (ChangeNumber); only journaled rows are pending
  // changes for a FireDAC client.
  std::optional<uint32_t> change_number;
};

class Dataset {
 public:
  Dataset() = default;
  explicit Dataset(std::vector<FieldDef> fields) : fields_(std::move(fields)) {}

  std::string name = "Table";        // FireDAC table name
  std::string source_name;           // base table of a query
  int source_id = 0;                 // 1 for a query's result set, 0 for a memtable
  int64_t save_point = 0;            // FireDAC's count of changes ever registered

  const std::vector<FieldDef>& fields() const { return fields_; }
  std::vector<FieldDef>& mutable_fields() { return fields_; }
  // Adds a field; a name already present gets "_1", "_2"... as FireDAC renames duplicates.
  int AddField(FieldDef def);
  // Case-insensitive; -1 when absent.
  int FieldIndex(std::string_view name) const;
  // Throws std::out_of_range naming the field when absent.
  int RequireField(std::string_view name) const;

  // Rows in order. Deleted rows are here only when a reader was asked to keep them (or code
  // marked them): whoever walks a delta skips state kDeleted unless it handles deletions.
  const std::vector<Row>& rows() const { return rows_; }
  std::vector<Row>& mutable_rows() { return rows_; }
  size_t RowCount() const { return rows_.size(); }

  // Appends a row of NULLs in state kInserted (or kUnchanged for data loaded as-is).
  Row& AppendRow(RowState state = RowState::kInserted);

  const Value& Get(size_t row, std::string_view field) const;
  // Sets a value; an unchanged row becomes modified and keeps its original values. Throws
  // std::logic_error on a deleted row, std::out_of_range for an unknown field or row.
  void Set(size_t row, std::string_view field, Value v);

  // The typed reads below on one cell; a failed conversion throws std::invalid_argument that
  // names the field and the row.
  std::string GetString(size_t row, std::string_view field) const;
  int64_t GetInteger(size_t row, std::string_view field) const;
  bool GetBoolean(size_t row, std::string_view field) const;
  text::Money GetMoney(size_t row, std::string_view field) const;
  double GetDouble(size_t row, std::string_view field) const;

 private:
  std::vector<FieldDef> fields_;
  std::vector<Row> rows_;
};

// Typed reads of a cell with the conversions handlers need (text of a number, number of a text).
// They throw std::invalid_argument with the field's name when a value cannot be converted.
// Text: booleans "True"/"False", numbers with the point, dates "dd/mm/yyyy[ hh:nn:ss]",
// times "hh:nn:ss". Numbers in text may use "," as the decimal separator when no "." is there.
std::string AsString(const Value& v);          // NULL -> ""
int64_t AsInteger(const Value& v);             // NULL -> 0; text parsed; Money/double truncated
bool AsBoolean(const Value& v);                // NULL -> false; "S"/"T"/"true"/"1" -> true,
                                               // "N"/"F"/"false"/"0"/"" -> false, else throws
text::Money AsMoney(const Value& v);           // NULL -> 0; doubles through 15 significant digits
double AsDouble(const Value& v);               // NULL -> 0

}  // namespace qorm::platform::dataset
