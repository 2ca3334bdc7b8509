// A first look at the data table before R reads it, for the faults R would
// not report but draw wrongly, or report only cryptically; the rest is R's.
#pragma once

#include <string>
#include <vector>

// What is wrong with a data table, and what to do about it. `what` is
// worded to follow "the data file" and is empty when nothing was found;
// `fix` reads on its own, in lower case.
struct DataProblem {
  std::string what;
  std::string fix;
  explicit operator bool() const { return !what.empty(); }
};

// The size of a table that reads well: its data lines, and its columns
// after the row names.
struct TableShape {
  long rows = 0;
  long columns = 0;
};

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
DataProblem data_table_problem(const std::string& text, bool clustered,
                               TableShape* shape = nullptr);

// The same for a file, including one that cannot be read, or whose name R
// cannot use: in a UTF-8 locale R rejects a name that is not valid UTF-8.
DataProblem data_file_problem(const std::string& path, bool clustered,
                              TableShape* shape = nullptr);

// One line of a table split into its fields as R's scan does with sep = "":
// quoted fields end at their closing quote (a backslash escapes inside), a
// quote inside an unquoted field is an ordinary character, and # outside
// quotes ends the line. False when a quote is still open at the line's end.
bool split_fields(const std::string& line, std::vector<std::string>& fields);

// The number R makes of a cell it reads as numeric (NaN for a missing
// value, 1 and 0 for logicals); false for a cell R reads as text.
bool numeric_for_r(const std::string& cell, double* value);

// Whether the bytes are well-formed UTF-8 (no overlong forms or surrogates).
bool valid_utf8(const std::string& text);
