// A first look at the data table before R reads it, for the faults R would
// not report but draw wrongly, or report only cryptically; the rest is R's.
#include "render/data_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "render/table_file.h"
#include "render/top_rows.h"

namespace {

using Fields = std::vector<std::string>;

// Whether a line reads as fields separated by `sep` rather than by blanks:
// it splits into more parts at `sep` (outside quotes) than R finds fields.
bool separated_by(const std::string& line, size_t fields, char sep) {
  // A separator inside quotes belongs to a name and is not counted. "a;b;c" is 3 parts at the
  // semicolon but 1 field for R, so it is separated; "g1 1,5 2,5" is 3 parts at the comma and also
  // 3 fields, so it is not, and its commas are left to decimal_comma.
  size_t parts = 1;
  // Zero outside quotes, otherwise the character that opened the quote; the other kind of quote
  // inside it is ordinary text.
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
  // A second comma rules the cell out: "1,234,567" groups thousands and would not become a number
  // by changing one comma.
  if (comma == std::string::npos || cell.find(',', comma + 1) != std::string::npos) return false;
  cell[comma] = '.';
  double ignored;
  // Only the answer matters, not the number. "1,5" becomes "1.5" and passes, while "a,b" becomes
  // "a.b" and fails.
  return numeric_for_r(cell, &ignored);
}

// A cell or line as quoted in a message: short, one line, and text that
// can be shown (a byte that is not UTF-8 as "?").
std::string shown(const std::string& text) {
  // Length is counted in characters, not bytes: UTF-8 continuation bytes (binary 10xxxxxx) add
  // nothing, so accented text is not cut earlier than plain text.
  size_t total = 0;
  for (unsigned char c : text) total += (c & 0xC0) != 0x80;
  // Text of up to 40 characters is shown whole. From 41 on, 37 are kept, and the three dots bring
  // it back to 40.
  const size_t limit = total > 40 ? 37 : 40;
  std::string s;
  size_t chars = 0;
  for (size_t i = 0; i < text.size() && chars < limit; ++chars) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length to try. A stray continuation byte counts as 1 and then fails
    // valid_utf8.
    const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // substr stops at the end of the text, so a sequence cut short there comes out too short and
    // is rejected below rather than read past the end.
    const std::string one = text.substr(i, len);
    // Control characters, tabs and line breaks among them, become blanks to keep the message on
    // one line.
    if (c < ' ') {
      s += ' ';
      ++i;
    } else if (valid_utf8(one)) {
      s += one;
      i += len;
    } else {
      // Only one byte is passed over, so a good character right after a bad byte is still shown.
      s += '?';
      ++i;
    }
  }
  return "'" + s + (total > limit ? "..." : "") + "'";
}

// Messages count columns from 1 and `col` counts from 0, so index 1, the first sample, is "column
// 2". `col` must lie within the header, as it is not checked here.
std::string column_named(size_t col, const Fields& header) {
  return "column " + std::to_string(col + 1) + " (" + header[col] + ")";
}

// Must see the raw bytes before they are split into lines. A byte-order mark settles the matter at
// once; without one, the share and position of the NUL bytes decide between UTF-16 and some other
// binary file.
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
  // The start of the file is enough to see the pattern, and the minimum keeps the loop inside a
  // shorter text.
  const size_t probe = std::min<size_t>(text.size(), 256);
  for (size_t i = 0; i < probe; ++i)
    if (text[i] == '\0') ++nuls, odd += i % 2;
  // The line of the first NUL: the newlines before it, plus one.
  const std::string line = std::to_string(1 + std::count(text.begin(), text.begin() + nul, '\n'));
  // UTF-16 needs NULs in at least a third of the probed bytes, with nine tenths of them at odd
  // offsets (low byte first) or at even ones (high byte first). In 256 bytes of plain letters that
  // is 128 NULs, with `odd` 128 or 0. A block of nothing but NULs has 256 with `odd` 128, fits
  // neither, and is called binary.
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
  // The semicolon is tried first because such files often carry decimal commas: "g1;1,5;2,5"
  // splits into 3 parts either way, and naming the comma would mislead.
  for (const auto& s : seps)
    if (separated_by(line, fields, s.sep))
      return {"is " + std::string(s.name) + "-separated (line " + std::to_string(number) + ": " +
                  shown(line) + ")",
              "R reads fields separated by blanks or tabs: save the table as tab-delimited "
              "text, or replace each " +
                  std::string(s.name) + " by a tab"};
  return {};
}

