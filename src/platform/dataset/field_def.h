#pragma once
// Building field definitions with FireDAC's defaults, and the column flags a writer emits.

#include <cstdint>
#include <string>

#include "platform/dataset/dataset.h"

namespace qorm::platform::dataset {

// A field as a FireDAC memtable defines it for FieldDefs.Add(name, type, size) or a
// query column of that type:
// - AnsiString, WideString, ByteString need a size (characters; bytes for ByteString) > 0,
//   else std::invalid_argument;
// - Currency without precision gets Precision 19 / Scale 4 (TCurrencyField); BCD and FmtBCD
//   keep the precision and scale given (a Firebird NUMERIC(p,s) column is precision 18 and
//   scale s whatever p is);
// - floats keep `precision` (Firebird reports 16 for DOUBLE PRECISION, 8 for FLOAT);
// - the field allows NULL unless `allow_null` is false (a NOT NULL column or a Required field).
// Flags not set here (searchable, base column, updatable, part of the WHERE) are those of
// DefaultColumnFlags. For query columns, set origin_table/origin_column, in_key, and for a
// generator column auto_inc with seed and step -1 and the generator's name.
FieldDef MakeField(DataType type, std::string name, int size = 0, int precision = 0,
                   int scale = 0, bool allow_null = true);

// The flags FireDAC gives a column of a memtable or of a query's base table: Searchable, Base,
// OInUpdate, OInWhere (+ OReadOnly when read-only, OAfterInsChanged when auto-incremented).
// A Firebird query's BLOB columns are not Searchable; a joined table's columns have only
// Searchable and OReadOnly besides the nullability.
uint32_t DefaultColumnFlags(const FieldDef& def);

// The flags a writer emits for `def`: its column_flags (or the defaults), with AllowNull and
// OAllowNull, FixedLen, ReadOnly, AutoInc and OInKey taken from the named members, and BlobData
// on blob types and on strings longer than FireDAC keeps inline (1000).
uint32_t EffectiveColumnFlags(const FieldDef& def);

// FireDAC keeps strings up to this size inside the row; longer ones are stored as blobs.
inline constexpr int kInlineDataSize = 1000;

}  // namespace qorm::platform::dataset
