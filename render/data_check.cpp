// A first look at the data table before R reads it, for the faults R would
// not report but draw wrongly, or report only cryptically; the rest is R's.
#include "render/data_check.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// Whether a line reads as fields separated by `sep` rather than by blanks:
// it splits into more parts at `sep` (outside quotes) than R finds fields.
bool separated_by(const std::string& line, size_t fields, char sep) {
  size_t parts = 1;
  char quote = 0;
  for (char c : line) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == sep) {
      ++parts;
    }
  }
  return parts > 1 && parts > fields;
}

// "1,5" and "-0,25e3": a number once its comma is a point.
bool decimal_comma(std::string cell) {
  const size_t comma = cell.find(',');
  if (comma == std::string::npos || cell.find(',', comma + 1) != std::string::npos) return false;
  cell[comma] = '.';
  double ignored;
  return numeric_for_r(cell, &ignored);
}

// A cell or line as quoted in a message: short, and one line.
std::string shown(const std::string& text) {
  std::string s = text.size() > 40 ? text.substr(0, 37) + "..." : text;
  for (char& c : s)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  return "'" + s + "'";
}

std::string column_named(size_t col, const Fields& header) {
  return "column " + std::to_string(col + 1) + " (" + header[col] + ")";
}

DataProblem utf16_or_binary(const std::string& text) {
  const std::string fix_text =
      "save it as \"Text (Tab delimited)\" instead, or convert it: "
      "iconv -f UTF-16 -t UTF-8 old.txt > new.txt";
  if (text.compare(0, 2, "\xff\xfe") == 0 || text.compare(0, 2, "\xfe\xff") == 0)
    return {
        "is UTF-16 text (it begins with a UTF-16 byte-order mark), as spreadsheets save "
        "\"Unicode text\"",
        fix_text};
  const size_t nul = text.find('\0');
  if (nul == std::string::npos) return {};
  // In UTF-16 the letters of plain text alternate with NUL bytes.
  size_t nuls = 0, odd = 0;
  const size_t probe = std::min<size_t>(text.size(), 256);
  for (size_t i = 0; i < probe; ++i)
    if (text[i] == '\0') ++nuls, odd += i % 2;
  const std::string line = std::to_string(1 + std::count(text.begin(), text.begin() + nul, '\n'));
  if (nuls * 3 >= probe && (odd * 10 >= nuls * 9 || odd * 10 <= nuls))
    return {"is UTF-16 text (NUL bytes between its letters on line " + line +
                "), as spreadsheets save \"Unicode text\"",
            fix_text};
  return {"is not a text table: it holds NUL bytes (line " + line +
              "), as a spreadsheet's own file does",
          "save the table from its program as tab-delimited text"};
}

DataProblem separator_problem(const std::string& line, size_t fields, int number) {
  const struct {
    char sep;
    const char* name;
  } seps[] = {{';', "semicolon"}, {',', "comma"}};
  for (const auto& s : seps)
    if (separated_by(line, fields, s.sep))
      return {"is " + std::string(s.name) + "-separated (line " + std::to_string(number) + ": " +
                  shown(line) + ")",
              "R reads fields separated by blanks or tabs: save the table as tab-delimited "
              "text, or replace each " +
                  std::string(s.name) + " by a tab"};
  return {};
}

DataProblem field_count_problem(size_t fields, size_t header, int number, bool first_row) {
  const std::string what = "has " + std::to_string(fields) + " fields on line " +
                           std::to_string(number) + " but " + std::to_string(header) +
                           " in its header";
  // R would take the first sample for the row names and drop its column.
  if (first_row && fields == header + 1)
    return {what + ": the header has no name for the row-name column",
            "add one at its start (for instance gene); R's write.table writes such a header "
            "unless it is given col.names = NA"};
  if (fields > header)
    return {what,
            "every line needs as many fields as the header: quote names that hold "
            "blanks (\"my gene\"), and remove notes above or below the table"};
  return {what, "every line needs as many fields as the header: write NA for a missing value"};
}

// Whether R runs in a UTF-8 locale, judged as R does from LC_ALL, LC_CTYPE
// and LANG.
bool utf8_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string v = value;
    for (char& ch : v) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
  }
  return false;
}

}  // namespace

bool split_fields(const std::string& line, Fields& fields) {
  fields.clear();
  const size_t n = line.size();
  for (size_t i = 0;;) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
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
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '#') field += line[i++];
    }
    fields.push_back(field);
  }
}

