// What a heat map's picture holds, as R drew it, and what a point of the
// picture falls on.
#include "map/map.h"

#include <cmath>
#include <cstdio>

#include "table/cells.h"

namespace {

// Letters compared as English writes them, whatever the locale.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool begins_with(const std::string& name, const std::string& text) {
  if (text.size() > name.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (folded(name[i]) != folded(text[i])) return false;
  return true;
}

}  // namespace

std::vector<int> leaf_order(const Tree& tree) {
  std::vector<int> leaves;
  if (tree.merge.empty()) return leaves;
  // Depth first from the last join, without recursion: a tree of 60,000
  // leaves may be as deep.
  std::vector<int> members = {static_cast<int>(tree.merge.size())};
  while (!members.empty()) {
    const int m = members.back();
    members.pop_back();
    if (m < 0) {
      leaves.push_back(-m);
      continue;
    }
    const std::array<int, 2>& join = tree.merge[static_cast<size_t>(m) - 1];
    members.push_back(join[1]);
    members.push_back(join[0]);
  }
  return leaves;
}

bool cell_at(const Map& map, double x, double y, int* place_down, int* place_across) {
  if (map.rows.empty() || map.columns.empty() || x < map.left || x >= map.right || y < map.top ||
      y >= map.bottom)
    return false;
  const int across = static_cast<int>(std::floor((x - map.left) / (map.right - map.left) *
                                                 static_cast<double>(map.columns.size())));
  const int down = static_cast<int>(
      std::floor((y - map.top) / (map.bottom - map.top) * static_cast<double>(map.rows.size())));
  if (across < 0 || down < 0 || across >= static_cast<int>(map.columns.size()) ||
      down >= static_cast<int>(map.rows.size()))
    return false;
  *place_down = down;
  *place_across = across;
  return true;
}

std::string row_name(const Map& map, int place) {
  return map.cells->row_name(static_cast<size_t>(map.rows[static_cast<size_t>(place)]));
}

int find_row(const Map& map, const std::string& text) {
  if (text.empty() || map.cells == nullptr) return -1;
  int first = -1;
  for (size_t place = 0; place < map.rows.size(); ++place) {
    const std::string name = row_name(map, static_cast<int>(place));
    if (name.size() == text.size() && begins_with(name, text)) return static_cast<int>(place);
    if (first < 0 && begins_with(name, text)) first = static_cast<int>(place);
  }
  return first;
}

double row_height(const Map& map) {
  return map.rows.empty() ? 0 : (map.bottom - map.top) / static_cast<double>(map.rows.size());
}

double row_top(const Map& map, int place) { return map.top + place * row_height(map); }

std::string cell_label(const Map& map, int place_down, int place_across) {
  const TableCells& cells = *map.cells;
  const size_t r = static_cast<size_t>(map.rows[static_cast<size_t>(place_down)]);
  const size_t c = static_cast<size_t>(map.columns[static_cast<size_t>(place_across)]);
  const char* const dot = " \xc2\xb7 ";
  std::string label = cells.row_name(r) + dot + cells.column_name(c) + dot + cells.cell(r, c);
  if (!map.clustered) {
    // The colour a Simple Heatmap shows: the row scaled.
    const double scaled = cells.scaled(r, c);
    char text[48];
    if (std::isfinite(scaled)) std::snprintf(text, sizeof text, " (scaled %.2f)", scaled);
    label += std::isfinite(scaled) ? text : " (not scaled: the row has no spread)";
  }
  return label;
}
