// A table of a table's most variable rows, chosen as R's var ranks them
// and written beside the data file, never over a file of the user's.
#include "table/top_rows.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "platform/files.h"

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

TopRows top_rows_table(const std::string& table, size_t n, const std::string& source) {
  // Whole lines with their own ends (LF, CR LF or CR), for copying as they are.
  std::vector<std::string> lines;
  std::vector<double> variances;
  std::string header;
  std::vector<std::string> fields;
  std::vector<double> values;
  size_t start = table.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;  // a byte-order mark
  for (std::string bare; start < table.size();) {
    const size_t from = start;
    next_line(table, &start, &bare);
    // Records as R reads them, across line breaks inside their quotes.
    const int joined = split_across_lines(table, &start, &bare, fields);
    const std::string line = table.substr(from, start - from);
    if (joined < 0 || fields.empty()) continue;  // comment or blank
    if (header.empty()) {
      header = line;
      continue;
    }
    values.clear();
    for (size_t col = 1; col < fields.size(); ++col) {
      double v;
      values.push_back(numeric_for_r(fields[col], &v) ? v : NAN);
    }
    lines.push_back(line);
    variances.push_back(row_variance(values));
  }
  TopRows top;
  top.from = static_cast<long>(lines.size());
  const std::vector<size_t> kept = most_variable(variances, n);
  top.kept = static_cast<long>(kept.size());
  const size_t bare = header.find_last_not_of("\r\n") + 1;
  const std::string end_of_line = bare < header.size() ? header.substr(bare) : std::string("\n");
  top.text = top_rows_mark + std::string("the ") + std::to_string(top.kept) +
             " most variable of the " + std::to_string(top.from) + " rows of " + source +
             end_of_line;
  top.text += header;
  if (!header.empty() && bare == header.size()) top.text += end_of_line;
  for (size_t i : kept) {
    top.text += lines[i];
    const char last = lines[i].back();
    if (last != '\n' && last != '\r') top.text += end_of_line;
  }
  return top;
}

std::string top_rows_path(const std::string& data_path, size_t n) {
  return data_path + ".top" + std::to_string(n) + ".txt";
}

DataProblem write_top_rows(const std::string& data_path, const std::string& table, size_t n,
                           TopRows* top) {
  const std::string path = top_rows_path(data_path, n);
  if (std::ifstream existing{path, std::ios::binary}) {
    std::string first(std::strlen(top_rows_mark), '\0');
    existing.read(&first[0], static_cast<std::streamsize>(first.size()));
    if (!written_by_top_rows(first))
      return {"a file of that name is there, and this program did not write it",
              "rename or move that file, then try again"};
  }
  try {
    *top = top_rows_table(table, n, std::filesystem::path(data_path).filename().string());
  } catch (const std::bad_alloc&) {
    return {"this computer's free memory cannot hold the data file",
            "close other programs and try again"};
  }
  // Written whole under a hidden name first, so that a table of that name
  // is never half-written.
  if (const int err = platform::write_whole_file(path, top->text))
    return {std::strerror(err), "copy the data file to a folder of your own, and try again"};
  return {};
}
