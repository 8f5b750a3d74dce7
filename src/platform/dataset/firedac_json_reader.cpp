// Reads FireDAC JSON documents. The layout is FireDAC's storage format, version 11 and later;
// members are looked up by name, case-insensitively, so order and unknown keys do not matter.

#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "platform/dataset/firedac_json.h"
#include "platform/dataset/firedac_names.h"
#include "platform/dataset/json_dom.h"
#include "platform/dataset/utf8.h"
#include "platform/dataset/value_text.h"

namespace qorm::platform::dataset {
namespace {

using json::Node;

// Every error goes through here, so each message reads "FireDAC JSON: <where>: <what>", for
// example "FireDAC JSON: table \"T\", RowList[1] (RowID 0): RowID is used by another row". It is
// [[noreturn]], so callers may call it at the end of a non-void function and need no return after
// it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw FireDacJsonError("FireDAC JSON: " + where + ": " + what);
}

// Names a JSON kind for error texts, with its article, so a message reads "\"Original\" must be an
// object, not an array". The final "?" is reached only for a value outside the listed enumerators.
std::string_view KindName(Node::Kind kind) {
  switch (kind) {
    case Node::Kind::kNull: return "null";
    case Node::Kind::kBool: return "a boolean";
    case Node::Kind::kNumber: return "a number";
    case Node::Kind::kString: return "a string";
    case Node::Kind::kArray: return "an array";
    case Node::Kind::kObject: return "an object";
  }
  return "?";
}

// Adds double quotes around the text without escaping it; it is used only to build error messages.
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A member that must hold an object or an array when present; nullptr when absent or null.
const Node* Member(const Node& parent, std::string_view key, Node::Kind kind,
                   const std::string& where) {
  const Node* n = parent.Find(key);
  // A JSON null counts as absent, so an optional section written as null is skipped rather than
  // rejected.
  if (n == nullptr || n->IsNull()) return nullptr;
  if (n->kind != kind) {
    Fail(where, Quoted(key) + " must be " + std::string(KindName(kind)) + ", not " +
                    std::string(KindName(n->kind)));
  }
  return n;
}

// Accepts a JSON number or a string holding the digits, so "SourceID": 1 and "SourceID": "1" both
// give 1. Absent or null gives the fallback. Otherwise std::from_chars must consume the whole text
// as a base-10 int64, so "1.5", "12abc", "+3" and values beyond int64 all fail.
int64_t IntegerProperty(const Node& parent, std::string_view key, int64_t fallback,
                        const std::string& where) {
  const Node* n = parent.Find(key);
  if (n == nullptr || n->IsNull()) return fallback;
  if (n->kind == Node::Kind::kNumber || n->kind == Node::Kind::kString) {
    int64_t v = 0;
    const std::string& t = n->text;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec == std::errc() && res.ptr == t.data() + t.size() && !t.empty()) return v;
  }
  // Reached for booleans, arrays and objects, and for text that did not parse in full.
  Fail(where, Quoted(key) + " must be a whole number");
}

// Range-checks the 64-bit reading before narrowing, so "Size": 3000000000 fails as out of range
// instead of wrapping to a negative int.
int IntProperty(const Node& parent, std::string_view key, int fallback, const std::string& where) {
  const int64_t v = IntegerProperty(parent, key, fallback, where);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    Fail(where, Quoted(key) + " is out of range");
  }
  return static_cast<int>(v);
}

// Only JSON true or false is accepted here. A string "true" is an error, unlike row cells, where
// ReadCell accepts text. Absent or null means false.
bool BoolProperty(const Node& parent, std::string_view key, const std::string& where) {
  const Node* n = parent.Find(key);
  if (n == nullptr || n->IsNull()) return false;
  if (n->kind != Node::Kind::kBool) Fail(where, Quoted(key) + " must be true or false");
  return n->boolean;
}

// The fallback covers only an absent or null member. A present empty string comes back as "", and
// callers that need a value, such as ReadColumn's Name and DataType, treat that as missing.
// Numbers and booleans are rejected.
std::string StringProperty(const Node& parent, std::string_view key, std::string fallback,
                           const std::string& where) {
  const Node* n = parent.Find(key);
  if (n == nullptr || n->IsNull()) return fallback;
  if (n->kind != Node::Kind::kString) Fail(where, Quoted(key) + " must be a string");
  return n->text;
}

