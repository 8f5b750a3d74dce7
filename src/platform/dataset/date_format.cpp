/*
 * Prints a DateTime from a Delphi FormatDateTime pattern in two passes. Tokenize splits the
 * pattern into literal, date and time tokens; FormatDelphiDateTime then chooses the span of tokens
 * for the wanted part, and Print renders each token. TwelveHour decides once, over the whole
 * pattern, whether hours use a 12-hour clock, so a marker anywhere affects every hour specifier.
 * Month and weekday names come from fixed Portuguese tables.
 */
#include "platform/dataset/date_format.h"

#include <array>
#include <cstdio>
#include <vector>

namespace qorm::platform::dataset {
namespace {

// Indexed by month - 1, so months must lie in 1..12.
constexpr std::array<const char*, 12> kShortMonths = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                      "jul", "ago", "set", "out", "nov", "dez"};
constexpr std::array<const char*, 12> kLongMonths = {
    "janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// Entry 0 is Sunday; Print indexes these tables with DayOfWeek().
constexpr std::array<const char*, 7> kShortDays = {"dom", "seg", "ter", "qua",
                                                   "qui", "sex", "sáb"};
constexpr std::array<const char*, 7> kLongDays = {"domingo",      "segunda-feira", "terça-feira",
                                                  "quarta-feira", "quinta-feira",  "sexta-feira",
                                                  "sábado"};

enum class Kind { kLiteral, kDate, kTime };

struct Token {
  Kind kind;
  std::string text;  // literal text, or the specifier in upper case ("DD", "N", "AMPM", ...)
};

// Upper-cases ASCII letters only, independent of locale, so the bytes of multi-byte UTF-8
// characters pass through unchanged.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The length check comes first, so a prefix running past the end of s returns false instead of
// reading out of range.
bool StartsWithNoCase(std::string_view s, size_t pos, std::string_view prefix) {
  if (pos + prefix.size() > s.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(s[pos + i]) != Upper(prefix[i])) return false;
  }
  return true;
}

// The literal lambda merges adjacent literal characters into one token. last_letter remembers the
// previous specifier letter across separators and literals, so in "hh:mm" the mm becomes minutes.
std::vector<Token> Tokenize(std::string_view p) {
  std::vector<Token> tokens;
  char last_letter = 0;
  size_t i = 0;
  auto literal = [&](std::string text) {
    if (!tokens.empty() && tokens.back().kind == Kind::kLiteral) {
      tokens.back().text += text;
    } else {
      tokens.push_back({Kind::kLiteral, std::move(text)});
    }
  };
  while (i < p.size()) {
    const char c = p[i];
    const char u = Upper(c);
    // A quote opens a literal that runs to the next quote of the same kind, and an unclosed quote
    // takes the rest of the pattern. For example, "dd 'de' mmmm" yields DD, the merged literal "
    // de ", and MMMM.
    if (c == '\'' || c == '"') {
      const size_t end = p.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? p.size() : end;
      literal(std::string(p.substr(i + 1, stop - i - 1)));
      // Skips the closing quote only when one was found.
      i = stop == p.size() ? stop : stop + 1;
      continue;
    }
    if (u == 'A') {
      // "AM/PM" is tried before "A/P" and "AMPM". The token stores the marker as spelled here, in
      // upper case, whatever the pattern's case was. An "a" that starts none of the markers is a
      // literal.
      for (std::string_view marker : {"AM/PM", "A/P", "AMPM"}) {
        if (StartsWithNoCase(p, i, marker)) {
          tokens.push_back({Kind::kTime, std::string(marker)});
          i += marker.size();
          goto next;
        }
      }
      literal(std::string(1, c));
      ++i;
      continue;
    }
    if (u == 'D' || u == 'M' || u == 'Y' || u == 'H' || u == 'N' || u == 'S' || u == 'Z' ||
        u == 'T' || u == 'C') {
      // A run of the same letter, in any case, forms one specifier whose length picks the form:
      // "dddd" is four Ds and prints the long weekday.
      size_t run = 1;
      while (i + run < p.size() && Upper(p[i + run]) == u) ++run;
      char letter = u;
      // Delphi: "m" right after an "h" (separators aside) means minutes.
      if (u == 'M' && last_letter == 'H') letter = 'N';
      last_letter = u;
      const bool is_time = letter == 'H' || letter == 'N' || letter == 'S' || letter == 'Z' ||
                           letter == 'T';
      // "c" is classed as a date token even though it can print a time.
      tokens.push_back({is_time ? Kind::kTime : Kind::kDate, std::string(run, letter)});
      i += run;
      continue;
    }
    // Separators get their own date or time tokens, so the part selection keeps them inside a span
    // but never uses them to locate one.
    if (c == '/') {
      tokens.push_back({Kind::kDate, "/"});
    } else if (c == ':') {
      tokens.push_back({Kind::kTime, ":"});
    } else {
      literal(std::string(1, c));
    }
    ++i;
  next:;
  }
  return tokens;
}

// Zero-pads to the given width, for example Num(5, 2) gives "05".
std::string Num(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

// Any of the three markers, whose text starts with 'A', turns on the 12-hour clock.
bool TwelveHour(const std::vector<Token>& tokens) {
  for (const Token& t : tokens) {
    if (t.kind == Kind::kTime && t.text[0] == 'A') return true;
  }
  return false;
}

void Print(std::string& out, const Token& t, const text::DateTime& v, bool twelve_hour) {
  if (t.kind == Kind::kLiteral) {
    out += t.text;
    return;
  }
  const std::string& s = t.text;
  const size_t n = s.size();
  const text::Date& d = v.date;
  const text::Time& tm = v.time;
  int hour = tm.hour;
  // Maps 0 to 12, 13 to 1 and 12 to 12.
  if (twelve_hour) hour = hour % 12 == 0 ? 12 : hour % 12;
  switch (s[0]) {
    case '/': out += '/'; break;
    case ':': out += ':'; break;
    case 'D':
      // The run length picks the form: 1 or 2 print the number, 3 or 4 the weekday name, 5 the
      // short date, and 6 or more the long form, for example "7 de maio de 2024".
      if (n == 1) out += std::to_string(d.day);
      else if (n == 2) out += Num(d.day, 2);
      else if (n == 3) out += kShortDays[static_cast<size_t>(d.DayOfWeek())];
      else if (n == 4) out += kLongDays[static_cast<size_t>(d.DayOfWeek())];
      else if (n == 5) out += text::FormatDateBR(d);
      else out += std::to_string(d.day) + " de " + kLongMonths[static_cast<size_t>(d.month - 1)] +
                  " de " + Num(d.year, 4);
      break;
    case 'M':
      // Runs of four or more letters all print the full month name.
      if (n == 1) out += std::to_string(d.month);
      else if (n == 2) out += Num(d.month, 2);
      else if (n == 3) out += kShortMonths[static_cast<size_t>(d.month - 1)];
      else out += kLongMonths[static_cast<size_t>(d.month - 1)];
      break;
    // "y" and "yy" print two digits; three or more letters print the four-digit year.
    case 'Y': out += n <= 2 ? Num(d.year % 100, 2) : Num(d.year, 4); break;
    case 'H': out += n == 1 ? std::to_string(hour) : Num(hour, 2); break;
    case 'N': out += n == 1 ? std::to_string(tm.minute) : Num(tm.minute, 2); break;
    case 'S': out += n == 1 ? std::to_string(tm.second) : Num(tm.second, 2); break;
    case 'Z': out += n < 3 ? std::to_string(tm.fraction / 10) : Num(tm.fraction / 10, 3); break;
    // "t" and "tt" always use the 24-hour clock and ignore twelve_hour; "tt" adds the seconds.
    case 'T':
      out += Num(tm.hour, 2) + ":" + Num(tm.minute, 2);
      if (n >= 2) out += ":" + Num(tm.second, 2);
      break;
    case 'C':
      out += text::FormatDateBR(d);
      // At midnight "c" prints only the date.
      if (tm.hour != 0 || tm.minute != 0 || tm.second != 0) {
        out += " " + Num(tm.hour, 2) + ":" + Num(tm.minute, 2) + ":" + Num(tm.second, 2);
      }
      break;
    case 'A':
      // The marker is chosen from the 24-hour tm.hour. "am/pm" and "a/p" print lower case, and
      // "ampm" prints upper case.
      if (s == "AM/PM") out += tm.hour < 12 ? "am" : "pm";
      else if (s == "A/P") out += tm.hour < 12 ? "a" : "p";
      else out += tm.hour < 12 ? "AM" : "PM";
      break;
    default: break;
  }
}

}  // namespace

std::string FormatDelphiDateTime(std::string_view pattern, const text::DateTime& value,
                                 DatePart part) {
  const std::vector<Token> tokens = Tokenize(pattern);
  size_t begin = 0;
  size_t end = tokens.size();
  // For "DD/MM/YYYY HH:MM:SS", the second MM follows HH and becomes NN, a time token. The date
  // part therefore spans DD through YYYY and prints "07/05/2024", while the time part spans HH
  // through SS and prints "09:05:03".
  if (part != DatePart::kAll) {
    // The span from the first to the last specifier of the wanted kind, with what lies between.
    const Kind wanted = part == DatePart::kDateOnly ? Kind::kDate : Kind::kTime;
    size_t first = tokens.size();
    size_t last = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
      // "/" and ":" alone do not make a part; letters do.
      if (tokens[i].kind == wanted && tokens[i].text != "/" && tokens[i].text != ":") {
        first = std::min(first, i);
        last = i;
      }
    }
    // When the pattern has no specifier of the wanted kind, first stays at tokens.size() and the
    // whole pattern prints.
    if (first < tokens.size()) {
      begin = first;
      end = last + 1;
      // Stop at the first specifier of the other kind inside the span.
      for (size_t i = begin; i < end; ++i) {
        if (tokens[i].kind != wanted && tokens[i].kind != Kind::kLiteral) {
          end = i;
          break;
        }
      }
      while (end > begin && tokens[end - 1].kind == Kind::kLiteral) --end;
    }
  }
  // The clock is decided over all tokens, not just the printed span.
  const bool twelve_hour = TwelveHour(tokens);
  std::string out;
  for (size_t i = begin; i < end; ++i) Print(out, tokens[i], value, twelve_hour);
  return out;
}

}  // namespace qorm::platform::dataset