// Called only when the two counts differ. With 3 header names, 4 fields in the first data row mean
// an unnamed row-name column; 4 fields further down are simply too many.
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
  // What remains is a line with too few fields, for which empty_cell_problem found no empty cell
  // to name.
  return {what, "every line needs as many fields as the header: write NA for a missing value"};
}

// %g keeps six significant digits and drops trailing zeros, so 5 is shown as "5" and the text
// stays well within the buffer.
std::string shown_number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Column 0 is passed over because it may be a row name. A missing value counts against the line,
// since NA says nothing about whether the line holds data.
bool looks_like_data(const Fields& fields) {
  for (size_t col = 1; col < fields.size(); ++col) {
    double v;
    if (!numeric_for_r(fields[col], &v) || std::isnan(v)) return false;
  }
  // A lone field has no number beside it, so it is not taken for data.
  return fields.size() > 1;
}

// What the header R would take says of the table: a GenePattern GCT file
// (#1.2, then its dimensions), or a header hidden in a comment just above
// a line of numbers.
DataProblem header_problem(const std::string& first_line, const Fields& header, int number,
                           const Fields& comment, int comment_number) {
  // Filled by numeric_for_r but not used further: what counts is that both cells are numbers.
  double rows, columns;
  // The version line begins with #, so it is skipped as a comment and the dimensions below it,
  // such as "100 24", arrive here as a two-field header.
  if ((first_line.rfind("#1.2", 0) == 0 || first_line.rfind("#1.3", 0) == 0) &&
      header.size() == 2 && numeric_for_r(header[0], &rows) && numeric_for_r(header[1], &columns))
    return {"is a GenePattern GCT file: line 1 is " + shown(first_line) + " and line " +
                std::to_string(number) + " holds its dimensions",
            "delete its first two lines and its Description column (the second), and save it "
            "as tab-delimited text"};
  // The comment must read as column names where the line below reads as
  // numbers: numbers for names (time points) stay names.
  const bool same_width = comment.size() == header.size() || comment.size() + 1 == header.size();
  // At equal width the first comment field heads the row names and is passed over. Above "g1 5 7",
  // "#gene s1 s2" has 3 fields and starts at s1; "#s1 s2" has 2, one fewer than the data, and also
  // starts at s1. Stepping past the first field is valid because the header has at least one.
  const auto samples = comment.begin() + (comment.size() == header.size() ? 1 : 0);
  const bool names = same_width && std::any_of(samples, comment.end(), [](const std::string& f) {
                       double v;
                       return !numeric_for_r(f, &v);
                     });
  // A comment number of 0 means that no comment line stood above the header.
  if (comment_number > 0 && looks_like_data(header) && names)
    return {"has its header on a line that begins with #: R skips line " +
                std::to_string(comment_number) + " as a comment and takes line " +
                std::to_string(number) + " (" + shown(header[0]) + " ...) as the header",
            "remove the # at the start of line " + std::to_string(comment_number)};
  return {};
}

// A line short of fields because of an empty cell in a tab-separated
// file: R reads a run of tabs as one separator.
DataProblem empty_cell_problem(const std::string& line, size_t fields, const Fields& header,
                               int number) {
  // A line with enough fields lost none to a run of tabs, so only short lines are searched.
  if (fields >= header.size()) return {};
  // Unlike split_fields, this walk ends a cell at every single tab, which makes empty cells
  // visible. For "g1", 5, nothing and 7 between tabs it stops at index 2 and reports column 3.
  size_t col = 0, from = 0;
  for (;; ++col) {
    const size_t tab = line.find('\t', from);
    const std::string cell = line.substr(from, tab == std::string::npos ? tab : tab - from);
    // A cell of blanks alone is as empty to R as one with nothing in it. The last cell has no tab
    // after it and counts only if a tab came before it.
    if (cell.find_first_not_of(' ') == std::string::npos && (tab != std::string::npos || col > 0))
      break;
    // The last cell was reached and none was empty, so the line is short for another reason, which
    // field_count_problem then reports.
    if (tab == std::string::npos) return {};
    from = tab + 1;
  }
  // Extra tabs can carry the index past the last header name, and then the number alone is given.
  const std::string where =
      col < header.size() ? column_named(col, header) : "column " + std::to_string(col + 1);
  return {"has an empty cell on line " + std::to_string(number) + " (" + where +
              "): R reads a run of tabs as one separator, so the values after it slide left",
          "write NA in every empty cell"};
}

