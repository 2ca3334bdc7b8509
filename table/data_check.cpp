// A first look at the data table before R reads it, for the faults R would
// not report but draw wrongly, or report only cryptically; the rest is R's.
#include "table/data_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "platform/text.h"
#include "table/drawing.h"
#include "table/formats.h"
#include "table/table_file.h"

namespace {

// Which cells of the rows and of the columns hold a number, as bits.
// Clustering measures two rows (or two columns) by the cells both hold,
// and stops when they hold none in common.
using Bits = std::vector<uint64_t>;

void set_bit(Bits& bits, size_t i) {
  if (bits.size() <= i / 64) bits.resize(i / 64 + 1);
  bits[i / 64] |= uint64_t{1} << (i % 64);
}

// The first two of `sets` (each in bits of `width`) that hold a number but
// none in common, by their places; false when there are none, or when the
// sets are too many kinds to compare in a moment.
bool disjoint_pair(const std::vector<Bits>& sets, size_t width, size_t* a, size_t* b) {
  // Sets alike compare alike: one of each kind, the emptiest first.
  std::map<Bits, size_t> kinds;
  for (size_t i = 0; i < sets.size(); ++i)
    if (std::any_of(sets[i].begin(), sets[i].end(), [](uint64_t w) { return w != 0; }))
      kinds.emplace(sets[i], i);
  if (kinds.size() > 20000) return false;
  std::vector<std::pair<size_t, size_t>> order;  // (numbers held, place)
  for (const auto& k : kinds) {
    size_t held = 0;
    for (uint64_t w : k.first) held += static_cast<size_t>(__builtin_popcountll(w));
    order.emplace_back(held, k.second);
  }
  std::sort(order.begin(), order.end());
  bool found = false;
  for (size_t i = 0; i < order.size(); ++i)
    // Two sets that hold more than `width` numbers between them must meet.
    for (size_t j = i + 1; j < order.size() && order[i].first + order[j].first <= width; ++j) {
      const Bits& x = sets[order[i].second];
      const Bits& y = sets[order[j].second];
      bool meet = false;
      for (size_t w = 0; w < std::min(x.size(), y.size()) && !meet; ++w) meet = (x[w] & y[w]) != 0;
      if (meet) continue;
      const size_t lo = std::min(order[i].second, order[j].second);
      const size_t hi = std::max(order[i].second, order[j].second);
      if (!found || std::make_pair(lo, hi) < std::make_pair(*a, *b)) *a = lo, *b = hi;
      found = true;
    }
  return found;
}

// A missing value as R reads it: NA, or a (quoted) cell of blanks.
bool missing(const std::string& cell) {
  return cell == "NA" || cell.find_first_not_of(" \t") == std::string::npos;
}

// Whether R runs in a UTF-8 locale, judged as R does from LC_ALL, LC_CTYPE
// and LANG.
bool utf8_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string v = value;
    for (char& ch : v) ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch;
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
  }
  return false;
}

// What a row without spread (see RowSpread) does to a Simple Heatmap.
std::string unspread(RowSpread s, double value) {
  switch (s) {
    case RowSpread::single_number:
      return "a single number";
    case RowSpread::alike:
      return "only the number " + shown_number(value);
    default:
      return "numbers too close together to scale apart";
  }
}

// Whether a number as written has a decimal point: such a table writes
// "1,234" for a thousand.
bool pointed(const Fields& fields) {
  for (size_t col = 1; col < fields.size(); ++col) {
    double v;
    if (fields[col].find('.') != std::string::npos && numeric_for_r(fields[col], &v)) return true;
  }
  return false;
}

}  // namespace

// What the scan gathers of a table: where it stands in the text, the
// header, the rows so far and what their cells hold, and the first
// problem a line shows.
struct TableScan::Facts {
  std::string without_nuls;  // the text, when R drops NULs at its lines' ends
  const std::string* text = nullptr;
  bool clustered = false;
  size_t at = 0;
  bool done = false;
  DataProblem found;  // by a line, or before the lines

