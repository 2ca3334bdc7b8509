// What R's drawing of a heat map asks of a table's numbers, computed as R
// computes it: rows that a Simple Heatmap can scale, a colour key whose
// breaks differ, distances for clustering that stay finite.
#pragma once

#include <vector>

// A row (NaN for a missing value) as a Simple Heatmap scales it: less its
// mean, over its standard deviation, in R's arithmetic.
std::vector<double> scaled_row(const std::vector<double>& values);

// How that scaling comes out: a row without numbers is drawn as missing;
// one number, numbers all alike or too close to part leave it blank, and
// numbers so large that their squares overflow leave it flat.
enum class RowSpread { spread, no_numbers, single_number, alike, too_close, too_large };
RowSpread row_spread(const std::vector<double>& values);

// Whether the colour key of a clustered heat map (256 colours from the
// lowest to the highest value, or around 0 when one is negative) has
// breaks that differ; R stops when two of them fall on one number.
bool key_breaks_differ(double lowest, double highest);

// Whether clustering's distances may overflow: the squares of the ranges
// of the columns summed (between rows), or of the rows (between columns),
// each range highest less lowest. R scales up the distance of two rows
// that share only some cells, by up to `scale_up` (the width, when cells
// are missing; else 1).
bool distances_overflow(const std::vector<double>& ranges, double scale_up);