// Columns of text beside the samples, as annotation columns are.
// `cells` names the first text cell of each such column.
DataProblem text_columns_problem(const Fields& header, const std::vector<std::string>& cells) {
  const char* const feature_counts[] = {"Chr", "Start", "End", "Strand", "Length"};
  // More than six columns means at least one sample follows the five descriptive ones, and also
  // keeps the compared range inside the header.
  if (header.size() > 6 && std::equal(header.begin() + 1, header.begin() + 6, feature_counts))
    return {"is a featureCounts table: columns 2 to 6 (Chr, Start, End, Strand, Length) "
            "describe the genes, not samples",
            "keep only the first column and the sample columns, for instance: "
            "cut -f 1,7- counts.txt > table.txt"};
  if (cells.size() == 1)
    return {"has a column that is not numeric: " + cells[0],
            "every column after the first must hold numbers (NA for a missing value); move "
            "notes and labels out of the table"};
  std::string list;
  for (size_t i = 0; i < cells.size(); ++i) list += (i == 0 ? "" : "; ") + cells[i];
  return {"has " + std::to_string(cells.size()) + " columns that are not numeric: " + list,
          "only the first column (the row names) and the sample columns may stay: remove the "
          "others"};
}

// Whether R runs in a UTF-8 locale, judged as R does from LC_ALL, LC_CTYPE
// and LANG.
bool utf8_locale() {
  // The first variable that is set and not empty decides alone: LC_ALL=C gives false even when
  // LANG names a UTF-8 locale.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string v = value;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char& ch : v) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
  }
  return false;
}

}  // namespace

bool split_fields(const std::string& line, Fields& fields) {
  // Callers reuse one vector from line to line, so the fields of the line before must go.
  fields.clear();
  const size_t n = line.size();
  for (size_t i = 0;;) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == n || line[i] == '#') return true;
    std::string field;
    // A quote opens a quoted field only as its first character; the one in 5'UTR is kept as text.
    if (line[i] == '"' || line[i] == '\'') {
      const char quote = line[i++];
      for (;; ++i) {
        // The unfinished field is not stored: on false, `fields` holds just the complete ones
        // before it.
        if (i == n) return false;
        // The character after a backslash is taken literally, so an escaped quote does not close
        // the field. A backslash at the very end of the line is kept as text, and the quote is
        // then found open.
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
    // An empty quoted field is stored too, so "" keeps its place in the row and the columns after
    // it do not shift.
    fields.push_back(field);
  }
}

// R reads these as numbers, missing values or logicals, all of which
// data.matrix keeps as numbers; an empty (quoted) cell is missing.
bool numeric_for_r(const std::string& cell, double* value) {
  static const char* const trues[] = {"TRUE", "T", "true", "True"};
  static const char* const falses[] = {"FALSE", "F", "false", "False"};
  *value = NAN;
  // Missing values return true with NaN left in `value`, so callers must test for NaN before using
  // the number.
  if (cell.empty() || cell == "NA") return true;
  for (const char* w : trues)
    if (cell == w) return *value = 1, true;
  for (const char* w : falses)
    if (cell == w) return *value = 0, true;
  char* end = nullptr;
  *value = std::strtod(cell.c_str(), &end);
  // The whole cell must be used up: "12abc" stops at the a and is text. strtod also accepts "inf",
  // so callers that cannot use infinity must check for it.
  return end != cell.c_str() && *end == '\0';
}

