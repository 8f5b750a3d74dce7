/*
 * Converts cell values between their typed form and the text forms used when reading and writing
 * JSON: dates and times, decimals, integers, floats, hex bytes and GUIDs. Parsers walk the input
 * by position with small helpers (ReadDigits, ParseDateAt, ParseTimeAt) and report failure as
 * npos. The public functions turn npos or leftover input into std::invalid_argument. Decimal text
 * is always brought to one canonical form by CanonicalDecimal, which DecimalOfNumberText and
 * DecimalValue build on. Float formatters pass their output through DelphiExponent so every
 * exponent has the same shape.
 */
#include "platform/dataset/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace qorm::platform::dataset {
namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Only ASCII digits count; locale-dependent checks such as isdigit are not used.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads `count` digits at `pos`; false when they are not all digits.
bool ReadDigits(std::string_view s, size_t pos, size_t count, int& out) {
  // Checked before any read, so a short input fails instead of reading past the end; "2024" asked
  // for 4 digits at 2 fails here.
  if (pos + count > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

// Parses a time starting at `pos` ("HHMMSS", "HH:MM:SS" or "HH:MM", then an optional
// fraction); returns the position after it or npos.
size_t ParseTimeAt(std::string_view s, size_t pos, text::Time& t) {
  constexpr size_t kFail = std::string_view::npos;
  // The form is chosen from the third character alone: "13:45" is separated, "134507" is compact.
  const bool separated = pos + 2 < s.size() && s[pos + 2] == ':';
  if (!ReadDigits(s, pos, 2, t.hour)) return kFail;
  // In the separated form the colon after the hour is skipped without checking its character.
  size_t end = pos + (separated ? 3 : 2);
  if (!ReadDigits(s, end, 2, t.minute)) return kFail;
  end += 2;
  // Seconds default to zero so that "23:59" parses as 23:59:00.
  t.second = 0;
  // The compact form needs seconds: "1345" fails because ReadDigits finds no two characters at
  // position 4.
  if (!separated) {
    if (!ReadDigits(s, end, 2, t.second)) return kFail;
    end += 2;
  } else if (end < s.size() && s[end] == ':') {
    // Seconds after a second colon must be two digits, so "12:00:0" fails.
    if (!ReadDigits(s, end + 1, 2, t.second)) return kFail;
    end += 3;
  }
  t.fraction = 0;
  // A fraction may start with '.', ',' or directly with a digit, so "134507123" gives seconds 07
  // and fraction digits 123.
  if (end < s.size() && (s[end] == '.' || s[end] == ',' || IsDigit(s[end]))) {
    if (!IsDigit(s[end])) ++end;
    int digits = 0;
    while (end < s.size() && IsDigit(s[end])) {
      // Only the first four fraction digits are kept; later digits are consumed but dropped, so no
      // rounding happens.
      if (digits < 4) t.fraction = t.fraction * 10 + (s[end] - '0');
      ++digits;
      ++end;
    }
    // A separator with no digits after it, as in "120000.", fails.
    if (digits == 0) return kFail;
    // Scales the fraction to ten-thousandths of a second: "123" becomes 1230 and ".5" becomes
    // 5000.
    for (int i = digits; i < 4; ++i) t.fraction *= 10;
  }
  // Range is checked only after the whole parse, so "240000" is read fully and then fails on hour
  // 24.
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return kFail;
  return end;
}

// Parses a date at the start; returns the position after it or npos.
size_t ParseDateAt(std::string_view s, text::Date& d) {
  size_t end = 0;
  // The dashed form is recognised only when there are at least ten characters with dashes at
  // offsets 4 and 7; anything else is read as eight compact digits.
  if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
    if (!ReadDigits(s, 0, 4, d.year) || !ReadDigits(s, 5, 2, d.month) ||
        !ReadDigits(s, 8, 2, d.day)) {
      return std::string_view::npos;
    }
    end = 10;
  } else {
    if (!ReadDigits(s, 0, 4, d.year) || !ReadDigits(s, 4, 2, d.month) ||
        !ReadDigits(s, 6, 2, d.day)) {
      return std::string_view::npos;
    }
    end = 8;
  }
  // Digits alone do not make a date; the tests expect "20240230" and "20241301" to fail at this
  // check.
  if (!d.IsValid()) return std::string_view::npos;
  return end;
}

std::string Pad(int v, int width) {
  char buf[16];
  // "%0*d" zero-pads to the given width: Pad(7, 2) gives "07" and Pad(1, 4) gives "0001".
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

// Rewrites the exponent of a to_chars/printf text the way Delphi prints it: "E", no "+",
// no leading zeros ("1e+20" -> "1E20", "1.5e-07" -> "1.5E-7").
std::string DelphiExponent(std::string s) {
  // A text with no exponent, such as "0.5", comes back unchanged.
  const size_t e = s.find_first_of("eE");
  if (e == std::string::npos) return s;
  std::string mantissa = s.substr(0, e);
  std::string_view exp(s);
  exp.remove_prefix(e + 1);
  bool negative = false;
  if (!exp.empty() && (exp.front() == '+' || exp.front() == '-')) {
    negative = exp.front() == '-';
    exp.remove_prefix(1);
  }
  while (exp.size() > 1 && exp.front() == '0') exp.remove_prefix(1);
  return mantissa + "E" + (negative ? "-" : "") + std::string(exp);
}

}  // namespace

text::Date ParseCompactDate(std::string_view s) {
  text::Date d;
  // Only failure matters here. The end position is not compared with the size, which is why a
  // trailing time part is accepted.
  if (ParseDateAt(s, d) == std::string_view::npos) {
    throw std::invalid_argument(Quoted(s) + " is not a date (YYYYMMDD)");
  }
  return d;
}

text::Time ParseCompactTime(std::string_view s) {
  text::Time t;
  const size_t end = ParseTimeAt(s, 0, t);
  // The whole input must be consumed. Because npos never equals a size, this one test catches both
  // parse failures and trailing text such as "120000x".
  if (end != s.size()) throw std::invalid_argument(Quoted(s) + " is not a time (HHMMSS)");
  return t;
}

text::DateTime ParseCompactDateTime(std::string_view s) {
  text::DateTime dt;
  size_t end = ParseDateAt(s, dt.date);
  // A date that fills the whole input leaves the time at its default value.
  if (end != std::string_view::npos && end < s.size()) {
    // Only 'T', 't' or a space may join the date and the time; any other character makes the input
    // fail.
    if (s[end] == 'T' || s[end] == 't' || s[end] == ' ') {
      end = ParseTimeAt(s, end + 1, dt.time);
    } else {
      end = std::string_view::npos;
    }
  }
  // Covers every failure at once: a bad date, a bad separator, a bad or missing time
  // ("20240517T"), or characters left after the time.
  if (end != s.size()) {
    throw std::invalid_argument(Quoted(s) + " is not a date and time (YYYYMMDDTHHMMSS)");
  }
  return dt;
}

std::string FormatCompactDate(const text::Date& d) {
  return Pad(d.year, 4) + Pad(d.month, 2) + Pad(d.day, 2);
}

std::string FormatCompactTime(const text::Time& t) {
  return Pad(t.hour, 2) + Pad(t.minute, 2) + Pad(t.second, 2);
}

std::string FormatCompactDateTime(const text::DateTime& dt) {
  return FormatCompactDate(dt.date) + "T" + FormatCompactTime(dt.time);
}

std::string CanonicalDecimal(std::string_view s) {
  size_t pos = 0;
  bool negative = false;
  // A sign is optional; only '-' makes the value negative.
  if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) negative = s[pos++] == '-';
  std::string whole;
  for (; pos < s.size() && IsDigit(s[pos]); ++pos) {
    // Leading zeros are skipped by not appending while nothing has been kept yet, so "007" keeps
    // "7".
    if (!(whole.empty() && s[pos] == '0')) whole += s[pos];
  }
  // Looks at the character just before pos to learn whether any whole digits were read, including
  // zeros that were skipped. "0" therefore counts as a number, but a bare "-" does not.
  const bool had_whole_digits = pos > 0 && IsDigit(s[pos - 1]);
  std::string fraction;
  bool had_fraction_digits = false;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    for (; pos < s.size() && IsDigit(s[pos]); ++pos) {
      fraction += s[pos];
      had_fraction_digits = true;
    }
  }
  // Rejects leftover characters ("1,5", "1.2.3", " 1") and inputs with no digits at all ("", "-",
  // "."). Both "5." and ".5" are accepted.
  if (pos != s.size() || !(had_whole_digits || had_fraction_digits)) {
    throw std::invalid_argument(Quoted(s) + " is not a plain decimal number");
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (whole.empty()) whole = "0";
  std::string out = whole;
  if (!fraction.empty()) out += "." + fraction;
  // A sign is added only for a non-zero result, so "-0.00" gives "0".
  if (negative && out != "0") out.insert(0, "-");
  return out;
}

