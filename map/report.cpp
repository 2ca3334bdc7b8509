// R's report of a heat map it drew, read into the picture's map.
#include "map/report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

namespace {

// The report's lines by their first word: "map", "device", "panel" (one
// for each of R's plot regions, in the order drawn), "rows", "columns",
// "rowmerge", "rowheight", "colmerge", "colheight", "colours", "breaks" or
// "zlim", and "end".
using Lines = std::multimap<std::string, std::vector<double>>;

Lines lines_of(const std::string& report) {
  Lines lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string what;
    if (!(words >> what)) continue;
    std::vector<double> numbers;
    for (std::string word; words >> word;) {
      char* end = nullptr;
      const double v = std::strtod(word.c_str(), &end);
      numbers.push_back(end != nullptr && *end == '\0' && std::isfinite(v) ? v : NAN);
    }
    lines.emplace(what, std::move(numbers));
  }
  return lines;
}

const std::vector<double>* only(const Lines& lines, const char* what) {
  if (lines.count(what) != 1) return nullptr;
  return &lines.find(what)->second;
}

// R's indices (from 1) as places from 0, when they hold each of 1..n once.
bool permutation(const std::vector<double>& ind, long n, std::vector<int>* places) {
  if (static_cast<long>(ind.size()) != n) return false;
  std::vector<bool> seen(static_cast<size_t>(n), false);
  places->clear();
  for (double v : ind) {
    if (!(v >= 1 && v <= static_cast<double>(n)) || v != std::floor(v)) return false;
    const size_t i = static_cast<size_t>(v) - 1;
    if (seen[i]) return false;
    seen[i] = true;
    places->push_back(static_cast<int>(i));
  }
  return true;
}

bool near(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b)); }

// The panels' numbers: the pixels of the user edges, then the edges.
std::vector<Panel> panels_of(const Lines& lines) {
  std::vector<Panel> panels;
  const auto [from, to] = lines.equal_range("panel");
  for (auto l = from; l != to; ++l) {
    const std::vector<double>& v = l->second;
    if (v.size() != 8 || std::any_of(v.begin(), v.end(), [](double d) { return std::isnan(d); }))
      continue;
    panels.push_back({v[4], v[5], v[6], v[7], v[0], v[1], v[2], v[3]});
  }
  return panels;
}

// The tree a "merge" and "height" line tell, of `n` leaves drawn in the
// order `drawn` (R's, from 1); none when they are not whole or not that.
std::optional<Tree> tree_of(const Lines& lines, const char* merge, const char* height, long n,
                            const std::vector<double>& drawn) {
  const std::vector<double>* m = only(lines, merge);
  const std::vector<double>* h = only(lines, height);
  if (m == nullptr || h == nullptr || n < 2) return std::nullopt;
  const size_t joins = static_cast<size_t>(n) - 1;
  if (m->size() != 2 * joins || h->size() != joins) return std::nullopt;
  Tree tree;
  std::vector<bool> used_leaf(static_cast<size_t>(n), false), used_join(joins, false);
  for (size_t k = 0; k < joins; ++k) {
    std::array<int, 2> join;
    for (size_t side = 0; side < 2; ++side) {
      const double v = (*m)[2 * k + side];
      if (v != std::floor(v) || v == 0) return std::nullopt;
      if (v < 0) {
        if (-v > static_cast<double>(n) || used_leaf[static_cast<size_t>(-v) - 1])
          return std::nullopt;
        used_leaf[static_cast<size_t>(-v) - 1] = true;
      } else {
        // An earlier join, each taken once.
        if (v > static_cast<double>(k) || used_join[static_cast<size_t>(v) - 1])
          return std::nullopt;
        used_join[static_cast<size_t>(v) - 1] = true;
      }
      join[side] = static_cast<int>(v);
    }
    if (!((*h)[k] >= 0)) return std::nullopt;
    tree.merge.push_back(join);
    tree.height.push_back((*h)[k]);
  }
  const std::vector<int> leaves = leaf_order(tree);
  if (!std::equal(leaves.begin(), leaves.end(), drawn.begin(), drawn.end(),
                  [](int leaf, double d) { return leaf == d; }))
    return std::nullopt;
  return tree;
}

