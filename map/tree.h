// The trees of a clustered heat map as drawn: where each join lies in the
// picture, which rows or columns its branch holds, and the join a point
// of the picture falls on.
#pragma once

#include <vector>

#include "map/map.h"

// The joins of the map's tree of `side`, in R's order of merging; none for
// a map without that tree. A join lies at its height and at the middle of
// its two halves, as R draws it.
std::vector<Join> drawn_joins(const Map& map, Side side);

// The join whose line passes nearest the picture point (x, y), within
// `reach` pixels; -1 for none.
int join_near(const std::vector<Join>& joins, double x, double y, double reach);