// "class" is optional. When present it must be a string equal to the expected name ignoring case,
// so "table" passes for "Table" and "Constraint" fails for "Column".
void CheckClass(const Node& element, std::string_view expected, const std::string& where) {
  const Node* n = element.Find("class");
  if (n == nullptr || n->IsNull()) return;
  if (n->kind != Node::Kind::kString || !json::EqualsNoCase(n->text, expected)) {
    Fail(where, "\"class\" must be " + Quoted(expected));
  }
}

// The texts a Boolean cell accepts besides JSON true and false: any case of true or false, or
// exactly "1" or "0". Anything else, such as "yes", is rejected by ReadCell.
bool TextIsTrue(std::string_view t) { return json::EqualsNoCase(t, "true") || t == "1"; }
bool TextIsFalse(std::string_view t) { return json::EqualsNoCase(t, "false") || t == "0"; }

// One row value of a column. Scalars are taken by their text whatever their JSON kind, as
// FireDAC's loader does. Throws std::invalid_argument.
Value ReadCell(const FieldDef& field, const Node& n) {
  // Only scalars can be cell values; an array or object fails with "an object is not a value".
  // JSON null never gets here because ReadVersion skips it.
  if (n.kind == Node::Kind::kObject || n.kind == Node::Kind::kArray) {
    throw std::invalid_argument(std::string(KindName(n.kind)) + " is not a value");
  }
  const DataType type = field.type;
  if (type == DataType::kBoolean) {
    if (n.kind == Node::Kind::kBool) return n.boolean;
    if (TextIsTrue(n.text)) return true;
    if (TextIsFalse(n.text)) return false;
    throw std::invalid_argument(Quoted(n.text) + " is not a boolean");
  }
  // A JSON boolean in a non-Boolean column is handed on as the text "true" or "false", so a string
  // column stores that word. Numbers keep their raw text, so 1.50 reaches the decimal parser as
  // "1.50", not as a rounded double.
  const std::string text =
      n.kind == Node::Kind::kBool ? (n.boolean ? "true" : "false") : n.text;
  if (IsIntegerType(type)) return ParseIntegerValue(text, type);
  if (IsFloatType(type)) {
    const double d = ParseFloat(text);
    // A Single holds float precision; keeping it so avoids noise digits on the way back.
    if (type == DataType::kSingle) return static_cast<double>(static_cast<float>(d));
    return d;
  }
  // The column's scale is passed with the parsed decimal, so the same digits can yield different
  // values for columns declared with different scales.
  if (IsDecimalType(type)) return DecimalValue(DecimalOfNumberText(text), field.scale);
  // The dispatch order matters. Boolean, integer, float and decimal types come first, then dates,
  // times and GUIDs, then binary types, then types that carry no row value. Only what remains
  // keeps the text as is.
  switch (type) {
    case DataType::kDate: return ParseCompactDate(text);
    case DataType::kTime: return ParseCompactTime(text);
    case DataType::kDateTime:
    case DataType::kDateTimeStamp: return ParseCompactDateTime(text);
    case DataType::kGUID: return CanonicalGuid(text);
    default: break;
  }
  if (IsBinaryType(type)) return HexToBytes(text);
  // Types that carry no row value read as an empty value whatever text the file holds.
  if (firedac::HasNoRowValue(type)) return std::monostate{};
  return text;  // strings, memos, XML, intervals
}

// Guesses columns for a document saved without metadata, from the values of its rows.
class ColumnGuesser {
 public:
  // Takes one row version object, whose keys and items are parallel arrays, and records for each
  // column which JSON kinds and number shapes it has held. A null adds nothing, so a column that
  // is null in every row gets no field. Example: "-12.345" sets scale 3 and digits 6 (size 7 minus
  // the point; the sign is counted). "3000000000" sets int64, and an integer too long for int64
  // sets big.
  void See(const Node& version) {
    for (size_t i = 0; i < version.keys.size(); ++i) {
      const Node& v = version.items[i];
      if (v.IsNull()) continue;
      Guess& g = FindOrAdd(version.keys[i]);
      switch (v.kind) {
        case Node::Kind::kBool:
          g.booleans = true;
          break;
        case Node::Kind::kNumber: {
          g.numbers = true;
          const std::string& t = v.text;
          if (t.find_first_of("eE") != std::string::npos) {
            g.exponent = true;
          } else if (const size_t p = t.find('.'); p != std::string::npos) {
            g.scale = std::max(g.scale, static_cast<int>(t.size() - p - 1));
            g.digits = std::max(g.digits, static_cast<int>(t.size() - 1));
          } else {
            int64_t value = 0;
            auto res = std::from_chars(t.data(), t.data() + t.size(), value);
            if (res.ec != std::errc()) {
              g.big = true;
            } else if (value < std::numeric_limits<int32_t>::min() ||
                       value > std::numeric_limits<int32_t>::max()) {
              g.int64 = true;
            }
            g.digits = std::max(g.digits, static_cast<int>(t.size()));
          }
          break;
        }
        case Node::Kind::kString:
          g.strings = true;
          g.length = std::max(g.length, Utf16Length(v.text));
          break;
        default:
          break;
      }
    }
  }

