// The trees of a clustered heat map as drawn: where each join lies in the
// picture, which rows or columns its branch holds, and the join a point
// of the picture falls on.
#pragma once

#include <vector>

#include "map/map.h"

enum class Side { rows, columns };

// A join of a drawn tree, the line that links a branch's two halves: for
// the rows' tree upright at its height across, from (x, y0) to (x, y1);
// for the columns' tree level at its height up, from (x0, y) to (x1, y);
// in the picture's pixels.
struct Join {
  double x0, y0, x1, y1;
  double height;
  int parent;       // the join whose branch holds this one; -1 for the root
  int first, last;  // its leaves' places, from the top or the left, first to last
};

// The joins of the map's tree of `side`, in R's order of merging; none for
// a map without that tree. A join lies at its height and at the middle of
// its two halves, as R draws it.
std::vector<Join> drawn_joins(const Map& map, Side side);

// The join whose line passes nearest the picture point (x, y), within
// `reach` pixels; -1 for none.
int join_near(const std::vector<Join>& joins, double x, double y, double reach);
