#pragma once
// Text forms of cell values shared by the JSON readers and writers: FireDAC's compact dates,
// plain decimals, hex bytes and float texts. Parsers throw std::invalid_argument.

#include <string>
#include <string_view>

#include "platform/dataset/dataset.h"

namespace qorm::platform::dataset {

// "YYYYMMDD", also "YYYY-MM-DD"; anything after the date (a time part) is ignored.
text::Date ParseCompactDate(std::string_view s);
// "HHMMSS" or "HH:MM:SS", with an optional fraction (".123", ",5" or bare digits).
text::Time ParseCompactTime(std::string_view s);
// A date, then optionally "T" (or a space) and a time; no time means midnight.
text::DateTime ParseCompactDateTime(std::string_view s);

std::string FormatCompactDate(const text::Date& d);          // "20240517"
std::string FormatCompactTime(const text::Time& t);          // "134507" (fraction dropped)
std::string FormatCompactDateTime(const text::DateTime& dt); // "20240517T134507"

// A plain decimal ("-12.50", "+3", ".5") in canonical form: no "+", no leading zeros, no
// trailing fraction zeros, no "." when whole, "0" for zero ("-0.00" -> "0").
std::string CanonicalDecimal(std::string_view s);
// A canonical decimal as a cell: Money when the column's scale is at most four decimals and
// the value fits Money exactly, otherwise the canonical text.
Value DecimalValue(std::string_view canonical, int column_scale);

// Hex of either case, two characters per byte; an odd trailing character is ignored.
std::string HexToBytes(std::string_view hex);
std::string BytesToHex(std::string_view bytes);  // upper case

// Shortest text that reads back as the same value, with "E" exponents as Delphi writes them
// ("0.5", "1E20", "1.5E-7"). Throws std::invalid_argument for NaN and infinities.
std::string FormatFloat(double d);
std::string FormatSingle(float f);
// Delphi's FloatToStr: 15 significant digits, general format ("0.333333333333333", "1E-5").
std::string FormatFloatGeneral(double d);
double ParseFloat(std::string_view s);

// SByte ... UInt64 and ParentRowRef.
bool IsIntegerType(DataType t);
bool IsFloatType(DataType t);     // Single, Double, Extended
bool IsDecimalType(DataType t);   // Currency, BCD, FmtBCD
bool IsBinaryType(DataType t);    // ByteString, Blob, HBlob, HBFile: values are raw bytes
// Throws std::invalid_argument when `v` is outside the range of the integer type `t`.
void CheckIntegerRange(int64_t v, DataType t);
// Whole-number text ("-12"; "12.00" too) for an integer column, range-checked. An UInt64 above
// the int64 range comes back as its digits (text).
Value ParseIntegerValue(std::string_view s, DataType t);
// Plain decimal text of an exponent form ("1.5E-7" -> "0.00000015"); plain text is returned
// canonical. Throws std::invalid_argument when it is not a number.
std::string DecimalOfNumberText(std::string_view s);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" from a GUID with or without braces, any case.
std::string CanonicalGuid(std::string_view s);

}  // namespace qorm::platform::dataset