// R reads these as numbers, missing values or logicals, all of which
// data.matrix keeps as numbers; an empty (quoted) cell is missing.
bool numeric_for_r(const std::string& cell, double* value) {
  static const char* const trues[] = {"TRUE", "T", "true", "True"};
  static const char* const falses[] = {"FALSE", "F", "false", "False"};
  *value = NAN;
  if (cell.empty() || cell == "NA") return true;
  for (const char* w : trues)
    if (cell == w) return *value = 1, true;
  for (const char* w : falses)
    if (cell == w) return *value = 0, true;
  char* end = nullptr;
  *value = std::strtod(cell.c_str(), &end);
  return end != cell.c_str() && *end == '\0';
}

DataProblem data_table_problem(const std::string& input, bool clustered, TableShape* shape) {
  if (DataProblem p = utf16_or_binary(input)) return p;
  // R skips a UTF-8 byte-order mark's bytes into the first name, harmlessly.
  std::istringstream in(input.compare(0, 3, "\xef\xbb\xbf") == 0 ? input.substr(3) : input);

  const std::string fix_clustering = ", or choose Simple Heatmap";
  Fields header, fields;
  int number = 0, rows = 0;
  std::vector<bool> column_has_number;
  std::string row_without_number;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!split_fields(line, fields))
      return {"has a quote that its line leaves open: line " + std::to_string(number) +
                  " is " + shown(line),
              "close the quote, or remove it; otherwise R reads the lines after it as part of "
              "one name"};
    if (fields.empty()) continue;
    const size_t start = line.find_first_not_of(" \t");
    if (line[start] == '!')
      return {"holds the notes of a GEO series-matrix file: line " + std::to_string(number) +
                  " begins with " + shown(fields[0]),
              "keep only the table between the lines !series_matrix_table_begin and "
              "!series_matrix_table_end"};
    if (header.empty() || rows == 0)
      if (DataProblem p = separator_problem(line, fields.size(), number)) return p;
    if (header.empty()) {
      header = fields;
      column_has_number.assign(header.size(), false);
      continue;
    }
    if (fields.size() != header.size())
      return field_count_problem(fields.size(), header.size(), number, rows == 0);
    ++rows;

    bool row_has_number = false;
    for (size_t col = 1; col < fields.size(); ++col) {
      double value;
      const std::string at = column_named(col, header) + " holds " + shown(fields[col]) +
                             " on line " + std::to_string(number);
      if (!numeric_for_r(fields[col], &value)) {
        if (decimal_comma(fields[col]))
          return {"uses decimal commas: " + at,
                  "R needs a decimal point (1.5): save the table with a point as the decimal "
                  "separator"};
        return {"has a column that is not numeric: " + at,
                "every column after the first must hold numbers (NA for a missing value); "
                "move notes and labels out of the table"};
      }
      if (clustered && std::isinf(value))
        return {"holds an infinite value, which clustering cannot use: " + at,
                "replace it by a number or NA" + fix_clustering};
      if (!std::isnan(value)) row_has_number = column_has_number[col] = true;
    }
    if (!row_has_number && row_without_number.empty())
      row_without_number = "line " + std::to_string(number) + " (" + fields[0] + ")";
  }

  if (shape != nullptr)
    *shape = {rows, header.empty() ? 0 : static_cast<long>(header.size()) - 1};
  // Fewer than two rows or columns are R's to report.
  if (!clustered || rows < 2 || header.size() < 3) return {};
  if (!row_without_number.empty())
    return {"has a row without a single number, which clustering cannot use: " +
                row_without_number + " holds only missing values",
            "remove the row" + fix_clustering};
  for (size_t col = 1; col < header.size(); ++col)
    if (!column_has_number[col])
      return {"has a column without a single number, which clustering cannot use: " +
                  column_named(col, header) + " holds only missing values",
              "remove the column" + fix_clustering};
  return {};
}

bool valid_utf8(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    // The sequence's length, and the range allowed for its second byte
    // (which rules out overlong forms and UTF-16 surrogates).
    size_t len = 1;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else if (c >= 0x80) {
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char b = s[i + k];
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
    }
    i += len;
  }
  return true;
}

DataProblem data_file_problem(const std::string& path, bool clustered, TableShape* shape) {
  if (utf8_locale() && !valid_utf8(path))
    return {"has a name that is not valid UTF-8, which R cannot use in a UTF-8 locale",
            "rename it, using letters R can read"};
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return {std::string("cannot be read: ") + std::strerror(errno),
            "check that the file is still there and that you may read it"};
  std::ostringstream text;
  text << in.rdbuf();
  return data_table_problem(text.str(), clustered, shape);
}
