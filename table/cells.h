// A table's cells as its data file writes them, found again in the text
// the check read: the header's names and each data row's, and the row's
// numbers as a Simple Heatmap scales them to colour.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CellsFinding;

class TableCells {
 public:
  // `text` is a table the check let through; found whole at once (see
  // CellsFinding for a step at a time).
  explicit TableCells(std::shared_ptr<const std::string> text);

  size_t rows() const { return starts_.size(); }
  size_t columns() const { return header_.empty() ? 0 : header_.size() - 1; }

  // As R reads them (quotes taken off): the row-name column's name, the
  // row's name, the name of the sample column `col` (from 0), and the
  // cell's text.
  std::string header_name() const { return header_.empty() ? std::string() : header_[0]; }
  const std::string& row_name(size_t row) const { return names_[row]; }
  const std::string& column_name(size_t col) const { return header_[col + 1]; }
  std::string cell(size_t row, size_t col) const;

  // A row split once: its fields as R reads them, its name first, and, in
  // `raw` if given, as the file writes them, quotes and all. Whoever wants
  // many cells of a row asks for it once.
  std::vector<std::string> fields(size_t row, std::vector<std::string>* raw = nullptr) const;

  // The cell as a Simple Heatmap's colour shows it: the row less its mean,
  // over its standard deviation, missing values left out (R's heatmap
  // with scale = "row"); NaN where the row has no spread. For a whole row,
  // from its fields.
  double scaled(size_t row, size_t col) const;
  static std::vector<double> scaled_fields(const std::vector<std::string>& fields);

  // The header's fields and a row's (its name first) as the file writes
  // them, quotes and all, for a table R reads the same.
  const std::vector<std::string>& raw_header() const { return raw_header_; }
  std::vector<std::string> raw_row(size_t row) const;

 private:
  friend class CellsFinding;
  TableCells() = default;

  std::shared_ptr<const std::string> text_;
  std::vector<std::string> header_, raw_header_, names_;
  std::vector<size_t> starts_;  // where each data row's line begins
};

// The finding of a table's cells a slice of its text at a time, so that
// a caller on the event loop can do it while R runs.
class CellsFinding {
 public:
  explicit CellsFinding(std::shared_ptr<const std::string> text);
  // Finds the rows of the next `bytes` of text or so; false once all are
  // found.
  bool step(size_t bytes);
  // The cells found: whole once step has returned false.
  std::shared_ptr<const TableCells> take();

 private:
  std::shared_ptr<TableCells> cells_;
  size_t at_ = 0;
  bool done_ = false;
};

// The table of `cells` in the order a heat map draws it: `rows` from the
// top down and `columns` from the left, each field as the file writes it,
// tab-separated, under the header with its row-name column's name. Line
// by line: the header, then a row from the raw fields of its line.
std::string drawn_order_table(const TableCells& cells, const std::vector<int>& rows,
                              const std::vector<int>& columns);
std::string drawn_order_header(const TableCells& cells, const std::vector<int>& columns);
std::string drawn_order_line(const std::vector<std::string>& raw, const std::vector<int>& columns);