  Fields header, fields, comment, first_row;
  int number = 0, rows = 0, comment_number = 0, first_row_number = 0, header_number = 0;
  std::string first_line, header_line, comment_text;
  std::vector<bool> column_has_number, text_column;
  std::vector<char> column_kind;  // 'l' for logicals, 'n' for numbers
  std::vector<std::string> text_cells;
  DataProblem missing_spelt;  // the first missing value spelt otherwise than NA
  size_t missing_spelt_column = 0;
  bool first_row_all_text = false, seen_point = false, any_missing = false;
  std::string row_without_number;
  double lowest = INFINITY, highest = -INFINITY;
  // For a Simple Heatmap: the rows it leaves blank (without spread, or
  // without numbers), the first few in words, and the first row whose
  // numbers are too large for its arithmetic.
  BlankRows blank;
  std::string too_large_row;
  double too_large_value = 0;
  // For clustering: the cells that hold a number, by row and by column,
  // and each column's and row's range.
  std::vector<Bits> row_numbers, column_numbers;
  std::vector<std::string> row_names;
  std::vector<double> column_low, column_high, row_ranges;
  // The names while each reads as a number, as R then reads them.
  Fields names;
  std::vector<int> name_lines;
  bool names_numeric = true;
  std::vector<double> values;
};

namespace {

using Facts = TableScan::Facts;

const char* const mark = "\xef\xbb\xbf";  // UTF-8's byte-order mark

// Before the lines: what the whole text is.
DataProblem text_problem(const std::string& text) {
  if (packing_of(text) == Packing::zip)
    return {"is a zip archive (as an .xlsx workbook is), not a text table",
            "save the table from its program as tab-delimited text"};
  return utf16_or_binary(text);
}

// R reads a UTF-8 byte-order mark's bytes into the first name, which is
// harmless unless a comment follows: then the mark alone is the header.
DataProblem mark_problem(const std::string& text) {
  if (text.compare(0, 3, mark) == 0 && text.compare(3, 1, "#") == 0)
    return {
        "begins with a byte-order mark and then a # comment on line 1, so R reads the mark "
        "for the header",
        "delete the comment on line 1, or save the table as UTF-8 without a byte-order mark"};
  return {};
}

// A line without fields: a comment above the header may be a header
// hidden behind # (the note atop a table of the most variable rows is
// none).
void note_comment(Facts& f, const std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] != '#' || !f.header.empty() ||
      written_by_top_rows(line))
    return;
  f.comment_number = f.number;
  f.comment_text = line.substr(start + 1);
  if (!split_fields(f.comment_text, f.comment)) f.comment.clear();
}

// What a line's names and form say, before its fields are counted: the
// notes of a GEO file, a tool's own format, a CSV, a second header, odd
// spaces, a # inside a name, control characters, names not UTF-8.
DataProblem line_form_problem(Facts& f, const std::string& line, size_t comment_at) {
  const Fields& fields = f.fields;
  const int number = f.number;
  if (line[line.find_first_not_of(" \t")] == '!')
    return {"holds the notes of a GEO series-matrix file: line " + std::to_string(number) +
                " begins with " + shown(fields[0]),
            "keep only the table between the lines !series_matrix_table_begin and "
            "!series_matrix_table_end"};
  const bool is_header = f.header.empty();
  if (is_header) {
    // Known by their first line, byte-order mark or not.
    Fields bare = fields;
    const bool marked = bare[0].compare(0, 3, mark) == 0;
    if (marked) bare[0].erase(0, 3);
    if (DataProblem p = tool_problem(line.substr(marked ? 3 : 0), bare)) return p;
  }
  if (!is_header && f.rows == 0)
    if (DataProblem p = separator_problem(f.header_line, f.header.size(), f.header_number, line,
                                          fields.size(), number))
      return p;
  // A second header line shows on the line after it: numbers, or another
  // count of fields.
  if (f.first_row_all_text && f.rows == 1) {
    if (fields.size() != f.header.size() || looks_like_data(fields))
      return second_header_problem(f.first_row, f.first_row_number);
    f.first_row_all_text = false;
  }
  if (DataProblem p = unicode_space_problem(line, fields, f.header.size(), number)) return p;
  if (DataProblem p = hash_in_name_problem(line, comment_at, fields, is_header, number)) return p;
  if (DataProblem p = control_character_problem(fields, is_header, number)) return p;
  for (size_t col = 0; col < (is_header ? fields.size() : 1); ++col)
    if (!platform::valid_utf8(fields[col]))
      return {
          "has a name that is not UTF-8 text, as an older spreadsheet or Windows saves "
          "it: line " +
              std::to_string(number) + " holds " + shown(fields[col]),
          "save the table as UTF-8 text, or convert it: iconv -f WINDOWS-1252 -t UTF-8 "
          "old.txt > new.txt"};
  return {};
}

