// The ways out of a table too big to cluster: a button that draws it
// without clustering, and one that draws its N most variable rows.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "table/table.h"

// The numbers of rows offered, smallest first: those of 500, 1,000, 2,000
// and 5,000 below the table's that this machine clusters in about a minute
// and its free memory (when known, not 0) holds. The offer starts at 2,000,
// or at the largest below it.
std::vector<long> offered_row_counts(const TableShape& shape, long long available);

// What a way out does when pressed: draws the table of the `top_rows` most
// variable rows, or (0) the table itself without clustering.
using WayOut = std::function<void(size_t top_rows)>;

// Adds the ways out at (x, y) to the group being built and returns the
// height used: "Cluster the N most variable rows" with a choice of N when
// the rows are too many (and there is a count to offer, see
// offered_row_counts with `available`), and "Draw it without clustering".
// Pressing one closes the window it lies in and calls `take`.
int add_ways_out(int x, int y, const TableShape& shape, bool rows_too_many, long long available,
                 const WayOut& take);
