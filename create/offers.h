// The ways out of a refusal or of a long run, as buttons: the table drawn
// without clustering, its N most variable rows, its row-name column named.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "create/plan.h"
#include "table/table.h"

// The numbers of rows offered, smallest first: those of 500, 1,000, 2,000
// and 5,000 below the table's that this machine clusters in about a minute
// and its free memory (when known, not 0) holds. The offer starts at 2,000,
// or at the largest below it.
std::vector<long> offered_row_counts(const TableShape& shape, long long available);

// What a way out does when pressed: draws what it makes.
using Take = std::function<void(const WayOut& way)>;

// Adds the buttons of `ways` at (x, y) to the group being built and returns
// the height used: "Cluster the N most variable rows" with a choice of N
// (when there is a count to offer, see offered_row_counts with
// `available`), "Draw it without clustering", and "Name the row-name
// column and draw it". Pressing one closes the window it lies in and calls
// `take`. (The rows that vary are offered beside the picture.)
int add_ways_out(int x, int y, const WaysOut& ways, const TableShape& shape, long long available,
                 const Take& take);
