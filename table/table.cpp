// What every reader of a data table shares: its lines and fields as R's
// read.table splits them, its cells as R reads them, and its text's form.
#include "table/table.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

const char* const top_rows_mark = "# Made by Brindlewoodcraft5: ";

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

bool split_fields(const std::string& line, std::vector<std::string>& fields, size_t* comment) {
  fields.clear();
  if (comment != nullptr) *comment = std::string::npos;
  const size_t n = line.size();
  for (size_t i = 0;;) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < n && line[i] == '#' && comment != nullptr) *comment = i;
    if (i == n || line[i] == '#') return true;
    std::string field;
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
      const size_t from = i;
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '#') ++i;
      field.assign(line, from, i - from);
    }
    fields.push_back(field);
  }
}

int split_across_lines(const std::string& text, size_t* start, std::string* line,
                       std::vector<std::string>& fields, size_t* comment) {
  int joined = 0;
  for (std::string more; !split_fields(*line, fields, comment); ++joined) {
    if (!next_line(text, start, &more)) return -1;
    *line += "\n" + more;
  }
  return joined;
}

// The cell as R's type.convert reads it: missing, logical, a number (with
// R's spellings of NaN, Inf and hexadecimal), or else text. Whatever R
// reads as a number, data.matrix keeps as one; logicals become 1 and 0.
bool numeric_for_r(const std::string& cell, double* value, bool* logical) {
  *value = NAN;
  if (logical != nullptr) *logical = false;
  const size_t first = cell.find_first_not_of(" \t");
  if (first == std::string::npos || cell == "NA") return true;
  for (const char* w : {"TRUE", "T", "FALSE", "F"})
    if (cell == w) {
      if (logical != nullptr) *logical = true;
      return *value = w[0] == 'T', true;
    }
  // The cell between its blanks, after its sign.
  const char* p = cell.c_str() + first;
  const char* const end = cell.c_str() + cell.find_last_not_of(" \t") + 1;
  const double sign = *p == '-' ? -1 : 1;
  if (*p == '-' || *p == '+') ++p;
  const size_t n = static_cast<size_t>(end - p);
  const auto named = [&](const char* name) {
    return n == std::strlen(name) && strncasecmp(p, name, n) == 0;
  };
  if (n >= 2 && p[0] == 'N' && p[1] == 'A') return false;  // R reads NA first: "NAN" is text
  if (named("nan")) return true;
  if (named("inf") || named("infinity")) return *value = sign * INFINITY, true;
  // Digits with a point somewhere, and an exponent whose digits may be
  // missing ("1e" is 1); in hexadecimal, p for the exponent.
  const bool hex = n > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  const char* q = hex ? p + 2 : p;
  size_t digits = 0;
  for (bool point = false; q < end; ++q) {
    const unsigned char c = static_cast<unsigned char>(*q);
    if (hex ? std::isxdigit(c) : std::isdigit(c)) {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 && !(hex && q > p + 2)) return false;
  if (q < end && std::tolower(static_cast<unsigned char>(*q)) == (hex ? 'p' : 'e')) {
    ++q;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    while (q < end && std::isdigit(static_cast<unsigned char>(*q))) ++q;
  }
  if (q != end) return false;
  *value = sign * std::strtod(p, nullptr);
  return true;
}
