/*
 * Formats a decimal value through a display mask. SplitSections cuts the mask at unquoted
 * semicolons, ParseSection turns one section into literal text and digit counts, and Render rounds
 * the magnitude and lays out its digits with "," as the decimal point and "." between thousands.
 * FormatNumberMask picks the section: the third for an exact zero, the second for a negative
 * value, otherwise the first with a leading minus. Render never sees a sign: either the caller
 * adds it or the chosen section supplies it.
 */
#include "platform/text/number_mask.h"

#include <string>
#include <vector>

namespace qorm::platform::text {
namespace {

// One section of a mask, split around its digit placeholders.
struct Section {
  std::string prefix;          // literals before the first placeholder
  std::string after_whole;     // literals among the whole-digit placeholders
  std::string suffix;          // literals after the last placeholder
  int min_whole = 0;           // placeholders from the first "0" to the decimal point
  int min_fraction = 0;        // decimals up to the last "0" after the point
  int max_fraction = 0;        // all placeholders after the point
  bool thousands = false;
  bool has_placeholders = false;
};

// The vector starts with one empty section, so sections[0] exists even for an empty mask. Quote
// characters stay in the section text for ParseSection, and a ";" inside quotes is copied rather
// than split on.
std::vector<std::string> SplitSections(std::string_view mask) {
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char c : mask) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

Section ParseSection(std::string_view text) {
  Section s;
  // Example: "#,##0.00" gives min_whole 1 (only the placeholders from the first "0" count),
  // min_fraction 2, max_fraction 2 and thousands set.
  bool in_fraction = false, seen_zero = false;
  std::string pending;  // literals not yet placed
  // Literals before the first placeholder lead the number; later ones stay at the end of the
  // part of the number (whole or decimals) where they appear.
  auto place_pending = [&] {
    if (!s.has_placeholders) {
      s.prefix += pending;
    } else if (in_fraction) {
      s.suffix += pending;
    } else {
      s.after_whole += pending;
    }
    pending.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      // An unclosed quote takes the rest of the section as literal text.
      const size_t end = text.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? text.size() : end;
      pending.append(text.substr(i + 1, stop - i - 1));
      i = stop;
    } else if (c == '0' || c == '#') {
      place_pending();
      s.has_placeholders = true;
      if (in_fraction) {
        ++s.max_fraction;
        if (c == '0') s.min_fraction = s.max_fraction;
      } else {
        seen_zero = seen_zero || c == '0';
        if (seen_zero) ++s.min_whole;
      }
    } else if (c == '.' && !in_fraction) {
      place_pending();
      s.has_placeholders = true;
      in_fraction = true;
    } else if (c == ',' && !in_fraction) {
      s.thousands = true;
    } else {
      pending += c;
    }
  }
  if (s.has_placeholders) {
    s.suffix += pending;
  } else {
    s.prefix += pending;
  }
  return s;
}

std::string Render(const Section& s, const ExactDecimal& magnitude) {
  if (!s.has_placeholders) return s.prefix + s.suffix;
  const ExactDecimal rounded = RoundHalfAwayFromZero(magnitude, s.max_fraction);
  std::string digits = rounded.ToString();
  const size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  // A zero whole part is dropped, so "#.##" of 0.5 gives ",5". min_whole then restores the zeros
  // the mask asks for, as in "000" of 7 -> "007".
  if (whole == "0") whole.clear();
  if (static_cast<int>(whole.size()) < s.min_whole) whole.insert(0, s.min_whole - whole.size(), '0');
  if (static_cast<int>(fraction.size()) < s.min_fraction) fraction.append(s.min_fraction - fraction.size(), '0');
  if (s.thousands) {
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
      // A dot goes before each digit that has a multiple of three digits to its right: "1234567"
      // gets dots before indexes 1 and 4, giving "1.234.567".
      if (i > 0 && (whole.size() - i) % 3 == 0) grouped += '.';
      grouped += whole[i];
    }
    whole = grouped;
  }
  std::string out = s.prefix + whole + s.after_whole;
  if (!fraction.empty()) out += "," + fraction;
  return out + s.suffix;
}

}  // namespace

std::string FormatNumberMask(std::string_view mask, const ExactDecimal& value) {
  const std::vector<std::string> sections = SplitSections(mask);
  const Section first = ParseSection(sections[0]);
  // Zero is tested before rounding, so a tiny nonzero value uses the positive or negative section
  // instead.
  if (value.Sign() == 0 && sections.size() >= 3 && !sections[2].empty()) {
    return Render(ParseSection(sections[2]), value);
  }
  if (value.Sign() < 0 && sections.size() >= 2 && !sections[1].empty()) {
    return Render(ParseSection(sections[1]), value.Abs());
  }
  // The sign is judged after rounding to the first section's decimals, so -0.001 under "#,##0.00"
  // prints "0,00" with no minus.
  const bool shows_minus =
      value.Sign() < 0 && RoundHalfAwayFromZero(value, first.max_fraction).Sign() != 0;
  return (shows_minus ? "-" : "") + Render(first, value.Abs());
}

std::string FormatNumberMask(std::string_view mask, Money value) {
  return FormatNumberMask(mask, ExactDecimal::FromMoney(value));
}

std::string FormatNumberMask(std::string_view mask, double value) {
  return FormatNumberMask(mask, ExactDecimal::FromDouble(value));
}

}  // namespace qorm::platform::text