  // Picks one type per column in first-seen order. Booleans only gives Boolean. Numbers only with
  // any exponent gives Double. Numbers only with a fraction or an overlong integer gives FmtBCD,
  // with precision at least 18 and the widest scale. Integers only gives Int64 or Int32. Any mix,
  // or a column that held only arrays or objects, gives WideString, sized to the longest string
  // (at least 1). When numbers or booleans were mixed in, the size is at least 64 so their text
  // fits, so 5 and "abc" give WideString(64).
  std::vector<FieldDef> Fields() const {
    std::vector<FieldDef> fields;
    for (const Guess& g : guesses_) {
      FieldDef f;
      f.name = g.name;
      const int kinds = (g.booleans ? 1 : 0) + (g.numbers ? 1 : 0) + (g.strings ? 1 : 0);
      if (kinds == 1 && g.booleans) {
        f.type = DataType::kBoolean;
      } else if (kinds == 1 && g.numbers && g.exponent) {
        f.type = DataType::kDouble;
      } else if (kinds == 1 && g.numbers && (g.scale > 0 || g.big)) {
        f.type = DataType::kFmtBCD;
        f.precision = std::max(18, g.digits);
        f.scale = g.scale;
      } else if (kinds == 1 && g.numbers) {
        f.type = g.int64 ? DataType::kInt64 : DataType::kInt32;
      } else {
        f.type = DataType::kWideString;
        f.size = static_cast<int>(std::max<size_t>(g.length, 1));
        if (g.numbers || g.booleans) f.size = std::max(f.size, 64);
      }
      fields.push_back(std::move(f));
    }
    return fields;
  }

 private:
  // One column's evidence: which JSON kinds appeared, whether numbers had an exponent, exceeded
  // Int32 or failed to fit int64, the largest fractional scale and text length of numbers, and the
  // longest string in UTF-16 units.
  struct Guess {
    std::string name;
    bool booleans = false, numbers = false, strings = false;
    bool exponent = false, int64 = false, big = false;
    int scale = 0, digits = 0;
    size_t length = 0;
  };

  // The match ignores case, so "ID" and "id" across rows merge into one column under the first
  // spelling. The search is linear over the columns seen so far.
  Guess& FindOrAdd(const std::string& name) {
    for (Guess& g : guesses_) {
      if (json::EqualsNoCase(g.name, name)) return g;
    }
    guesses_.push_back(Guess{});
    guesses_.back().name = name;
    return guesses_.back();
  }

  std::vector<Guess> guesses_;
};