DataProblem take_header(Facts& f, const std::string& line) {
  f.header = f.fields;
  f.header_line = line;
  f.header_number = f.number;
  const size_t n = f.header.size();
  f.column_has_number.assign(n, false);
  f.text_column.assign(n, false);
  f.column_kind.assign(n, 0);
  if (f.clustered) {
    f.column_numbers.assign(n, {});
    f.column_low.assign(n, INFINITY);
    f.column_high.assign(n, -INFINITY);
  }
  return header_problem(f.first_line, f.header, f.number, line, f.comment, f.comment_text,
                        f.comment_number);
}

// A line whose fields the header does not count.
DataProblem ragged_problem(Facts& f, const std::string& line, size_t comment_at) {
  if (f.fields.size() < f.header.size()) {
    if (DataProblem p = error_value_problem(line, comment_at, f.fields, f.header, f.number))
      return p;
    if (DataProblem p = empty_cell_problem(line, f.fields.size(), f.header, f.number)) return p;
  }
  if (DataProblem p = doubled_quote_problem(line, f.number)) return p;
  // Whether the lines below agree with the header.
  size_t next_fields = 0, ahead = f.at;
  Fields next;
  for (std::string more; next_fields == 0 && next_line(*f.text, &ahead, &more);)
    if (split_fields(more, next)) next_fields = next.size();
  return field_count_problem(f.fields.size(), f.header.size(), f.number, f.rows == 0, line,
                             f.header_line, next_fields);
}

// Whether the table writes its numbers with a decimal point, this line
// or the next 200: then "1,234" is a thousand.
bool points_elsewhere(const Facts& f) {
  if (f.seen_point || pointed(f.fields)) return true;
  size_t ahead = f.at;
  Fields fields;
  std::string l;
  for (int i = 0; i < 200 && next_line(*f.text, &ahead, &l); ++i)
    if (split_fields(l, fields) && pointed(fields)) return true;
  return false;
}

