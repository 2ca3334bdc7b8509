// A table's cells as its data file writes them, found again in the text
// the check read, and a row's numbers as a Simple Heatmap scales them.
#include "table/cells.h"

#include <cmath>

#include "table/drawing.h"
#include "table/table.h"

// Indexes a table's text once, then reads single rows back from it on demand. CellsFinding walks
// the text in slices, storing the header, each row's name and the offset where its record starts;
// step must return false before take hands over the finished TableCells. Later lookups split the
// record at that offset again, so the shared text must stay unchanged. The drawn_order functions
// write those raw fields out in a heat map's order.
TableCells::TableCells(std::shared_ptr<const std::string> text) {
  CellsFinding finding(std::move(text));
  while (finding.step(std::string::npos)) {
  }
  *this = std::move(*std::const_pointer_cast<TableCells>(finding.take()));
}

CellsFinding::CellsFinding(std::shared_ptr<const std::string> text) : cells_(new TableCells) {
  cells_->text_ = std::move(text);
}

bool CellsFinding::step(size_t bytes) {
  TableCells& c = *cells_;
  const std::string& text = *c.text_;
  // Compared with what is left, since at_ + npos would wrap round. With 100 bytes of text and at_
  // at 60, a slice of 30 ends at 90 and one of 50 at 100.
  const size_t until = bytes >= text.size() - at_ ? text.size() : at_ + bytes;
  std::vector<std::string> fields;
  // Lines as the check reads them: comments and blank lines are no rows,
  // and a record may run across the line breaks in its quotes.
  while (!done_ && at_ < until) {
    // Kept before next_line moves at_ on: fields() needs the start of the record, not its end.
    const size_t from = at_;
    std::string line;
    next_line(text, &at_, &line);
    if (c.header_.empty()) {
      // A negative count means a quote never closed; without a header no row can be placed, so the
      // finding ends.
      if (split_across_lines(text, &at_, &line, fields, nullptr, &c.raw_header_) < 0)
        done_ = true;
      else if (!fields.empty())
        c.header_ = fields;
      continue;
    }
    if (split_across_lines(text, &at_, &line, fields) >= 0 && !fields.empty()) {
      // Both lists grow together, so one row number serves for both.
      c.starts_.push_back(from);
      c.names_.push_back(std::move(fields[0]));
    }
  }
  if (at_ >= text.size()) done_ = true;
  return !done_;
}

// Gives the cells away, so call it once and do not call step afterwards.
std::shared_ptr<const TableCells> CellsFinding::take() { return std::move(cells_); }

// `row` must be below rows(). Every call splits the record anew.
std::vector<std::string> TableCells::fields(size_t row, std::vector<std::string>* raw) const {
  size_t at = starts_[row];
  std::string line;
  next_line(*text_, &at, &line);
  std::vector<std::string> fields;
  split_across_lines(*text_, &at, &line, fields, nullptr, raw);
  return fields;
}

std::string TableCells::cell(size_t row, size_t col) const {
  const std::vector<std::string> f = fields(row);
  // Field 0 is the row's name, hence the shift by one; a column past the end gives an empty
  // string.
  return col + 1 < f.size() ? f[col + 1] : std::string();
}

std::vector<std::string> TableCells::raw_row(size_t row) const {
  std::vector<std::string> raw;
  fields(row, &raw);
  return raw;
}

std::vector<double> TableCells::scaled_fields(const std::vector<std::string>& fields) {
  std::vector<double> values;
  for (size_t c = 1; c < fields.size(); ++c) {
    double v;
    // A cell that is no number still takes its place as NaN, so values[c - 1] always belongs to
    // fields[c].
    values.push_back(numeric_for_r(fields[c], &v) ? v : NAN);
  }
  return scaled_row(values);
}

double TableCells::scaled(size_t row, size_t col) const {
  const std::vector<double> values = scaled_fields(fields(row));
  return col < values.size() ? values[col] : NAN;
}

std::string drawn_order_header(const TableCells& cells, const std::vector<int>& columns) {
  return drawn_order_line(cells.raw_header(), columns);
}

// `columns` counts from 0 after the name: fields g, 5, 7, 9 with columns 2, 0 give g, 9, 5. Each
// number needs its field in `raw`.
std::string drawn_order_line(const std::vector<std::string>& raw, const std::vector<int>& columns) {
  std::string line = raw[0];
  for (int c : columns) (line += '\t') += raw[static_cast<size_t>(c) + 1];
  return line += '\n';
}

std::string drawn_order_table(const TableCells& cells, const std::vector<int>& rows,
                              const std::vector<int>& columns) {
  std::string text = drawn_order_header(cells, columns);
  for (int r : rows) text += drawn_order_line(cells.raw_row(static_cast<size_t>(r)), columns);
  return text;
}