Value DecimalValue(std::string_view canonical, int column_scale) {
  // Money is tried only when both the column scale and the value itself have at most four
  // decimals. "0.00001" at scale 4 has five decimals and stays text.
  if (column_scale <= 4) {
    const size_t point = canonical.find('.');
    const size_t decimals = point == std::string_view::npos ? 0 : canonical.size() - point - 1;
    if (decimals <= 4) {
      try {
        // Money::Parse signals values outside its range by throwing; the tests expect
        // "1000000000000000" to come back as text.
        return text::Money::Parse(canonical);
      } catch (const std::invalid_argument&) {
        // Too big for Money: kept as text below.
      }
    }
  }
  return std::string(canonical);
}

std::string HexToBytes(std::string_view hex) {
  // Any character that is not a hex digit throws, naming that character.
  auto nibble = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("\"" + std::string(1, c) + "\" is not a hex digit");
  };
  std::string out;
  out.reserve(hex.size() / 2);
  // The loop stops at the last full pair, so in "abc" the trailing 'c' is never read or checked.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1]));
  }
  return out;
}

std::string BytesToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    // Bytes are taken as unsigned so that 0xFF indexes digits 15 and 15 and gives "FF", not a
    // negative index.
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

std::string FormatFloat(double d) {
  if (!std::isfinite(d)) throw std::invalid_argument("NaN and infinities have no JSON form");
  char buf[64];
  // to_chars with no format gives the shortest text that reads back exactly, in fixed or
  // scientific form, whichever is shorter. 1e20 gives "1e+20", which DelphiExponent turns into
  // "1E20".
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  return DelphiExponent(std::string(buf, res.ptr));
}

