// Which cell of a heat map a point of its picture falls on, and which row
// a name finds: what the viewer knows of a heat map made by Create.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct CellMap {
  // The image panel in the picture's natural pixels: x from left to right,
  // y from top to bottom.
  double left = 0, right = 0, top = 0, bottom = 0;
  std::vector<int> rows;     // the table's row at each place from the top
  std::vector<int> columns;  // the table's column at each place from the left
  // The text that names a cell (gene, sample, value), and a row's name.
  std::function<std::string(int row, int column)> label;
  std::function<std::string(int row)> row_name;
};

// Where a viewer finds its heat map's cells: empty until R has told them
// (and for a picture of the gallery, which carries no table).
struct MapSlot {
  std::optional<CellMap> map;
};

// The places (from the top, from the left) of the cell under the picture
// point (x, y); false outside the panel.
bool cell_at(const CellMap& map, double x, double y, int* place_down, int* place_across);

// The place from the top of the row `text` names: the first whose name is
// it, case aside, or else the first whose name begins with it; -1 for none.
int find_row(const CellMap& map, const std::string& text);

// A row's top and bottom in the picture's natural pixels, by its place.
double row_top(const CellMap& map, int place);
double row_height(const CellMap& map);