// Builds one field definition from a ColumnList element. Name and DataType are required and must
// be non-empty. Later messages add the column name to the location, as in "ColumnList[0]
// (\"ID\")".
FieldDef ReadColumn(const Node& c, const std::string& where) {
  if (c.kind != Node::Kind::kObject) Fail(where, "a column must be an object");
  CheckClass(c, "Column", where);
  FieldDef f;
  f.name = StringProperty(c, "Name", "", where);
  if (f.name.empty()) Fail(where, "the column has no \"Name\"");
  const std::string named = where + " (" + Quoted(f.name) + ")";
  const std::string type_name = StringProperty(c, "DataType", "", named);
  if (type_name.empty()) Fail(named, "the column has no \"DataType\"");
  const auto type = DataTypeFromName(type_name);
  if (!type) Fail(named, "unknown \"DataType\" " + Quoted(type_name));
  // "Unknown" is a recognised DataType name but cannot type a column, so it is refused separately
  // from unrecognised names such as "Int33".
  if (*type == DataType::kUnknown) Fail(named, "\"DataType\" \"Unknown\" is not a column type");
  f.type = *type;
  f.precision = IntProperty(c, "Precision", 0, named);
  f.scale = IntProperty(c, "Scale", 0, named);
  f.size = IntProperty(c, "Size", 0, named);
  uint32_t flags = 0;
  // Each known attribute and option key that is true ORs its bit into one mask. The mask is kept
  // whole in column_flags, and a few bits are also copied into the bool members below.
  for (const auto& fn : firedac::kAttributeNames) {
    if (BoolProperty(c, fn.name, named)) flags |= fn.bit;
  }
  for (const auto& fn : firedac::kOptionNames) {
    if (BoolProperty(c, fn.name, named)) flags |= fn.bit;
  }
  f.column_flags = flags;
  f.allow_null = (flags & kAllowNull) != 0;
  f.fixed_len = (flags & kFixedLen) != 0;
  f.read_only = (flags & kReadOnly) != 0;
  f.auto_inc = (flags & kAutoInc) != 0;
  f.in_key = (flags & kOInKey) != 0;
  // The seed and step default to 1 when the column does not state them; a file may store other
  // values, such as -1.
  f.auto_inc_seed = IntProperty(c, "AutoIncrementSeed", 1, named);
  f.auto_inc_step = IntProperty(c, "AutoIncrementStep", 1, named);
  f.origin_table = StringProperty(c, "OriginTabName", "", named);
  f.origin_column = StringProperty(c, "OriginColName", "", named);
  const std::string source_type = StringProperty(c, "SourceDataType", "", named);
  // A recognised source type is stored under its canonical name. An unrecognised one is kept
  // verbatim, so server-specific type names still reach the dataset.
  if (!source_type.empty()) {
    const auto st = DataTypeFromName(source_type);
    f.source_data_type = st ? std::string(DataTypeName(*st)) : source_type;
  }
  f.source_precision = IntProperty(c, "SourcePrecision", 0, named);
  f.source_scale = IntProperty(c, "SourceScale", 0, named);
  f.source_size = IntProperty(c, "SourceSize", 0, named);
  f.source_generator = StringProperty(c, "SourceGenerator", "", named);
  return f;
}

// Maps a RowState text, ignoring case, to the enum. Unknown text yields nullopt, and ReadRows
// turns that into an error.
std::optional<RowState> ParseRowState(std::string_view text) {
  // Some third-party writers keep Delphi's "rs" prefix.
  if (text.size() > 2 && json::EqualsNoCase(text.substr(0, 2), "rs")) text.remove_prefix(2);
  if (json::EqualsNoCase(text, "Unchanged")) return RowState::kUnchanged;
  if (json::EqualsNoCase(text, "Inserted")) return RowState::kInserted;
  if (json::EqualsNoCase(text, "Modified")) return RowState::kModified;
  if (json::EqualsNoCase(text, "Deleted")) return RowState::kDeleted;
  return std::nullopt;
}

// Reads one table object into a Dataset. It holds references to the table node and the options, so
// both must outlive the reader. ReadRows fills seen_ids_ and row_index_, and ReadJournal relies on
// both, so rows must be read before the journal.
class TableReader {
 public:
  TableReader(const Node& table, const FireDacReadOptions& options)
      : table_(table), options_(options) {}

