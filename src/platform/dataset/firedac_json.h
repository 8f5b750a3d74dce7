#pragma once
// FireDAC's JSON storage format ({"FDBS": ...}, what TFDDataSet.SaveToStream(S, sfJSON)
// writes): the mobile app's payloads come in it and our result sets go out in it.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/dataset/dataset.h"

namespace qorm::platform::dataset {

// A document that cannot be read, or a dataset that cannot be written; the message says
// which member, column or row is wrong.
class FireDacJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FireDacReadOptions {
  // The table to read, by name (case-insensitive); empty reads the first one.
  std::string table_name;
  // Deleted rows of a cached-updates payload are dropped unless asked for: a dataset shows
  // only the rows that are still there.
  bool keep_deleted_rows = false;
};

// Reads one table of a document: its name and source, the columns with the properties that
// matter, and the rows with their state (values = Current when present, else Original;
// `original` = Original of modified and deleted rows) and their place in the change journal.
// Tolerates a BOM, CESU-8 surrogates, any key order and case, unknown keys, numbers given as
// strings and strings given as numbers. A document without columns (saved without metadata)
// gets columns guessed from its values: Boolean, Int32/Int64, FmtBCD or WideString.
Dataset ReadFireDacJson(std::string_view text, const FireDacReadOptions& options = {});

struct FireDacWriteOptions {
  // false: the rows that are not deleted, with their current values, as unchanged rows (what a
  // memtable saves once its changes are accepted, and what a query result is).
  // true: every row with its state, its Original/Current values and the change journal
  // (a cached-updates payload).
  bool keep_changes = false;
};

// Writes `dataset` as FireDAC writes it with storage version 15 and loads it: UTF-8 without BOM,
// compact, keys in FireDAC's order, defaults omitted, NULL as an absent key, blob values after
// the others. A dataset with source_id 0 gets a memtable's table header, otherwise a query's.
// Throws FireDacJsonError for values a FireDAC client would refuse (a string longer than its
// column's Size, an integer out of its type's range, text that is not UTF-8).
//
// A payload as the app's in-memory table saves it is a dataset built in code:
//   Dataset ds({MakeField(DataType::kAnsiString, "CODIGO", 20), MakeField(DataType::kInt32, "QTD")});
//   ds.name = ds.source_name = "mtItens";
//   ds.AppendRow().values = {std::string("789"), int64_t{2}};
//   std::string json = WriteFireDacJson(ds);
std::string WriteFireDacJson(const Dataset& dataset, const FireDacWriteOptions& options = {});

}  // namespace qorm::platform::dataset