// The palette and its breaks (or range), when they are whole: a palette
// of red, green and blue from 0 to 255, and as many breaks as colours and
// one, rising, or a range low to high. Else the map has no colours.
void read_colours(const Lines& lines, Map* map) {
  const std::vector<double>* rgb = only(lines, "colours");
  const std::vector<double>* breaks = only(lines, "breaks");
  const std::vector<double>* range = only(lines, "zlim");
  if (rgb == nullptr || rgb->empty() || rgb->size() % 3 != 0 || rgb->size() > 3 * 65536) return;
  if (std::any_of(rgb->begin(), rgb->end(),
                  [](double v) { return !(v >= 0 && v <= 255) || v != std::floor(v); }))
    return;
  const size_t n = rgb->size() / 3;
  const auto finite = [](const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
  };
  if (breaks != nullptr) {
    if (breaks->size() != n + 1 || !finite(*breaks) ||
        !std::is_sorted(breaks->begin(), breaks->end()))
      return;
    map->breaks = *breaks;
  } else if (range != nullptr && range->size() == 2 && finite(*range) &&
             (*range)[0] <= (*range)[1]) {
    map->value_range = *range;
  } else {
    return;
  }
  for (size_t i = 0; i < n; ++i)
    map->palette.push_back({static_cast<unsigned char>((*rgb)[3 * i]),
                            static_cast<unsigned char>((*rgb)[3 * i + 1]),
                            static_cast<unsigned char>((*rgb)[3 * i + 2])});
}

}  // namespace

long long report_limit(long rows, long columns) {
  // Each place is a few digits and each join a height of some 25.
  return 64 * 1024 + 64LL * (std::max(rows, 0L) + std::max(columns, 0L));
}

DataProblem read_map_report(const std::string& report, long rows, long columns, Map* map) {
  const Lines lines = lines_of(report);
  const DataProblem cut{"is cut short", ""};
  const std::vector<double>* device = only(lines, "device");
  const std::vector<double>* row_ind = only(lines, "rows");
  const std::vector<double>* col_ind = only(lines, "columns");
  if (only(lines, "end") == nullptr || device == nullptr || device->size() != 2 ||
      row_ind == nullptr || col_ind == nullptr)
    return cut;
  const double w = (*device)[0], h = (*device)[1];
  if (!(w >= 1 && h >= 1 && w <= 1e6 && h <= 1e6))
    return {"tells a picture of an impossible size", ""};
  std::vector<int> from_bottom;
  if (!permutation(*row_ind, rows, &from_bottom) || !permutation(*col_ind, columns, &map->columns))
    return {"tells an order that does not hold each row and column of the table once", ""};
  // R draws rowInd from the bottom up.
  map->rows.assign(from_bottom.rbegin(), from_bottom.rend());

  // The image panel: the first whose user coordinates are the cells'.
  const std::vector<Panel> panels = panels_of(lines);
  const double cols = static_cast<double>(columns), rws = static_cast<double>(rows);
  const auto image = std::find_if(panels.begin(), panels.end(), [&](const Panel& p) {
    return near(p.ux0, 0.5) && near(p.ux1, cols + 0.5) && near(p.uy0, 0.5) &&
           near(p.uy1, rws + 0.5);
  });
  if (image == panels.end()) return {"tells no panel of the cells", ""};
  map->left = image->x0, map->right = image->x1, map->top = image->y1, map->bottom = image->y0;
  const auto inside = [](double v, double side) { return v >= -1 && v <= side + 1; };
  if (!(map->right - map->left >= 1 && map->bottom - map->top >= 1) || !inside(map->left, w) ||
      !inside(map->right, w) || !inside(map->top, h) || !inside(map->bottom, h))
    return {"tells a panel of the cells outside the picture, or smaller than a pixel", ""};

  // The trees, each with its panel: the rows' shares the cells' rows and
  // runs its heights from the right, the columns' shares their columns.
  map->row_tree = tree_of(lines, "rowmerge", "rowheight", rows, *row_ind);
  map->column_tree = tree_of(lines, "colmerge", "colheight", columns, *col_ind);
  const auto after = [&](auto fits) { return std::find_if(image + 1, panels.end(), fits); };
  const auto row_panel = after(
      [&](const Panel& p) { return near(p.uy0, 0.5) && near(p.uy1, rws + 0.5) && p.ux0 > p.ux1; });
  const auto column_panel = after([&](const Panel& p) {
    return near(p.ux0, 0.5) && near(p.ux1, cols + 0.5) && p.uy0 < p.uy1 && !near(p.uy0, 0.5);
  });
  const auto drawn_in = [&](const Panel& p) {
    return inside(p.x0, w) && inside(p.x1, w) && inside(p.y0, h) && inside(p.y1, h) &&
           p.ux0 != p.ux1 && p.uy0 != p.uy1;
  };
  if (row_panel == panels.end() || !drawn_in(*row_panel))
    map->row_tree.reset();
  else
    map->row_tree_panel = *row_panel;
  if (column_panel == panels.end() || !drawn_in(*column_panel))
    map->column_tree.reset();
  else
    map->column_tree_panel = *column_panel;
  read_colours(lines, map);
  return {};
}
