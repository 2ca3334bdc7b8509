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

DataProblem data_table_problem(const std::string& input, bool clustered, TableShape* shape,
                               const Progress& progress) {
  if (packing_of(input) == Packing::zip)
    return {"is a zip archive (as an .xlsx workbook is), not a text table",
            "save the table from its program as tab-delimited text"};
  if (DataProblem p = utf16_or_binary(input)) return p;
  // R drops NULs at a line's end with a warning.
  std::string without_nuls;
  if (input.find('\0') != std::string::npos) without_nuls = without_nuls_at_line_ends(input);
  const std::string& text = without_nuls.empty() ? input : without_nuls;
  // R reads a UTF-8 byte-order mark's bytes into the first name, which is
  // harmless unless a comment follows: then the mark alone is the header.
  const std::string mark = "\xef\xbb\xbf";
  if (text.compare(0, 3, mark) == 0 && text.compare(3, 1, "#") == 0)
    return {
        "begins with a byte-order mark and then a # comment on line 1, so R reads the mark "
        "for the header",
        "delete the comment on line 1, or save the table as UTF-8 without a byte-order mark"};
  size_t at = 0;

  const std::string fix_size = "a heat map needs at least two rows and two columns of numbers";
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
  // For a Simple Heatmap: the first row it cannot scale, and why.
  std::string unspread_row;
  RowSpread unspread_kind = RowSpread::spread;
  double unspread_value = 0;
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
  size_t told = 0;  // where the progress was told last: every MB of text
  for (std::string line; next_line(text, &at, &line);) {
    if (progress && at >= told + (1 << 20)) {
      told = at;
      if (!progress(0.3 + 0.7 * static_cast<double>(at) / static_cast<double>(text.size())))
        return {check_stopped, ""};
    }
    ++number;
    if (number == 1) first_line = line;
    const int line_number = number;
    size_t comment_at;
    const int joined = split_across_lines(text, &at, &line, fields, &comment_at);
    number += std::max(joined, 0);
    if (joined < 0)
      return {"has a quote that its line leaves open: line " + std::to_string(line_number) +
                  " is " + shown(line.substr(0, line.find('\n'))),
              "close the quote, or remove it; otherwise R reads the lines after it as part of "
              "one name"};
    const size_t start = line.find_first_not_of(" \t");
    if (fields.empty()) {
      // (The note atop a table of the most variable rows is no header.)
      if (start != std::string::npos && line[start] == '#' && header.empty() &&
          !written_by_top_rows(line)) {
        comment_number = number;
        comment_text = line.substr(start + 1);
        if (!split_fields(comment_text, comment)) comment.clear();
      }
      continue;
    }
    if (line[start] == '!')
      return {"holds the notes of a GEO series-matrix file: line " + std::to_string(number) +
                  " begins with " + shown(fields[0]),
              "keep only the table between the lines !series_matrix_table_begin and "
              "!series_matrix_table_end"};
    if (header.empty()) {
      // Known by their first line, byte-order mark or not.
      Fields bare = fields;
      const bool marked = bare[0].compare(0, 3, mark) == 0;
      if (marked) bare[0].erase(0, 3);
      if (DataProblem p = tool_problem(line.substr(marked ? 3 : 0), bare)) return p;
    }
    const bool is_header = header.empty();
    if (!is_header && rows == 0)
      if (DataProblem p = separator_problem(header_line, header.size(), header_number, line,
                                            fields.size(), number))
        return p;
    // A second header line shows on the line after it: numbers, or
    // another count of fields.
    if (first_row_all_text && rows == 1) {
      if (fields.size() != header.size() || looks_like_data(fields))
        return second_header_problem(first_row, first_row_number);
      first_row_all_text = false;
    }
    if (DataProblem p = unicode_space_problem(line, fields, header.size(), number)) return p;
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
    if (is_header) {
      header = fields;
      header_line = line;
      header_number = number;
      column_has_number.assign(header.size(), false);
      text_column.assign(header.size(), false);
      column_kind.assign(header.size(), 0);
      if (clustered) {
        column_numbers.assign(header.size(), {});
        column_low.assign(header.size(), INFINITY);
        column_high.assign(header.size(), -INFINITY);
      }
      if (DataProblem p = header_problem(first_line, header, number, line, comment, comment_text,
                                         comment_number))
        return p;
      continue;
    }
    if (fields.size() != header.size()) {
      if (fields.size() < header.size()) {
        if (DataProblem p = error_value_problem(line, comment_at, fields, header, number)) return p;
        if (DataProblem p = empty_cell_problem(line, fields.size(), header, number)) return p;
      }
      if (DataProblem p = doubled_quote_problem(line, number)) return p;
      // Whether the lines below agree with the header.
      size_t next_fields = 0;
      Fields next;
      for (std::string more; next_fields == 0 && next_line(text, &at, &more);)
        if (split_fields(more, next)) next_fields = next.size();
      return field_count_problem(fields.size(), header.size(), number, rows == 0, line, header_line,
                                 next_fields);
    }
    if (++rows == 1) first_row_number = number;

    bool row_has_number = false, all_text = true;
    Bits numbers;
    values.assign(fields.size() - 1, NAN);
    double row_low = INFINITY, row_high = -INFINITY;
    for (size_t col = 1; col < fields.size(); ++col) {
      if (text_column[col]) continue;
      double value;
      bool logical;
      const auto cell = [&] {
        return column_named(col, header) + " holds " + shown(fields[col]) + " on line " +
               std::to_string(number);
      };
      if (!numeric_for_r(fields[col], &value, &logical)) {
        const auto points_elsewhere = [&] {
          if (seen_point || pointed(fields)) return true;
          size_t ahead = at;
          Fields f;
          std::string l;
          for (int i = 0; i < 200 && next_line(text, &ahead, &l); ++i)
            if (split_fields(l, f) && pointed(f)) return true;
          return false;
        };
        if (DataProblem p = odd_number_problem(fields[col], points_elsewhere(), cell())) return p;
        if (DataProblem p = missing_spelling_problem(fields[col], cell())) {
          if (!missing_spelt) missing_spelt = p, missing_spelt_column = col;
          all_text = false;
          continue;
        }
        text_column[col] = true;
        text_cells.push_back(cell());
        continue;
      }
      all_text = false;
      // R reads a column as logical, or else as numbers, or else as text.
      if (!std::isnan(value) || !missing(fields[col])) {
        char& kind = column_kind[col];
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
        any_missing = true;
        continue;
      }
      seen_point = seen_point || fields[col].find('.') != std::string::npos;
      values[col - 1] = value;
      row_has_number = column_has_number[col] = true;
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
      if (clustered) {
        set_bit(numbers, col), set_bit(column_numbers[col], static_cast<size_t>(rows) - 1);
        column_low[col] = std::min(column_low[col], value);
        column_high[col] = std::max(column_high[col], value);
        row_low = std::min(row_low, value), row_high = std::max(row_high, value);
      }
    }
    if (rows == 1 && all_text) first_row_all_text = true, first_row = fields;
    const auto row_named = [&] {
      return "line " + std::to_string(number) + " (" + fields[0] + ")";
    };
    if (!row_has_number && row_without_number.empty()) row_without_number = row_named();
    if (unspread_row.empty()) {
      const RowSpread s = row_spread(values);
      if (s != RowSpread::spread && s != RowSpread::no_numbers) {
        unspread_row = row_named(), unspread_kind = s;
        unspread_value =
            *std::find_if(values.begin(), values.end(), [](double v) { return !std::isnan(v); });
      }
    }
    if (names_numeric) {
      double v;
      names_numeric = numeric_for_r(fields[0], &v);
      if (names_numeric) names.push_back(fields[0]), name_lines.push_back(number);
    }
    if (clustered) {
      row_numbers.push_back(std::move(numbers)), row_names.push_back(row_named());
      if (row_has_number) row_ranges.push_back(row_high - row_low);
    }
  }

  if (shape != nullptr) *shape = {rows, header.empty() ? 0 : static_cast<long>(header.size()) - 1};
  // (featureCounts writes "-" for the minus strand.)
  const DataProblem text_columns =
      text_cells.empty() ? DataProblem{} : text_columns_problem(header, text_cells);
  if (missing_spelt && !text_column[missing_spelt_column] &&
      !platform::starts_with(text_columns.what, "is a featureCounts"))
    return missing_spelt;
  if (text_columns) return text_columns;
  if (DataProblem p = names_numeric ? names_as_numbers_problem(names, name_lines) : DataProblem{})
    return p;
  // Nothing at all is R's to report ("no lines available in input"); the
  // rest would stop R while it draws.
  if (header.empty()) return {};
  if (header.size() == 1) return {"holds a single column (names, no numbers)", fix_size};
  if (rows == 0) return {"has a header but no rows below it", fix_size};
  if (rows == 1)
    return {"has a single row (line " + std::to_string(first_row_number) + ")", fix_size};
  if (header.size() < 3)
    return {"has a single column of numbers (" + column_named(1, header) + ")", fix_size};
  if (!(lowest < highest))
    return {lowest > highest ? "holds no numbers at all: every cell is missing"
                             : "holds a single value: every number in it is " +
                                   shown_number(lowest) + ", so colour has nothing to tell apart",
            "check that this is the table you meant"};
  const std::string fix_large = "divide every value by a power of ten, or take their logarithm";
  // A Simple Heatmap scales each row; a clustered one compares them.
  if (unspread_kind == RowSpread::too_large && !clustered)
    return {
        "holds numbers too large for a Simple Heatmap's arithmetic, which leaves their row "
        "flat: " +
            unspread_row + " holds " + shown_number(unspread_value),
        fix_large};
  if (!clustered && !unspread_row.empty())
    return {"has a row without spread, which a Simple Heatmap (scaling each row) leaves blank: " +
                unspread_row + " holds " + unspread(unspread_kind, unspread_value),
            "remove the row, or choose Advanced Heatmap, which colours the values as they are"};
  if (!clustered) return {};
  std::vector<double> column_ranges;
  for (size_t col = 1; col < header.size(); ++col)
    if (column_has_number[col]) column_ranges.push_back(column_high[col] - column_low[col]);
  // Rows that share only some cells have their distance scaled up.
  const double width = static_cast<double>(header.size() - 1);
  if (distances_overflow(column_ranges, any_missing ? width : 1) ||
      distances_overflow(row_ranges, any_missing ? static_cast<double>(rows) : 1) ||
      (lowest < 0 && !key_breaks_differ(lowest, highest)))
    return {
        "holds numbers too large for clustering's arithmetic: the distances between its rows "
        "or columns overflow (its numbers run from " +
            shown_number(lowest) + " to " + shown_number(highest) + ")",
        fix_large};
  // Suggested only where a Simple Heatmap draws the table.
  const std::string fix_clustering = unspread_row.empty() ? ", or choose Simple Heatmap" : "";
  if (!key_breaks_differ(lowest, highest))
    return {"has numbers too close together for the colour key to tell apart: they run from " +
                r_character(lowest) + " to " + r_character(highest),
            "check that this is the table you meant; subtracting a common value (their mean, "
            "say) from every number keeps their differences" +
                fix_clustering};
  if (!row_without_number.empty())
    return {"has a row without a single number, which clustering cannot use: " +
                row_without_number + " holds only missing values",
            "remove the row" + fix_clustering};
  for (size_t col = 1; col < header.size(); ++col)
    if (!column_has_number[col])
      return {"has a column without a single number, which clustering cannot use: " +
                  column_named(col, header) + " holds only missing values",
              "remove the column" + fix_clustering};
  size_t a, b;
  if (disjoint_pair(row_numbers, header.size(), &a, &b))
    return {"has two rows that share no measured sample, so clustering cannot compare them: " +
                row_names[a] + " and " + row_names[b],
            "remove one of them" + fix_clustering};
  if (disjoint_pair(column_numbers, static_cast<size_t>(rows), &a, &b))
    return {"has two columns that share no measured row, so clustering cannot compare them: " +
                column_named(a, header) + " and " + column_named(b, header),
            "remove one of them" + fix_clustering};
  return {};
}

namespace {

const DataProblem too_big_for_memory{
    "is too big to read in this computer's free memory",
    "keep fewer rows or columns, or close other programs and try again"};

}  // namespace

DataProblem read_data_file(const std::string& path, std::string* text, platform::FileStamp* stamp,
                           const Progress& progress) {
  if (utf8_locale() && !platform::valid_utf8(path))
    return {"has a name that is not valid UTF-8, which R cannot use in a UTF-8 locale",
            "rename it, using letters R can read"};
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
