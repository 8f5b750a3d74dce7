#pragma once
// The "pure JSON" text of a dataset that the web portal's events answer with:
//   [{"FIELD1": 12, "FIELD2": "text", "FIELD3": null}, {"FIELD1": 13, ...}]
// ", " between members and rows, ": " between name and value.

#include <string>

#include "platform/dataset/dataset.h"

namespace qorm::platform::dataset {

struct PureJsonOptions {
  // Decimal separator for floats, Currency and BCD: empty or "." -> bare numbers ("12.5");
  // anything else -> quoted text with that separator ("12,5").
  std::string decimal_separator;
  // Delphi FormatDateTime pattern for dates and times ("DD/MM/YYYY HH:MM:SS"); date-only columns
  // print its date part, time-only columns its time part. Empty: the milliseconds since
  // 1899-12-30, quoted.
  std::string date_format;
  bool lower_case_names = false;
  // Non-empty: the array is wrapped as {"<table_name>": [...]}.
  std::string table_name;
};

// Rows in order, deleted rows left out, current values. Integers and booleans bare, text
// escaped (letters, digits, space and * @ . _ - $ ! ' ( ) raw; \ and " backslashed; BS TAB LF
// FF CR as \b \t \n \f \r; "/" raw except after "<"; everything else \uXXXX, UTF-16), blobs
// quoted Base64, NULL as null. Throws std::invalid_argument naming the column and row when a
// value does not fit its column's type.
std::string WritePureJson(const Dataset& dataset, const PureJsonOptions& options = {});

// The escaping above, without the quotes around it.
std::string EscapePureJson(std::string_view utf8);

}  // namespace qorm::platform::dataset