  Dataset Read(const Node* journal, int64_t table_index) {
    Dataset ds;
    // The name is read while the location is still the generic "table", then the location switches
    // to the table's own name for every later message.
    ds.name = StringProperty(table_, "Name", "Table", where_);
    where_ = "table " + Quoted(ds.name);
    ds.source_name = StringProperty(table_, "SourceName", "", where_);
    ds.source_id = IntProperty(table_, "SourceID", 0, where_);
    const Node* columns = Member(table_, "ColumnList", Node::Kind::kArray, where_);
    const Node* rows = Member(table_, "RowList", Node::Kind::kArray, where_);
    // ColumnList wins when present. Only a table without one, but with rows, gets guessed columns.
    // A table with neither ends up with no fields, and any rows then carry no values.
    if (columns != nullptr) {
      for (size_t i = 0; i < columns->items.size(); ++i) {
        FieldDef f = ReadColumn(columns->items[i],
                                where_ + ", ColumnList[" + std::to_string(i) + "]");
        if (ds.FieldIndex(f.name) >= 0) {
          Fail(where_, "two columns are named " + Quoted(f.name));
        }
        ds.AddField(std::move(f));
      }
    } else if (rows != nullptr) {
      ColumnGuesser guesser;
      for (const Node& row : rows->items) {
        if (row.kind != Node::Kind::kObject) continue;
        // The guesser sees both versions of every object row. Rows that are not objects are
        // skipped here and rejected later by ReadRows with their position.
        for (std::string_view version : {"Original", "Current"}) {
          if (const Node* v = row.Find(version); v && v->kind == Node::Kind::kObject) {
            guesser.See(*v);
          }
        }
      }
      for (FieldDef& f : guesser.Fields()) ds.AddField(std::move(f));
    }
    if (rows != nullptr) ReadRows(*rows, ds);
    // A journal found on the Manager takes precedence. The table's own UpdatesJournal is consulted
    // only when the caller passed none.
    if (journal == nullptr) journal = Member(table_, "UpdatesJournal", Node::Kind::kObject, where_);
    if (journal != nullptr) ReadJournal(*journal, table_index, ds);
    return ds;
  }

 private:
  // Produces one value per field in dataset order. A key that is absent or null leaves that slot
  // default-constructed, and keys that match no field are ignored.
  std::vector<Value> ReadVersion(const Node& version, const Dataset& ds,
                                 const std::string& where) {
    std::vector<Value> values(ds.fields().size());
    for (size_t j = 0; j < ds.fields().size(); ++j) {
      const FieldDef& f = ds.fields()[j];
      const Node* n = version.Find(f.name);
      if (n == nullptr || n->IsNull()) continue;
      try {
        values[j] = ReadCell(f, *n);
      } catch (const std::invalid_argument& e) {
        Fail(where + ", column " + Quoted(f.name) + " (" + std::string(DataTypeName(f.type)) +
                 ")",
             e.what());
      }
    }
    return values;
  }

  void ReadRows(const Node& rows, Dataset& ds) {
    for (size_t i = 0; i < rows.items.size(); ++i) {
      const Node& r = rows.items[i];
      std::string where = where_ + ", RowList[" + std::to_string(i) + "]";
      if (r.kind != Node::Kind::kObject) Fail(where, "a row must be an object");
      // RowID defaults to the row's position in the array. The duplicate check covers every row,
      // including deleted rows that are dropped below.
      const int64_t row_id = IntegerProperty(r, "RowID", static_cast<int64_t>(i), where);
      where += " (RowID " + std::to_string(row_id) + ")";
      if (!seen_ids_.insert(row_id).second) Fail(where, "RowID is used by another row");
      RowState state = RowState::kUnchanged;
      const std::string state_text = StringProperty(r, "RowState", "", where);
      if (!state_text.empty()) {
        const auto parsed = ParseRowState(state_text);
        if (!parsed) Fail(where, "unknown \"RowState\" " + Quoted(state_text));
        state = *parsed;
      }
      const Node* original = Member(r, "Original", Node::Kind::kObject, where);
      const Node* current = Member(r, "Current", Node::Kind::kObject, where);
      if (original == nullptr && current == nullptr) {
        Fail(where, "the row has neither \"Original\" nor \"Current\" values");
      }
      // A deleted row is dropped only after its RowID and its versions were checked, and its id
      // stays in seen_ids_ so ReadJournal can skip journal entries for it.
      if (state == RowState::kDeleted && !options_.keep_deleted_rows) continue;
      Row& row = ds.AppendRow(state);
      // Values come from Current when present, else from Original. Only Modified and Deleted rows
      // keep an original version; a modified row without Original copies its current values.
      row.values = ReadVersion(current != nullptr ? *current : *original, ds, where);
      if (state == RowState::kModified || state == RowState::kDeleted) {
        row.original =
            original != nullptr ? ReadVersion(*original, ds, where) : row.values;
      } else {
        row.original.clear();
      }
      // Maps the file's RowID to the position of the row just appended, so journal entries, which
      // refer to RowIDs, can reach rows after deleted rows shift positions.
      row_index_[row_id] = ds.RowCount() - 1;
    }
  }