std::string FormatSingle(float f) {
  if (!std::isfinite(f)) throw std::invalid_argument("NaN and infinities have no JSON form");
  char buf[64];
  // The float overload finds the shortest text for the float itself, so 1.1f prints as "1.1"
  // rather than the digits of its double widening.
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  return DelphiExponent(std::string(buf, res.ptr));
}

std::string FormatFloatGeneral(double d) {
  if (!std::isfinite(d)) throw std::invalid_argument("NaN and infinities have no JSON form");
  char buf[64];
  // %.15G uses an exponent only when the decimal exponent is below -4 or at least 15. 1e-5 gives
  // "1E-05" and then "1E-5", 0.0001 stays "0.0001", and 1e15 gives "1E+15" and then "1E15".
  std::snprintf(buf, sizeof buf, "%.15G", d);
  std::string s = buf;
  // %G keeps trailing zeros of the mantissa only with '#'; it never does here.
  s = DelphiExponent(s);
  // Negative zero prints as "-0" and is written as "0".
  if (s == "-0") s = "0";
  return s;
}

double ParseFloat(std::string_view s) {
  std::string_view t = s;
  // from_chars does not accept a leading '+', so it is removed here first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double out = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), out);
  // The whole text must be consumed: "1,5" parses 1 and stops at the comma, so it is rejected.
  // Values out of double range fail through ec.
  if (res.ec != std::errc() || res.ptr != t.data() + t.size() || t.empty()) {
    throw std::invalid_argument(Quoted(s) + " is not a number");
  }
  return out;
}

