// R's own judgement of a heat map, apart from the program: temp.R's very
// reading lines and plot call, on the display picture's device, asked
// where the cells lie and what it drew.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "r/r_script.h"

namespace gui {

// R code that draws the table at `infile` as temp.R does for `choice` and
// prints, in the form of the program's report of a map, the cells' panel
// (from within the plot call), R's order of rows and columns and its
// trees. It needs gplots installed; it loads it itself.
std::string r_judge(const std::string& infile, const HeatmapChoice& choice);

// What R's own call drew, read from r_judge's output: the cells' panel in
// the picture's pixels, R's rowInd and colInd (from 1), and each tree's
// merge (-j: the data file's row or column j, from 1; k: merge k) and
// heights.
struct RDrawn {
  double left = 0, right = 0, top = 0, bottom = 0;
  std::vector<int> row_ind, col_ind;
  std::vector<std::array<int, 2>> row_merge, col_merge;
  std::vector<double> row_height, col_height;
};
RDrawn read_r_judge(const std::string& output);

// A join of a tree where R draws it, worked out from R's panel and tree
// alone: its middle in the picture's pixels (the rows' tree runs from the
// picture's left edge, at 1.04 times the largest height, to the panel's,
// at -0.04 of it; the columns' from the top edge down), the leaves under
// it (the data file's rows or columns, from 0) in the order drawn (top
// down, or left to right), and its parent join (-1 for the root).
struct RJoin {
  double x = 0, y = 0;
  std::vector<int> leaves;
  int parent = -1;
};
std::vector<RJoin> r_joins(const RDrawn& r, bool rows);

}  // namespace gui