// A data row's cells: numbers, logicals, missing values and text, as R
// reads each column.
DataProblem take_row(Facts& f) {
  const Fields& fields = f.fields;
  if (++f.rows == 1) f.first_row_number = f.number;
  bool row_has_number = false, all_text = true;
  Bits numbers;
  f.values.assign(fields.size() - 1, NAN);
  double row_low = INFINITY, row_high = -INFINITY;
  for (size_t col = 1; col < fields.size(); ++col) {
    if (f.text_column[col]) continue;
    double value;
    bool logical;
    const auto cell = [&] {
      return column_named(col, f.header) + " holds " + shown(fields[col]) + " on line " +
             std::to_string(f.number);
    };
    if (!numeric_for_r(fields[col], &value, &logical)) {
      if (DataProblem p = odd_number_problem(fields[col], points_elsewhere(f), cell())) return p;
      if (DataProblem p = missing_spelling_problem(fields[col], cell())) {
        if (!f.missing_spelt) f.missing_spelt = p, f.missing_spelt_column = col;
        all_text = false;
        continue;
      }
      f.text_column[col] = true;
      f.text_cells.push_back(cell());
      continue;
    }
    all_text = false;
    // R reads a column as logical, or else as numbers, or else as text.
    if (!std::isnan(value) || !missing(fields[col])) {
      char& kind = f.column_kind[col];
      if (kind != 0 && kind != (logical ? 'l' : 'n'))
        return {
            "has a column that mixes numbers with the logical values T, F, TRUE or FALSE, "
            "which R then reads as text: " +
                cell(),
            "write the logical values as 1 and 0, or NA where a value is missing"};
      kind = logical ? 'l' : 'n';
    }
    if (std::isinf(value))
      return {"holds an infinite value, which a heat map cannot colour: " + cell(),
              "replace it by a number or NA"};
    if (std::isnan(value)) {
      f.any_missing = true;
      continue;
    }
    f.seen_point = f.seen_point || fields[col].find('.') != std::string::npos;
    f.values[col - 1] = value;
    row_has_number = f.column_has_number[col] = true;
    f.lowest = std::min(f.lowest, value);
    f.highest = std::max(f.highest, value);
    if (f.clustered) {
      set_bit(numbers, col), set_bit(f.column_numbers[col], static_cast<size_t>(f.rows) - 1);
      f.column_low[col] = std::min(f.column_low[col], value);
      f.column_high[col] = std::max(f.column_high[col], value);
      row_low = std::min(row_low, value), row_high = std::max(row_high, value);
    }
  }
  if (f.rows == 1 && all_text) f.first_row_all_text = true, f.first_row = fields;
  const std::string row_named = "line " + std::to_string(f.number) + " (" + fields[0] + ")";
  if (!row_has_number && f.row_without_number.empty()) f.row_without_number = row_named;
  const RowSpread spread = row_spread(f.values);
  const auto first_number = [&] {
    return *std::find_if(f.values.begin(), f.values.end(), [](double v) { return !std::isnan(v); });
  };
  if (spread == RowSpread::too_large) {
    if (f.too_large_row.empty()) f.too_large_row = row_named, f.too_large_value = first_number();
  } else if (spread != RowSpread::spread) {
    if (f.blank.first.size() < 3)
      f.blank.first.push_back(row_named + " holds " +
                              (spread == RowSpread::no_numbers ? std::string("only missing values")
                                                               : unspread(spread, first_number())));
    ++f.blank.count;
  }
  if (f.names_numeric) {
    double v;
    f.names_numeric = numeric_for_r(fields[0], &v);
    if (f.names_numeric) f.names.push_back(fields[0]), f.name_lines.push_back(f.number);
  }
  if (f.clustered) {
    f.row_numbers.push_back(std::move(numbers)), f.row_names.push_back(row_named);
    if (row_has_number) f.row_ranges.push_back(row_high - row_low);
  }
  return {};
}

// One record of the text, from `line` on: a problem it shows, or nothing.
DataProblem scan_line(Facts& f, std::string line) {
  ++f.number;
  if (f.number == 1) f.first_line = line;
  const int line_number = f.number;
  size_t comment_at;
  const int joined = split_across_lines(*f.text, &f.at, &line, f.fields, &comment_at);
  f.number += std::max(joined, 0);
  if (joined < 0)
    return {"has a quote that its line leaves open: line " + std::to_string(line_number) + " is " +
                shown(line.substr(0, line.find('\n'))),
            "close the quote, or remove it; otherwise R reads the lines after it as part of "
            "one name"};
  if (f.fields.empty()) return note_comment(f, line), DataProblem{};
  if (DataProblem p = line_form_problem(f, line, comment_at)) return p;
  if (f.header.empty()) return take_header(f, line);
  if (f.fields.size() != f.header.size()) return ragged_problem(f, line, comment_at);
  return take_row(f);
}

// The checks of the whole table, once its lines are scanned, in the order
// that says which reason wins; each finds one problem or none.
using Check = DataProblem (*)(const Facts&);

const std::string fix_size = "a heat map needs at least two rows and two columns of numbers";
const std::string fix_large = "divide every value by a power of ten, or take their logarithm";

// (featureCounts writes "-" for the minus strand.)
DataProblem text_columns(const Facts& f) {
  return f.text_cells.empty() ? DataProblem{} : text_columns_problem(f.header, f.text_cells);
}

DataProblem missing_spelt(const Facts& f) {
  if (!f.missing_spelt || f.text_column[f.missing_spelt_column] ||
      platform::starts_with(text_columns(f).what, "is a featureCounts"))
    return {};
  return f.missing_spelt;
}

DataProblem names_as_numbers(const Facts& f) {
  return f.names_numeric ? names_as_numbers_problem(f.names, f.name_lines) : DataProblem{};
}

DataProblem single_column(const Facts& f) {
  if (f.header.size() != 1) return {};
  return {"holds a single column (names, no numbers)", fix_size};
}

DataProblem no_rows(const Facts& f) {
  if (f.rows != 0) return {};
  return {"has a header but no rows below it", fix_size};
}

