#pragma once
// The JSON form of TDadosFilial as the app writes it: one member per field, named like the field
// without its leading "F" and with the next letter in lower case (FSerieNFCe -> "serieNFCe",
// FCNPJ -> "cNPJ"). Reading matches names without regard to case and also accepts the name
// with its "F". Texts are strings, integers numbers, Booleans true/false, enumerations their
// member's name, FVctoCert an ISO 8601 date-time in UTC. Members that match no field are
// ignored; absent members (and null ones) leave the field at its initial value.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fiscal/branch_record.h"

namespace qorm::fiscal {

class BranchRecordJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// nullopt for an empty text or a JSON null (no record). Throws BranchRecordJsonError for text
// that is not JSON, for JSON that is not an object ("The input value is not a valid Object"),
// and for a member of the wrong kind, out of its field's range or naming no enumeration member.
std::optional<TDadosFilial> DecodeBranchRecord(std::string_view json);

// The app's form of `filial`, members in the fields' order.
std::string EncodeBranchRecord(const TDadosFilial& filial);

// ISO 8601 date-time ("2025-03-31T23:59:59.000Z", an offset such as "-03:00" or none, which
// reads as UTC; a date alone is midnight) converted to UTC. Throws BranchRecordJsonError.
platform::text::DateTime ParseIsoDateTimeUtc(std::string_view text);
// "2025-03-31T23:59:59.000Z".
std::string FormatIsoDateTimeUtc(const platform::text::DateTime& utc);

}  // namespace qorm::fiscal