std::string CanonicalGuid(std::string_view s) {
  std::string_view body = s;
  // Braces are removed only when both are present and the length is exactly 38.
  if (body.size() == 38 && body.front() == '{' && body.back() == '}') {
    body = body.substr(1, 36);
  }
  if (body.size() != 36) throw std::invalid_argument(Quoted(s) + " is not a GUID");
  std::string out = "{";
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    // Dashes are required at offsets 8, 13, 18 and 23 (the 8-4-4-4-12 layout), and only there.
    const bool dash_place = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash_place) {
      if (c != '-') throw std::invalid_argument(Quoted(s) + " is not a GUID");
      out += '-';
    } else if (IsDigit(c) || (c >= 'A' && c <= 'F')) {
      out += c;
    } else if (c >= 'a' && c <= 'f') {
      // Lower-case hex digits are upper-cased, so any mix of cases gives the same canonical text.
      out += static_cast<char>(c - 'a' + 'A');
    } else {
      throw std::invalid_argument(Quoted(s) + " is not a GUID");
    }
  }
  return out + "}";
}

bool IsIntegerType(DataType t) {
  switch (t) {
    case DataType::kSByte: case DataType::kInt16: case DataType::kInt32: case DataType::kInt64:
    case DataType::kByte: case DataType::kUInt16: case DataType::kUInt32: case DataType::kUInt64:
    // ParentRowRef is handled as an integer, and CheckIntegerRange gives it the UInt32 range.
    case DataType::kParentRowRef:
      return true;
    default:
      return false;
  }
}

bool IsFloatType(DataType t) {
  return t == DataType::kSingle || t == DataType::kDouble || t == DataType::kExtended;
}

bool IsDecimalType(DataType t) {
  return t == DataType::kCurrency || t == DataType::kBCD || t == DataType::kFmtBCD;
}

bool IsBinaryType(DataType t) {
  return t == DataType::kByteString || t == DataType::kBlob || t == DataType::kHBlob ||
         t == DataType::kHBFile;
}

void CheckIntegerRange(int64_t v, DataType t) {
  // The full int64 range is the default, so kInt64 and any type not listed accept every value.
  int64_t lo = std::numeric_limits<int64_t>::min();
  int64_t hi = std::numeric_limits<int64_t>::max();
  switch (t) {
    case DataType::kSByte: lo = -128, hi = 127; break;
    case DataType::kInt16: lo = -32768, hi = 32767; break;
    case DataType::kInt32: lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max(); break;
    case DataType::kByte: lo = 0, hi = 255; break;
    case DataType::kUInt16: lo = 0, hi = 65535; break;
    case DataType::kUInt32: case DataType::kParentRowRef: lo = 0, hi = 4294967295LL; break;
    // UInt64 gets only a lower bound; values above the int64 maximum never arrive here, because
    // ParseIntegerValue returns them as text.
    case DataType::kUInt64: lo = 0; break;
    default: break;
  }
  if (v < lo || v > hi) {
    throw std::invalid_argument(std::to_string(v) + " is out of the range of " +
                                std::string(DataTypeName(t)));
  }
}

