// A table of a table's most variable rows, chosen as R's var ranks them
// and written beside the data file: the way out for a table too big to cluster.
#pragma once

#include <string>
#include <vector>

#include "table/table.h"

// The sample variance of a row's numbers, NaN left out (R's var with
// na.rm = TRUE): exactly 0 for equal numbers, NaN when fewer than two
// numbers remain.
double row_variance(const std::vector<double>& values);

// The places of the `n` greatest variances, in their own order; a NaN or a
// variance of 0 never counts, and of equal variances the earlier goes first.
std::vector<size_t> most_variable(const std::vector<double>& variances, size_t n);

struct TopRows {
  std::string text;  // the table to write
  long kept = 0;     // data rows in it
  long from = 0;     // data rows of the table it was chosen from
};

// The header line and the `n` most variable data lines of `table` (across
// its sample columns), in the table's order and each byte for byte, after a
// first comment line that names `source` and marks the table as this
// program's. Comment and blank lines are left out.
TopRows top_rows_table(const std::string& table, size_t n, const std::string& source);

// "/d/expr.txt" and 2000 give "/d/expr.txt.top2000.txt".
std::string top_rows_path(const std::string& data_path, size_t n);

// Writes the table of the `n` most variable rows of `table`, the text of
// the data file at `data_path`, beside that file (see top_rows_path). A
// file of that name that this program did not write is left as it is, and
// refused.
DataProblem write_top_rows(const std::string& data_path, const std::string& table, size_t n,
                           TopRows* top);