// Faults that spoil the reading of later lines return at once with their line number. Text
// columns, the range and rows or columns without numbers are gathered during the pass and judged
// after it.
DataProblem data_table_problem(const std::string& input, bool clustered, TableShape* shape) {
  if (packing_of(input) == Packing::zip)
    return {"is a zip archive (as an .xlsx workbook is), not a text table",
            "save the table from its program as tab-delimited text"};
  if (DataProblem p = utf16_or_binary(input)) return p;
  // R skips a UTF-8 byte-order mark's bytes into the first name, harmlessly.
  std::istringstream in(input.compare(0, 3, "\xef\xbb\xbf") == 0 ? input.substr(3) : input);

  const std::string fix_clustering = ", or choose Simple Heatmap";
  const std::string fix_size = "a heat map needs at least two rows and two columns of numbers";
  Fields header, fields, comment;
  // `number` counts every line, blank and comment lines included, so that messages match a text
  // editor; `rows` counts only accepted data lines.
  int number = 0, rows = 0, comment_number = 0, first_row_number = 0;
  std::string first_line;
  std::vector<bool> column_has_number, text_column;
  std::vector<std::string> text_cells;
  std::string row_without_number;
  // The bounds start crossed, so if no number is ever seen `lowest` stays above `highest`, which
  // is how an entirely missing table is recognised at the end.
  double lowest = INFINITY, highest = -INFINITY;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // Without this the last cell of a CR LF line would be "5" plus a carriage return, which is not
    // a number.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) first_line = line;
    if (!split_fields(line, fields))
      return {"has a quote that its line leaves open: line " + std::to_string(number) +
                  " is " + shown(line),
              "close the quote, or remove it; otherwise R reads the lines after it as part of "
              "one name"};
    // Not npos once the line has any fields, so the later test of line[start] needs no check of
    // its own.
    const size_t start = line.find_first_not_of(" \t");
    if (fields.empty()) {
      // (The note atop a table of the most variable rows is no header.)
      if (start != std::string::npos && line[start] == '#' && header.empty() &&
          !written_by_top_rows(line)) {
        // Each comment line replaces the one before, so header_problem gets the last one above the
        // header.
        comment_number = number;
        if (!split_fields(line.substr(start + 1), comment)) comment.clear();
      }
      continue;
    }
    if (line[start] == '!')
      return {"holds the notes of a GEO series-matrix file: line " + std::to_string(number) +
                  " begins with " + shown(fields[0]),
              "keep only the table between the lines !series_matrix_table_begin and "
              "!series_matrix_table_end"};
    // Tested on the header and the first data row only, and ahead of the field count, so that a
    // comma-separated row is named as such instead of as ragged.
    if (header.empty() || rows == 0)
      if (DataProblem p = separator_problem(line, fields.size(), number)) return p;
    // All header names are checked, but only the row name of a data line: its other cells must be
    // numbers, and text there is reported anyway.
    for (size_t col = 0; col < (header.empty() ? fields.size() : 1); ++col)
      if (!valid_utf8(fields[col]))
        return {"has a name that is not UTF-8 text, as an older spreadsheet or Windows saves "
                "it: line " + std::to_string(number) + " holds " + shown(fields[col]),
                "save the table as UTF-8 text, or convert it: iconv -f WINDOWS-1252 -t UTF-8 "
                "old.txt > new.txt"};
    if (header.empty()) {
      header = fields;
      column_has_number.assign(header.size(), false);
      text_column.assign(header.size(), false);
      if (DataProblem p = header_problem(first_line, header, number, comment, comment_number))
        return p;
      continue;
    }
    if (fields.size() != header.size()) {
      // Tried first because it can name the column, which the bare field count cannot.
      if (DataProblem p = empty_cell_problem(line, fields.size(), header, number)) return p;
      // `rows` is still 0 here for the first data line, since it is raised only after the count
      // has matched.
      return field_count_problem(fields.size(), header.size(), number, rows == 0);
    }
    if (++rows == 1) first_row_number = number;

    bool row_has_number = false;
    for (size_t col = 1; col < fields.size(); ++col) {
      // One text cell settles a column, so each is listed once, with its first text cell.
      if (text_column[col]) continue;
      double value;
      const std::string at = column_named(col, header) + " holds " + shown(fields[col]) +
                             " on line " + std::to_string(number);
      if (!numeric_for_r(fields[col], &value)) {
        // Returned at once, because it is a fault of how the whole table was saved and would
        // otherwise make every such column look like text.
        if (decimal_comma(fields[col]))
          return {"uses decimal commas: " + at,
                  "R needs a decimal point (1.5): save the table with a point as the decimal "
                  "separator"};
        text_column[col] = true;
        text_cells.push_back(at);
        continue;
      }
      if (clustered && std::isinf(value))
        return {"holds an infinite value, which clustering cannot use: " + at,
                "replace it by a number or NA" + fix_clustering};
      // NaN must stay out of the bounds and must not mark its row or column as having a number.
      if (!std::isnan(value)) {
        row_has_number = column_has_number[col] = true;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
      }
    }
    // Only the first such row is kept for the message. It is used only once text columns are ruled
    // out, so here it means a row of missing values.
    if (!row_has_number && row_without_number.empty())
      row_without_number = "line " + std::to_string(number) + " (" + fields[0] + ")";
  }

  // Set once all lines have been read, and so also when a check below finds a problem; a return
  // inside the loop leaves it untouched. The row-name column is not counted, and an empty header
  // gives 0 rather than -1.
  if (shape != nullptr)
    *shape = {rows, header.empty() ? 0 : static_cast<long>(header.size()) - 1};
  if (!text_cells.empty()) return text_columns_problem(header, text_cells);
  // Nothing at all is R's to report ("no lines available in input"); the
  // rest would stop R while it draws.
  if (header.empty()) return {};
  if (rows == 0) return {"has a header but no rows below it", fix_size};
  if (rows == 1)
    return {"has a single row (line " + std::to_string(first_row_number) + ")", fix_size};
  if (header.size() < 3)
    return {"has a single column of numbers (" + column_named(1, header) + ")", fix_size};
  // Crossed bounds mean no number at all; equal ones mean a single value, as when every cell is 5.
  if (!(lowest < highest))
    return {lowest > highest ? "holds no numbers at all: every cell is missing"
                             : "holds a single value: every number in it is " +
                                   shown_number(lowest) + ", so colour has nothing to tell apart",
            "check that this is the table you meant"};
  // The checks below concern clustering alone; a simple heat map can leave such rows and columns
  // blank.
  if (!clustered) return {};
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
    // Lead bytes start at C2 because C0 and C1 could only encode ASCII in two bytes, an overlong
    // form.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      // Caps the value at U+10FFFF, the last Unicode code point.
      if (c == 0xF4) hi = 0x8F;
    } else if (c >= 0x80) {
      // Bytes 80 to C1 and F5 to FF cannot begin a character; ASCII bytes pass on with length 1.
      return false;
    }
    // A sequence cut off by the end of the text is malformed, and the bytes below must not be read
    // past the end.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char b = s[i + k];
      // The narrowed range holds for the second byte only; later ones may be anything from 80 to
      // BF. ED 9F BF passes, while ED A0 80, a surrogate, fails.
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
    }
    i += len;
  }
  return true;
}

DataProblem data_file_problem(const std::string& path, bool clustered, TableShape* shape) {
  // The name is judged before the file is opened, because R would fail on it however good the
  // table is.
  if (utf8_locale() && !valid_utf8(path))
    return {"has a name that is not valid UTF-8, which R cannot use in a UTF-8 locale",
            "rename it, using letters R can read"};
  std::string text, error;
  Packing p;
  if (!read_table_text(path, &text, &error, &p)) {
    // The packing tells the two failures apart: a plain file could not be read, while a compressed
    // one gets advice about its packing.
    if (p == Packing::plain)
      return {"cannot be read: " + error,
              "check that the file is still there and that you may read it"};
    return {"is " + std::string(packing_name(p)) + "-compressed, but " + error,
            "compress the table again, or unpack it and choose the text file"};
  }
  return data_table_problem(text, clustered, shape);
}