Value ParseIntegerValue(std::string_view s, DataType t) {
  std::string_view digits = s;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // A whole number written with a zero fraction ("12.00") is still that number.
  if (const size_t point = digits.find('.'); point != std::string_view::npos) {
    const std::string_view fraction = digits.substr(point + 1);
    if (fraction.find_first_not_of('0') != std::string_view::npos) {
      throw std::invalid_argument(Quoted(s) + " is not a whole number");
    }
    digits = digits.substr(0, point);
  }
  // Catches empty digits ("", "-", ".0") and any other character, including exponents such as
  // "1e3".
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    throw std::invalid_argument(Quoted(s) + " is not a whole number");
  }
  uint64_t magnitude = 0;
  // Parsing into uint64 makes anything above 18446744073709551615 fail with a range error,
  // whatever the column type.
  auto res = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (res.ec != std::errc()) {
    throw std::invalid_argument(Quoted(s) + " is out of the range of " +
                                std::string(DataTypeName(t)));
  }
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // Positive values above the int64 maximum are kept only for UInt64, and are returned as decimal
  // text; to_string also removes any leading zeros.
  if (!negative && magnitude > kMax) {
    if (t != DataType::kUInt64) {
      throw std::invalid_argument(Quoted(s) + " is out of the range of " +
                                  std::string(DataTypeName(t)));
    }
    return std::to_string(magnitude);
  }
  // A negative magnitude may reach 2^63, one more than the positive limit, so that the int64
  // minimum can be parsed.
  if (negative && magnitude > kMax + 1) {
    throw std::invalid_argument(Quoted(s) + " is out of the range of " +
                                std::string(DataTypeName(t)));
  }
  // The subtraction is done in unsigned arithmetic, so a magnitude of 2^63 becomes the int64
  // minimum without a signed overflow.
  const int64_t v = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  CheckIntegerRange(v, t);
  return v;
}

std::string DecimalOfNumberText(std::string_view s) {
  const size_t e = s.find_first_of("eE");
  // Text without an exponent is only canonicalised, which also validates it.
  if (e == std::string_view::npos) return CanonicalDecimal(s);
  // Canonicalising the mantissa first validates it and removes its '+' and extra zeros; a missing
  // mantissa, as in "e5", throws here.
  std::string mantissa = CanonicalDecimal(s.substr(0, e));
  std::string_view exp_text = s.substr(e + 1);
  if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
  int exponent = 0;
  auto res = std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  // The exponent must be a complete integer ("1e" fails). It is capped at ±400 so the zero padding
  // below stays bounded.
  if (res.ec != std::errc() || res.ptr != exp_text.data() + exp_text.size() || exp_text.empty() ||
      exponent > 400 || exponent < -400) {
    throw std::invalid_argument(Quoted(s) + " is not a number");
  }
  const bool negative = !mantissa.empty() && mantissa.front() == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits = mantissa;
  // point counts the digits before the decimal point. Here the point is removed from the digits
  // and only its position is kept.
  int point = static_cast<int>(digits.size());
  if (const size_t p = digits.find('.'); p != std::string::npos) {
    digits.erase(p, 1);
    point = static_cast<int>(p);
  }
  // Moves the point by the exponent. For "1.5E-7" the digits are "15" and point becomes 1-7 = -6.
  point += exponent;
  if (point <= 0) {
    // For a point at or left of the first digit, zeros are added in front so that one whole digit
    // remains: "15" becomes "000000015" with point 1.
    digits.insert(0, static_cast<size_t>(-point) + 1, '0');
    point = 1;
  } else if (point > static_cast<int>(digits.size())) {
    // For a point past the end, zeros are added behind: "12E3" becomes "12000".
    digits.append(static_cast<size_t>(point) - digits.size(), '0');
  }
  std::string plain = digits.substr(0, static_cast<size_t>(point));
  if (static_cast<size_t>(point) < digits.size()) plain += "." + digits.substr(static_cast<size_t>(point));
  // A second canonicalisation removes the padding zeros, so "0e5" ends up as "0" and "1.5E-7" as
  // "0.00000015".
  return CanonicalDecimal((negative ? "-" : "") + plain);
}

}  // namespace qorm::platform::dataset
