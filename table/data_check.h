// A first look at the data table before R reads it, for the faults R would
// not report but draw wrongly, or report only cryptically; the rest is R's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "table/table.h"

// Reads the table text as R's read.table(header = TRUE, sep = "") does:
// fields split on runs of blanks and tabs, ' and " quote a field (a
// backslash escapes inside), # outside quotes starts a comment, blank lines
// are skipped, CR LF ends are fine. Finds the usual mis-formats (UTF-16,
// comma- or semicolon-separated, decimal commas, GEO series-matrix notes),
// a header without a name for the row-name column, ragged rows and cells
// that are not numbers. For a `clustered` heat map also infinite values
// and rows or columns without a number, which clustering cannot use, and a
// quote its line leaves open (R would read on into the next lines). When
// nothing is found, `shape` (if given) gets the table's size.
// `progress` is told how far the check has come (from a third of the
// work on, the reading being the rest).
// `blank`, if given, gets the rows a Simple Heatmap leaves blank.
struct BlankRows;
DataProblem data_table_problem(const std::string& text, bool clustered, TableShape* shape = nullptr,
                               const Progress& progress = nullptr, BlankRows* blank = nullptr);

// The rows a Simple Heatmap, which scales each row, leaves blank: those
// without spread (one number, numbers alike, or too close to part) and
// those without numbers; how many, and the first three in words ("line 5
// (g4) holds only the number 8").
struct BlankRows {
  long count = 0;
  std::vector<std::string> first;
};

// The same check a step at a time, so that a large table is checked while
// the windows go on answering: a scan of the lines that gathers what the
// checks need to know and stops at the first line R would read wrongly,
// then the checks of the whole table over what it gathered, in the order
// that says which reason wins. `text` must outlive the scan.
class TableScan {
 public:
  TableScan(const std::string& text, bool clustered);
  ~TableScan();
  TableScan(const TableScan&) = delete;
  TableScan& operator=(const TableScan&) = delete;

  // Scans on for about `bytes` of the text; false once it is done.
  bool step(size_t bytes);
  // The share of the text scanned, 0 to 1.
  double share() const;
  // Once done: what the check found (nothing when the table reads well),
  // and the table's size.
  DataProblem problem() const;
  TableShape shape() const;
  BlankRows blank_rows() const;

  struct Facts;

 private:
  std::unique_ptr<Facts> facts_;
};

// The text of the data file at `path` as R opens it (see read_table_text),
// or why it cannot be had, including a name R cannot use: in a UTF-8
// locale R rejects a name that is not valid UTF-8.
DataProblem read_data_file(const std::string& path, std::string* text,
                           platform::FileStamp* stamp = nullptr,
                           const Progress& progress = nullptr);

// What a table is that the machine's memory ran out reading or checking.
extern const DataProblem too_big_for_memory;

// The name of a data file that R cannot use: in a UTF-8 locale R rejects
// a name that is not valid UTF-8.
DataProblem data_file_name_problem(const std::string& path);

// read_data_file, then data_table_problem.
DataProblem data_file_problem(const std::string& path, bool clustered, TableShape* shape = nullptr);
