// The ways out of a table too big to cluster: a button that draws it
// without clustering, and one that draws its N most variable rows.
#pragma once

#include <string>
#include <vector>

#include "table/table.h"

class Fl_Window;

// The numbers of rows offered, smallest first: those of 500, 1,000, 2,000
// and 5,000 below the table's that this machine clusters in about a minute
// and its free memory (when known, not 0) holds. The offer starts at 2,000,
// or at the largest below it.
std::vector<long> offered_row_counts(const TableShape& shape, long long available);

// Adds "Cluster the N most variable rows" with a choice of N at (x, y) to
// the group being built, when there is a count to offer; returns the height
// used. Pressing it closes the window it lies in, stops a run under way,
// and draws the table of the N most variable rows.
int add_top_rows_offer(int x, int y, const std::string& data_path, const TableShape& shape,
                       Fl_Window* from);

// Adds the ways out at (x, y) to the group being built and returns the
// height used: the offer of the most variable rows when the rows are too
// many (and there is a count to offer), and "Draw it without clustering",
// which closes the window it lies in, stops a run under way and draws the
// table as a Simple Heatmap, leaving the main window's choice as it is.
int add_ways_out(int x, int y, const std::string& data_path, const TableShape& shape,
                 bool rows_too_many, Fl_Window* from);
