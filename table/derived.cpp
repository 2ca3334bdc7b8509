// Tables made from a data table and written beside it, never over a file
// of the user's: its most variable rows, its rows that vary, its header
// named.
#include "table/derived.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "platform/beside.h"
#include "platform/files.h"
#include "platform/own_files.h"
#include "table/drawing.h"

double row_variance(const std::vector<double>& values) {
  long double sum = 0;
  size_t n = 0;
  for (double v : values)
    if (!std::isnan(v)) sum += v, ++n;
  if (n < 2) return NAN;
  // Equal numbers have no spread, whatever the rounding of their mean.
  const auto first =
      std::find_if(values.begin(), values.end(), [](double v) { return !std::isnan(v); });
  if (std::all_of(values.begin(), values.end(),
                  [&](double v) { return std::isnan(v) || v == *first; }))
    return 0;
  const long double mean = sum / n;
  long double squares = 0;
  for (double v : values)
    if (!std::isnan(v)) squares += (v - mean) * (v - mean);
  return static_cast<double>(squares / (n - 1));
}

std::vector<size_t> most_variable(const std::vector<double>& variances, size_t n) {
  std::vector<size_t> order;
  for (size_t i = 0; i < variances.size(); ++i)
    if (variances[i] > 0) order.push_back(i);  // NaN compares false
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return variances[a] > variances[b]; });
  if (order.size() > n) order.resize(n);
  std::sort(order.begin(), order.end());
  return order;
}

namespace {

// A table's header and data lines as R reads them, each a whole line with
// its own end (LF, CR LF or CR), for copying as it is, and each data
// line's numbers.
struct Lines {
  std::string header;
  std::vector<std::string> lines;
  std::vector<std::vector<double>> values;
  std::string end_of_line;  // the header's own, or a line feed
};

Lines lines_of(const std::string& table) {
  Lines t;
  std::vector<std::string> fields;
  size_t start = table.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;  // a byte-order mark
  for (std::string bare; start < table.size();) {
    const size_t from = start;
    next_line(table, &start, &bare);
    // Records as R reads them, across line breaks inside their quotes.
    const int joined = split_across_lines(table, &start, &bare, fields);
    const std::string line = table.substr(from, start - from);
    if (joined < 0 || fields.empty()) continue;  // comment or blank
    if (t.header.empty()) {
      t.header = line;
      continue;
    }
    std::vector<double> values;
    for (size_t col = 1; col < fields.size(); ++col) {
      double v;
      values.push_back(numeric_for_r(fields[col], &v) ? v : NAN);
    }
    t.lines.push_back(line);
    t.values.push_back(std::move(values));
  }
  const size_t bare = t.header.find_last_not_of("\r\n") + 1;
  t.end_of_line = bare < t.header.size() ? t.header.substr(bare) : std::string("\n");
  return t;
}

// The table of `kept` of the lines, after its mark and `header`.
DerivedTable table_of(const Lines& t, const std::string& header, const std::vector<size_t>& kept,
                      const std::string& what) {
  DerivedTable made;
  made.from = static_cast<long>(t.lines.size());
  made.kept = static_cast<long>(kept.size());
  made.text = top_rows_mark + what + t.end_of_line + header;
  if (!header.empty() && header.find_last_not_of("\r\n") + 1 == header.size())
    made.text += t.end_of_line;
  for (size_t i : kept) {
    made.text += t.lines[i];
    const char last = t.lines[i].back();
    if (last != '\n' && last != '\r') made.text += t.end_of_line;
  }
  return made;
}

std::vector<size_t> every(size_t n) {
  std::vector<size_t> all(n);
  for (size_t i = 0; i < n; ++i) all[i] = i;
  return all;
}

}  // namespace

DerivedTable top_rows_table(const std::string& table, size_t n, const std::string& source) {
  const Lines t = lines_of(table);
  std::vector<double> variances;
  for (const std::vector<double>& v : t.values) variances.push_back(row_variance(v));
  const std::vector<size_t> kept = most_variable(variances, n);
  return table_of(t, t.header, kept,
                  "the " + std::to_string(kept.size()) + " most variable of the " +
                      std::to_string(t.lines.size()) + " rows of " + source);
}

DerivedTable varying_rows_table(const std::string& table, const std::string& source) {
  const Lines t = lines_of(table);
  std::vector<size_t> kept;
  for (size_t i = 0; i < t.values.size(); ++i)
    if (row_spread(t.values[i]) == RowSpread::spread) kept.push_back(i);
  return table_of(t, t.header, kept,
                  "the " + std::to_string(kept.size()) + " rows of the " +
                      std::to_string(t.lines.size()) + " rows of " + source + " that vary");
}

DerivedTable named_header_table(const std::string& table, const std::string& source) {
  const Lines t = lines_of(table);
  // A header that begins with a blank takes the name before it; another
  // takes it and a separator of its own kind.
  const bool blank_first = !t.header.empty() && (t.header[0] == '\t' || t.header[0] == ' ');
  const std::string header =
      blank_first
          ? "gene" + t.header
          : "gene" + std::string(t.header.find('\t') != std::string::npos ? "\t" : " ") + t.header;
  return table_of(t, header, every(t.lines.size()),
                  "the table of " + source + ", its row-name column named gene");
}

DataProblem write_top_rows(const std::string& data_path, const std::string& table, size_t n,
                           DerivedTable* top) {
  return write_derived(
      data_path, beside::top_rows(data_path, n), table,
      [n](const std::string& t, const std::string& source) { return top_rows_table(t, n, source); },
      top);
}

DataProblem write_derived(
    const std::string& data_path, const std::string& path, const std::string& table,
    const std::function<DerivedTable(const std::string&, const std::string&)>& make,
    DerivedTable* top) {
  try {
    *top = make(table, std::filesystem::path(data_path).filename().string());
  } catch (const std::bad_alloc&) {
    return {"this computer's free memory cannot hold the data file",
            "close other programs and try again"};
  }
  // Written whole under a hidden name first, so that a table of that name
  // is never half-written; a file there that is not the program's own is
  // kept under a name of its own.
  if (const int err = platform::write_own_file(data_path, path, top->text, &top->kept_as))
    return {std::strerror(err), "copy the data file to a folder of your own, and try again"};
  return {};
}
