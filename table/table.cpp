// What every reader of a data table shares: its lines and fields as R's
// read.table splits them, its cells as R reads them, and its text's form.
#include "table/table.h"

#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/tunables.h"

const char* const top_rows_mark = "# Made by Brindlewoodcraft5: ";
const char* const check_stopped = "was not checked to its end: stopped at your request";

bool written_by_top_rows(const std::string& text) { return text.rfind(top_rows_mark, 0) == 0; }

bool next_line(const std::string& text, size_t* start, std::string* line) {
  if (*start >= text.size()) return false;
  const size_t end = text.find_first_of("\r\n", *start);
  if (end == std::string::npos) {
    *line = text.substr(*start);
    *start = text.size();
    return true;
  }
  *line = text.substr(*start, end - *start);
  *start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  return true;
}

bool split_fields(const std::string& line, std::vector<std::string>& fields, size_t* comment,
                  std::vector<std::string>* raw) {
  fields.clear();
  if (raw != nullptr) raw->clear();
  if (comment != nullptr) *comment = std::string::npos;
  const size_t n = line.size();
  for (size_t i = 0;;) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < n && line[i] == '#' && comment != nullptr) *comment = i;
    if (i == n || line[i] == '#') return true;
    std::string field;
    const size_t from = i;
    if (line[i] == '"' || line[i] == '\'') {
      const char quote = line[i++];
      for (;; ++i) {
        if (i == n) return false;
        if (line[i] == '\\' && i + 1 < n) {
          field += line[++i];
        } else if (line[i] == quote) {
          ++i;
          break;
        } else {
          field += line[i];
        }
      }
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '#') ++i;
      field.assign(line, from, i - from);
    }
    fields.push_back(field);
    if (raw != nullptr) raw->push_back(line.substr(from, i - from));
  }
}

int split_across_lines(const std::string& text, size_t* start, std::string* line,
                       std::vector<std::string>& fields, size_t* comment,
                       std::vector<std::string>* raw) {
  int joined = 0;
  for (std::string more; !split_fields(*line, fields, comment, raw); ++joined) {
    if (joined == tunables::cell_lines_limit || !next_line(text, start, &more)) return -1;
    *line += "\n" + more;
  }
  return joined;
}

locale_t rs_character_locale() {
  // R takes its character classes from LC_ALL, LC_CTYPE or LANG, falling
  // back to C when that locale is not there; made once for each setting.
  static std::string setting;
  static locale_t r = static_cast<locale_t>(0);
  std::string now;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"}) {
    const char* v = std::getenv(name);
    now += std::string(v != nullptr ? v : "") + '\n';
  }
  if (r != static_cast<locale_t>(0) && now == setting) return r;
  if (r != static_cast<locale_t>(0)) freelocale(r);
  setting = now;
  r = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (r == static_cast<locale_t>(0)) r = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  return r;
}

// The cell as R's type.convert reads it: missing, logical, a number (with
// R's spellings of NaN, Inf and hexadecimal), or else text. Whatever R
// reads as a number, data.matrix keeps as one; logicals become 1 and 0.
bool numeric_for_r(const std::string& cell, double* value, bool* logical) {
  *value = NAN;
  if (logical != nullptr) *logical = false;
  // R trims what C takes for space around a number: form feeds too.
  const char* const space = " \t\n\v\f\r";
  const size_t first = cell.find_first_not_of(space);
  if (first == std::string::npos || cell == "NA") return true;
  for (const char* w : {"TRUE", "T", "FALSE", "F"})
    if (cell == w) {
      if (logical != nullptr) *logical = true;
      return *value = w[0] == 'T', true;
    }
  // The cell between its blanks, after its sign.
  const char* p = cell.c_str() + first;
  const char* const end = cell.c_str() + cell.find_last_not_of(space) + 1;
  const double sign = *p == '-' ? -1 : 1;
  if (*p == '-' || *p == '+') ++p;
  const size_t n = static_cast<size_t>(end - p);
  // R matches its names of NaN and Inf without case, as its locale folds
  // letters: in a Turkish one "I" and "i" are not the same letter.
  // (The locale is asked for only when a name could match: asking costs
  // four lookups of the environment, and most cells are numbers.)
  const auto named = [&](const char* name) {
    if (n != std::strlen(name) || std::isdigit(static_cast<unsigned char>(p[0])) || p[0] == '.')
      return false;
    const locale_t r = rs_character_locale();
    for (size_t i = 0; i < n; ++i)
      if (tolower_l(static_cast<unsigned char>(p[i]), r) !=
          tolower_l(static_cast<unsigned char>(name[i]), r))
        return false;
    return true;
  };
  if (n >= 2 && p[0] == 'N' && p[1] == 'A') return false;  // R reads NA first: "NAN" is text
  if (named("NaN")) return true;
  if (named("Inf") || named("infinity")) return *value = sign * INFINITY, true;
  // Digits with a point somewhere, and an exponent whose digits may be
  // missing ("1e" is 1); in hexadecimal, p for the exponent.
  const bool hex = n > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  const char* q = hex ? p + 2 : p;
  size_t digits = 0;
  for (bool point = false; q < end; ++q) {
    const unsigned char c = static_cast<unsigned char>(*q);
    if ((c >= '0' && c <= '9') || (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')) {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 && !(hex && q > p + 2)) return false;
  if (q < end && (*q | 0x20) == (hex ? 'p' : 'e')) {
    ++q;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    while (q < end && *q >= '0' && *q <= '9') ++q;
  }
  if (q != end) return false;
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  *value = sign * strtod_l(p, nullptr, c);
  return true;
}

std::string r_character(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  if (v == 0) return "0";
  // Written as R writes numbers whatever the locale: with a point.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const locale_t before = uselocale(c);
  // The fewest significant digits (up to 15) that give the number as 15
  // of them do, then the shorter of the two forms, fixed on a tie.
  char text[400];
  std::snprintf(text, sizeof text, "%.14e", v);
  const double at15 = std::strtod(text, nullptr);
  int digits = 1;
  for (; digits < 15; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, v);
    if (std::strtod(text, nullptr) == at15) break;
  }
  std::snprintf(text, sizeof text, "%.*e", digits - 1, v);
  std::string sci = text;
  // C writes at least two exponent digits, as R does.
  const int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
  const int decimals = std::max(0, digits - 1 - exponent);
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  const std::string fixed = text;
  uselocale(before);
  return fixed.size() <= sci.size() ? fixed : sci;
}
