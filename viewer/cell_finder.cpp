// Which cell of a heat map a point of its picture falls on, and which row
// a name finds.
#include "viewer/cell_finder.h"

#include <cmath>

namespace {

// Letters compared as English writes them, whatever the locale.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The length test comes first so that name[i] stays in range below. An empty text begins every
// name, which is why find_row turns it away beforehand.
bool begins_with(const std::string& name, const std::string& text) {
  if (text.size() > name.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (folded(name[i]) != folded(text[i])) return false;
  return true;
}

}  // namespace

// The left and top edges belong to the panel, the right and bottom ones do not. The outputs are
// written only when the result is true.
bool cell_at(const CellMap& map, double x, double y, int* place_down, int* place_across) {
  if (map.rows.empty() || map.columns.empty() || x < map.left || x >= map.right || y < map.top ||
      y >= map.bottom)
    return false;
  // With 4 columns between 100 and 500, x = 250 gives 0.375 * 4 = 1.5, so place 1.
  const int across = static_cast<int>(std::floor((x - map.left) / (map.right - map.left) *
                                                 static_cast<double>(map.columns.size())));
  const int down = static_cast<int>(
      std::floor((y - map.top) / (map.bottom - map.top) * static_cast<double>(map.rows.size())));
  // Guards the index should rounding carry a point just inside the far edge up to the count.
  if (across < 0 || down < 0 || across >= static_cast<int>(map.columns.size()) ||
      down >= static_cast<int>(map.rows.size()))
    return false;
  *place_down = down;
  *place_across = across;
  return true;
}

int find_row(const CellMap& map, const std::string& text) {
  if (text.empty() || !map.row_name) return -1;
  int first = -1;
  for (size_t place = 0; place < map.rows.size(); ++place) {
    const std::string name = map.row_name(map.rows[place]);
    // Equal length and a shared beginning make a whole match, which wins even over an earlier
    // partial one: "abc" finds ABC at place 1 before abcd at place 0.
    if (name.size() == text.size() && begins_with(name, text)) return static_cast<int>(place);
    if (first < 0 && begins_with(name, text)) first = static_cast<int>(place);
  }
  return first;
}

// Zero for a map without rows, which avoids the division.
double row_height(const CellMap& map) {
  return map.rows.empty() ? 0 : (map.bottom - map.top) / static_cast<double>(map.rows.size());
}

// The place one past the last gives the panel's bottom edge.
double row_top(const CellMap& map, int place) { return map.top + place * row_height(map); }