DataProblem single_row(const Facts& f) {
  if (f.rows != 1) return {};
  return {"has a single row (line " + std::to_string(f.first_row_number) + ")", fix_size};
}

DataProblem single_numeric_column(const Facts& f) {
  if (f.header.size() >= 3) return {};
  return {"has a single column of numbers (" + column_named(1, f.header) + ")", fix_size};
}

DataProblem single_value(const Facts& f) {
  if (f.lowest < f.highest) return {};
  return {f.lowest > f.highest
              ? "holds no numbers at all: every cell is missing"
              : "holds a single value: every number in it is " + shown_number(f.lowest) +
                    ", so colour has nothing to tell apart",
          "check that this is the table you meant"};
}

// A Simple Heatmap scales each row; a clustered one compares them.
DataProblem too_large_to_scale(const Facts& f) {
  if (f.clustered || f.too_large_row.empty()) return {};
  return {
      "holds numbers too large for a Simple Heatmap's arithmetic, which leaves their row "
      "flat: " +
          f.too_large_row + " holds " + shown_number(f.too_large_value),
      fix_large};
}

// A Simple Heatmap leaves a row without spread blank, and says so: only a
// table whose every row it leaves blank makes an empty map.
DataProblem every_row_blank(const Facts& f) {
  if (f.clustered || f.blank.count < f.rows) return {};
  return {
      "has no row with spread, so a Simple Heatmap (scaling each row) leaves every row "
      "blank: " +
          f.blank.first[0],
      "choose Advanced Heatmap, which colours the values as they are"};
}

// Rows that share only some cells have their distance scaled up.
DataProblem distances_too_large(const Facts& f) {
  if (!f.clustered) return {};
  std::vector<double> column_ranges;
  for (size_t col = 1; col < f.header.size(); ++col)
    if (f.column_has_number[col]) column_ranges.push_back(f.column_high[col] - f.column_low[col]);
  const double width = static_cast<double>(f.header.size() - 1);
  if (!distances_overflow(column_ranges, f.any_missing ? width : 1) &&
      !distances_overflow(f.row_ranges, f.any_missing ? static_cast<double>(f.rows) : 1) &&
      !(f.lowest < 0 && !key_breaks_differ(f.lowest, f.highest)))
    return {};
  return {
      "holds numbers too large for clustering's arithmetic: the distances between its rows "
      "or columns overflow (its numbers run from " +
          shown_number(f.lowest) + " to " + shown_number(f.highest) + ")",
      fix_large};
}

// Suggested only where a Simple Heatmap draws the table.
std::string or_simple(const Facts& f) {
  return f.blank.count < f.rows && f.too_large_row.empty() ? ", or choose Simple Heatmap" : "";
}

DataProblem key_breaks_alike(const Facts& f) {
  if (!f.clustered || key_breaks_differ(f.lowest, f.highest)) return {};
  return {"has numbers too close together for the colour key to tell apart: they run from " +
              r_character(f.lowest) + " to " + r_character(f.highest),
          "check that this is the table you meant; subtracting a common value (their mean, "
          "say) from every number keeps their differences" +
              or_simple(f)};
}

DataProblem row_without_numbers(const Facts& f) {
  if (!f.clustered || f.row_without_number.empty()) return {};
  return {"has a row without a single number, which clustering cannot use: " +
              f.row_without_number + " holds only missing values",
          "remove the row" + or_simple(f)};
}

DataProblem column_without_numbers(const Facts& f) {
  if (!f.clustered) return {};
  for (size_t col = 1; col < f.header.size(); ++col)
    if (!f.column_has_number[col])
      return {"has a column without a single number, which clustering cannot use: " +
                  column_named(col, f.header) + " holds only missing values",
              "remove the column" + or_simple(f)};
  return {};
}

DataProblem rows_apart(const Facts& f) {
  size_t a, b;
  if (!f.clustered || !disjoint_pair(f.row_numbers, f.header.size(), &a, &b)) return {};
  return {"has two rows that share no measured sample, so clustering cannot compare them: " +
              f.row_names[a] + " and " + f.row_names[b],
          "remove one of them" + or_simple(f)};
}

