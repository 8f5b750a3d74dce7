#pragma once
// The parameter list of one REST Dataware call (TDWParams): what the client sent, merged with
// the event's definitions, and what the reply echoes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/date_time.h"

namespace qorm::platform::restdw {

enum class Direction { kIn, kOut, kInOut };
// The wire ValueTypes this server uses; others read as text (or as blobs when blob-like).
enum class ValueType { kString, kInteger, kBoolean, kDateTime, kFloat, kBlob, kStream };

std::string_view DirectionName(Direction d);   // "odIN", "odOUT", "odINOUT"
std::string_view ValueTypeName(ValueType t);   // "ovString", "ovInteger", ...
bool IsBlobLike(ValueType t);                  // blob or stream

struct ParamDef {
  std::string name;
  ValueType type = ValueType::kString;
  Direction direction = Direction::kInOut;
  bool encoded = true;
  std::optional<std::string> default_value;  // text form; absent = no default
};

// One parameter. `value` holds, by type: text -> UTF-8 text; blob/stream -> raw bytes;
// integer -> decimal digits; boolean -> "true"/"false"; date -> Delphi milliseconds as
// decimal digits; float -> decimal text with a point. nullopt is null.
struct Param {
  std::string name;
  Direction direction = Direction::kIn;
  bool encoded = false;
  ValueType type = ValueType::kString;
  std::optional<std::string> value;
  bool plain = false;  // a plain field (query item, form field, non-parameter part)
  // The ValueType text as received when it was an alias of `type` (e.g. "ovDate", "ovMemo"),
  // echoed back unchanged; empty means ValueTypeName(type). Setters that change the type clear it.
  std::string type_name;

  bool IsNull() const { return !value.has_value(); }
  std::string AsString() const;             // null -> ""; blob -> its bytes
  int64_t AsInteger() const;                // null/empty -> 0; throws std::invalid_argument
  bool AsBoolean() const;                   // null -> false; "true", "1" -> true
  text::DateTime AsDateTime() const;        // null -> 1899-12-30; also "dd/mm/yyyy [hh:nn[:ss]]"; throws std::invalid_argument
  const std::string& AsBytes() const;       // raw bytes of a blob (empty when null)

  void SetString(std::string v);            // keeps the type if it is text or blob-like
  void SetInteger(int64_t v);               // type integer, Encoded false
  void SetBoolean(bool v);                  // type boolean, Encoded false
  void SetDateTime(const text::DateTime& v);
  void SetBlob(std::string bytes);          // type blob (stream stays stream), Encoded true
  void SetNull() { value.reset(); }
};

class Params {
 public:
  // Case-insensitive lookup; nullptr when absent.
  Param* Find(std::string_view name);
  const Param* Find(std::string_view name) const;
  // Like Find but throws std::out_of_range("Parâmetro X não encontrado") when absent.
  Param& Get(std::string_view name);
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Appends; a parameter of the same name (case-insensitive) is replaced in place.
  Param& Add(Param p);
  // Adds the parameters of `defs` that are absent, with their direction, type, Encoded flag
  // and default; a definition does not override what the client sent. Defaults never reach
  // blob-like parameters; a text without a default reads as empty text, other kinds stay null.
  void MergeDefinitions(const std::vector<ParamDef>& defs);

  std::vector<Param>& items() { return items_; }
  const std::vector<Param>& items() const { return items_; }

 private:
  std::vector<Param> items_;
};

}  // namespace qorm::platform::restdw
