// A table's cells as its data file writes them, found again in the text
// the check read, and a row's numbers as a Simple Heatmap scales them.
#include "table/cells.h"

#include <cmath>

#include "table/drawing.h"
#include "table/table.h"

TableCells::TableCells(std::shared_ptr<const std::string> text) : text_(std::move(text)) {
  std::vector<std::string> fields;
  // Lines as the check reads them: comments and blank lines are no rows,
  // and a record may run across the line breaks in its quotes.
  size_t at = 0;
  while (at < text_->size()) {
    const size_t from = at;
    std::string line;
    next_line(*text_, &at, &line);
    if (header_.empty()) {
      if (split_across_lines(*text_, &at, &line, fields, nullptr, &raw_header_) < 0) break;
      if (!fields.empty()) header_ = fields;
      continue;
    }
    if (split_across_lines(*text_, &at, &line, fields) >= 0 && !fields.empty())
      starts_.push_back(from);
  }
}

std::vector<std::string> TableCells::fields_of(size_t row, std::vector<std::string>* raw) const {
  size_t at = starts_[row];
  std::string line;
  next_line(*text_, &at, &line);
  std::vector<std::string> fields;
  split_across_lines(*text_, &at, &line, fields, nullptr, raw);
  return fields;
}

std::string TableCells::row_name(size_t row) const { return fields_of(row)[0]; }
std::string TableCells::column_name(size_t col) const { return header_[col + 1]; }

std::string TableCells::cell(size_t row, size_t col) const {
  const std::vector<std::string> fields = fields_of(row);
  return col + 1 < fields.size() ? fields[col + 1] : std::string();
}

std::vector<std::string> TableCells::raw_row(size_t row) const {
  std::vector<std::string> raw;
  fields_of(row, &raw);
  return raw;
}

double TableCells::scaled(size_t row, size_t col) const {
  const std::vector<std::string> fields = fields_of(row);
  std::vector<double> values;
  for (size_t c = 1; c < fields.size(); ++c) {
    double v;
    values.push_back(numeric_for_r(fields[c], &v) ? v : NAN);
  }
  return col < values.size() ? scaled_row(values)[col] : NAN;
}

std::string drawn_order_table(const TableCells& cells, const std::vector<int>& rows,
                              const std::vector<int>& columns) {
  std::string text = cells.raw_header()[0];
  for (int c : columns) text += "\t" + cells.raw_header()[static_cast<size_t>(c) + 1];
  text += "\n";
  for (int r : rows) {
    const std::vector<std::string> raw = cells.raw_row(static_cast<size_t>(r));
    text += raw[0];
    for (int c : columns) text += "\t" + raw[static_cast<size_t>(c) + 1];
    text += "\n";
  }
  return text;
}