DataProblem columns_apart(const Facts& f) {
  size_t a, b;
  if (!f.clustered || !disjoint_pair(f.column_numbers, static_cast<size_t>(f.rows), &a, &b))
    return {};
  return {"has two columns that share no measured row, so clustering cannot compare them: " +
              column_named(a, f.header) + " and " + column_named(b, f.header),
          "remove one of them" + or_simple(f)};
}

// What the cells say, whatever the table's shape; then, for a table with a
// header (nothing at all is R's to report: "no lines available in input"),
// what would stop R while it draws.
const Check cell_checks[] = {missing_spelt, text_columns, names_as_numbers};
const Check table_checks[] = {
    single_column,
    no_rows,
    single_row,
    single_numeric_column,
    single_value,
    too_large_to_scale,
    every_row_blank,
    distances_too_large,
    key_breaks_alike,
    row_without_numbers,
    column_without_numbers,
    rows_apart,
    columns_apart,
};

}  // namespace

TableScan::TableScan(const std::string& text, bool clustered) : facts_(std::make_unique<Facts>()) {
  Facts& f = *facts_;
  f.clustered = clustered;
  f.text = &text;
  if ((f.found = text_problem(text))) {
    f.done = true;
    return;
  }
  // R drops NULs at a line's end with a warning.
  if (text.find('\0') != std::string::npos) {
    f.without_nuls = without_nuls_at_line_ends(text);
    f.text = &f.without_nuls;
  }
  if ((f.found = mark_problem(*f.text))) f.done = true;
}

TableScan::~TableScan() = default;

bool TableScan::step(size_t bytes) {
  Facts& f = *facts_;
  const size_t until = f.at + bytes;
  for (std::string line; !f.done && f.at < until;) {
    if (!next_line(*f.text, &f.at, &line)) {
      f.done = true;
      break;
    }
    if ((f.found = scan_line(f, line))) f.done = true;
  }
  if (f.at >= f.text->size()) f.done = true;
  return !f.done;
}

double TableScan::share() const {
  const Facts& f = *facts_;
  return f.done || f.text->empty()
             ? 1
             : static_cast<double>(f.at) / static_cast<double>(f.text->size());
}

DataProblem TableScan::problem() const {
  const Facts& f = *facts_;
  if (f.found) return f.found;
  for (const Check check : cell_checks)
    if (DataProblem p = check(f)) return p;
  if (f.header.empty()) return {};
  for (const Check check : table_checks)
    if (DataProblem p = check(f)) return p;
  return {};
}

BlankRows TableScan::blank_rows() const { return facts_->blank; }

TableShape TableScan::shape() const {
  const Facts& f = *facts_;
  return {f.rows, f.header.empty() ? 0 : static_cast<long>(f.header.size()) - 1};
}

DataProblem data_table_problem(const std::string& text, bool clustered, TableShape* shape,
                               const Progress& progress, BlankRows* blank) {
  TableScan scan(text, clustered);
  // A megabyte at a time, the progress told between.
  while (scan.step(1 << 20))
    if (progress && !progress(reading_share + (1 - reading_share) * scan.share()))
      return {check_stopped, ""};
  if (shape != nullptr) *shape = scan.shape();
  if (blank != nullptr) *blank = scan.blank_rows();
  return scan.problem();
}
const DataProblem too_big_for_memory{
    "is too big to read in this computer's free memory",
    "keep fewer rows or columns, or close other programs and try again"};

DataProblem data_file_name_problem(const std::string& path) {
  if (utf8_locale() && !platform::valid_utf8(path))
    return {"has a name that is not valid UTF-8, which R cannot use in a UTF-8 locale",
            "rename it, using letters R can read"};
  return {};
}

DataProblem read_data_file(const std::string& path, std::string* text, platform::FileStamp* stamp,
                           const Progress& progress) {
  if (DataProblem p = data_file_name_problem(path)) return p;
  try {
    return read_table_text(path, text, stamp, progress);
  } catch (const std::bad_alloc&) {
    return too_big_for_memory;
  }
}

DataProblem data_file_problem(const std::string& path, bool clustered, TableShape* shape) {
  std::string text;
  if (DataProblem p = read_data_file(path, &text)) return p;
  try {
    return data_table_problem(text, clustered, shape);
  } catch (const std::bad_alloc&) {
    return too_big_for_memory;
  }
}