  // Stores the save point (0 when absent) and copies each change number onto its row. An entry
  // without TabID applies to this table, and entries naming another table index are skipped.
  // ChangeNumber is required and must fit uint32.
  void ReadJournal(const Node& journal, int64_t table_index, Dataset& ds) {
    const std::string where = "UpdatesJournal";
    ds.save_point = IntegerProperty(journal, "SavePoint", 0, where);
    const Node* changes = Member(journal, "Changes", Node::Kind::kArray, where);
    if (changes == nullptr) return;
    for (size_t i = 0; i < changes->items.size(); ++i) {
      const Node& c = changes->items[i];
      const std::string at = where + ".Changes[" + std::to_string(i) + "]";
      if (c.kind != Node::Kind::kObject) Fail(at, "a change must be an object");
      const int64_t tab_id = IntegerProperty(c, "TabID", -1, at);
      if (tab_id != -1 && tab_id != table_index) continue;
      const int64_t row_id = IntegerProperty(c, "RowID", -1, at);
      const int64_t number = IntegerProperty(c, "ChangeNumber", -1, at);
      if (number < 0 || number > std::numeric_limits<uint32_t>::max()) {
        Fail(at, "\"ChangeNumber\" is missing or out of range");
      }
      const auto found = row_index_.find(row_id);
      if (found == row_index_.end()) {
        if (seen_ids_.count(row_id) != 0) continue;  // a deleted row that was not kept
        // A RowID that no row used at all is an error. A deleted row that was not kept was skipped
        // just above.
        Fail(at, "RowID " + std::to_string(row_id) + " is not in the RowList");
      }
      ds.mutable_rows()[found->second].change_number = static_cast<uint32_t>(number);
    }
  }

  const Node& table_;
  const FireDacReadOptions& options_;
  // Location prefix for error messages; Read replaces it with the table's name.
  std::string where_ = "table";
  // Every RowID seen in RowList, including dropped deleted rows.
  std::set<int64_t> seen_ids_;
  // RowID to row position, for kept rows only.
  std::map<int64_t, size_t> row_index_;
};

}  // namespace

// Parses the text, wrapping syntax errors in FireDacJsonError, then walks FDBS, Manager and
// TableList. It reads the first table, or the first whose Name (default "Table") equals
// options.table_name ignoring case. Tables before the chosen one are checked for shape and class;
// later tables are not looked at.
Dataset ReadFireDacJson(std::string_view text, const FireDacReadOptions& options) {
  Node root;
  try {
    root = json::Parse(text);
  } catch (const json::SyntaxError& e) {
    throw FireDacJsonError(std::string("FireDAC JSON: ") + e.what());
  }
  if (root.kind != Node::Kind::kObject) Fail("document", "the document is not a JSON object");
  const Node* fdbs = Member(root, "FDBS", Node::Kind::kObject, "document");
  if (fdbs == nullptr) Fail("document", "no \"FDBS\" object");
  const Node* manager = Member(*fdbs, "Manager", Node::Kind::kObject, "FDBS");
  if (manager == nullptr) Fail("FDBS", "no \"Manager\" object");
  const Node* tables = Member(*manager, "TableList", Node::Kind::kArray, "Manager");
  if (tables == nullptr || tables->items.empty()) Fail("Manager", "no table in \"TableList\"");
  // The list size serves as the "none chosen" marker. Only a non-empty table_name can leave it
  // unchanged, since an empty name takes the first table.
  size_t chosen = tables->items.size();
  for (size_t i = 0; i < tables->items.size(); ++i) {
    const Node& t = tables->items[i];
    const std::string where = "TableList[" + std::to_string(i) + "]";
    if (t.kind != Node::Kind::kObject) Fail(where, "a table must be an object");
    CheckClass(t, "Table", where);
    if (options.table_name.empty() ||
        json::EqualsNoCase(StringProperty(t, "Name", "Table", where), options.table_name)) {
      chosen = i;
      break;
    }
  }
  if (chosen == tables->items.size()) {
    Fail("Manager", "no table named " + Quoted(options.table_name));
  }
  // The manager's journal is handed over with the chosen table's index, so its TabID entries are
  // matched against that position in TableList.
  const Node* journal = Member(*manager, "UpdatesJournal", Node::Kind::kObject, "Manager");
  TableReader reader(tables->items[chosen], options);
  return reader.Read(journal, static_cast<int64_t>(chosen));
}

}  // namespace qorm::platform::dataset
