// The trees of a clustered heat map as drawn: each join's place, its
// branch, and the join a point falls on.
#include "map/tree.h"

#include <algorithm>
#include <cmath>

std::vector<Join> drawn_joins(const Map& map, Side side) {
  const std::optional<Tree>& tree = side == Side::rows ? map.row_tree : map.column_tree;
  if (!tree) return {};
  const Panel& panel = side == Side::rows ? map.row_tree_panel : map.column_tree_panel;
  const size_t leaves = tree->merge.size() + 1;
  // Each leaf's position as R draws it: 1 to n in the order drawn (for the
  // rows from the bottom), the same as the cells' rows and columns.
  std::vector<double> position(leaves + 1, 0);
  const std::vector<int> order = leaf_order(*tree);
  for (size_t p = 0; p < order.size(); ++p) position[static_cast<size_t>(order[p])] = p + 1.0;
  std::vector<Join> joins(tree->merge.size());
  std::vector<double> middle(joins.size());
  std::vector<double> low(joins.size()), high(joins.size());  // its leaves' positions
  const auto at = [&](int member) {
    return member < 0 ? position[static_cast<size_t>(-member)] : middle[member - 1];
  };
  const auto lowest = [&](int member) {
    return member < 0 ? position[static_cast<size_t>(-member)] : low[member - 1];
  };
  const auto highest = [&](int member) {
    return member < 0 ? position[static_cast<size_t>(-member)] : high[member - 1];
  };
  for (size_t k = 0; k < joins.size(); ++k) {
    const auto [a, b] = tree->merge[k];
    const double h = tree->height[k];
    middle[k] = (at(a) + at(b)) / 2;
    low[k] = std::min(lowest(a), lowest(b));
    high[k] = std::max(highest(a), highest(b));
    Join& j = joins[k];
    j.height = h;
    j.parent = -1;
    for (const int m : {a, b})
      if (m > 0) joins[static_cast<size_t>(m) - 1].parent = static_cast<int>(k);
    if (side == Side::rows) {
      j.x0 = j.x1 = panel.x(h);
      j.y0 = panel.y(at(a)), j.y1 = panel.y(at(b));
      // Places from the top: the highest position is the top row.
      j.first = static_cast<int>(leaves - high[k]), j.last = static_cast<int>(leaves - low[k]);
    } else {
      j.y0 = j.y1 = panel.y(h);
      j.x0 = panel.x(at(a)), j.x1 = panel.x(at(b));
      j.first = static_cast<int>(low[k]) - 1, j.last = static_cast<int>(high[k]) - 1;
    }
  }
  return joins;
}

int join_near(const std::vector<Join>& joins, double x, double y, double reach) {
  int nearest = -1;
  double best = reach;
  for (size_t k = 0; k < joins.size(); ++k) {
    const Join& j = joins[k];
    // The distance to the segment, which is upright or level.
    const double cx = std::clamp(x, std::min(j.x0, j.x1), std::max(j.x0, j.x1));
    const double cy = std::clamp(y, std::min(j.y0, j.y1), std::max(j.y0, j.y1));
    const double d = std::hypot(x - cx, y - cy);
    if (d <= best) best = d, nearest = static_cast<int>(k);
  }
  return nearest;
}
