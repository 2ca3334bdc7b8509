// Tables made from a data table and written beside it, the ways out of
// what it cannot be drawn as: its most variable rows (for a table too big
// to cluster), its rows that vary (for a Simple Heatmap that would leave
// many blank), and its header with the row-name column named.
#pragma once

#include <functional>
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

// A table made from another.
struct DerivedTable {
  std::string text;  // the table to write
  long kept = 0;     // data rows in it
  long from = 0;     // data rows of the table it was made from
  // Where a file of the user's that stood at its name was kept, if one did.
  std::string kept_as;
};

// The table's header line and its data lines whose numbers have spread
// (see row_spread): those a Simple Heatmap, scaling each row, colours.
DerivedTable varying_rows_table(const std::string& table, const std::string& source);

// The table with a name for its row-name column, `gene`, at its header's
// start: a header that begins with a tab (as R's write.table(quote =
// FALSE, col.names = NA) writes it) or names only the samples.
DerivedTable named_header_table(const std::string& table, const std::string& source);

// The header line and the `n` most variable data lines of `table` (across
// its sample columns), in the table's order and each byte for byte, after a
// first comment line that names `source` and marks the table as this
// program's. Comment and blank lines are left out.
DerivedTable top_rows_table(const std::string& table, size_t n, const std::string& source);

// Writes the table of the `n` most variable rows of `table`, the text of
// the data file at `data_path`, beside that file (see beside::top_rows),
// replacing only a table of the program's own there that nobody changed:
// another file of that name is kept under a name of its own (see
// platform::write_own_file).
DataProblem write_top_rows(const std::string& data_path, const std::string& table, size_t n,
                           DerivedTable* top);

// The same for the other tables: written at `path` as `make` makes them
// of `table`, the text of the data file at `data_path`.
DataProblem write_derived(
    const std::string& data_path, const std::string& path, const std::string& table,
    const std::function<DerivedTable(const std::string& table, const std::string& source)>& make,
    DerivedTable* made);
