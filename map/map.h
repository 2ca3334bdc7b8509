// What a heat map's picture holds, as R drew it: where its cells lie, in
// which order, the trees of a clustered one, and what a point falls on.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TableCells;

// One of R's plot regions: its user coordinates (par("usr")) and where
// they fall in the picture's pixels, x from the left, y from the top.
struct Panel {
  double ux0 = 0, ux1 = 1, uy0 = 0, uy1 = 1;  // the user coordinates at the edges
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;      // the pixels of ux0, ux1, uy0, uy1
  double x(double ux) const { return x0 + (ux - ux0) / (ux1 - ux0) * (x1 - x0); }
  double y(double uy) const { return y0 + (uy - uy0) / (uy1 - uy0) * (y1 - y0); }
};

// A tree as R's hclust holds it: join k (from 0) links two members, each a
// leaf (-i: the table's row or column i, from 1) or an earlier join (j,
// from 1), at height[k]; R merges them in this order.
struct Tree {
  std::vector<std::array<int, 2>> merge;
  std::vector<double> height;
};

// The leaves of `tree` in the order R draws them: each join's first
// member before its second.
std::vector<int> leaf_order(const Tree& tree);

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

struct Map {
  // The image panel in the picture's pixels.
  double left = 0, right = 0, top = 0, bottom = 0;
  std::vector<int> rows;     // the table's row (from 0) at each place from the top
  std::vector<int> columns;  // the table's column (from 0) at each place from the left
  // A clustered heat map's trees as drawn, each in its own panel: the
  // rows' on the left (heights across), the columns' on top (heights up).
  std::optional<Tree> row_tree, column_tree;
  Panel row_tree_panel, column_tree_panel;
  // Their joins as drawn (see drawn_joins).
  std::vector<Join> row_joins, column_joins;
  // The table drawn, its data file, and whether it was clustered (else each
  // row was scaled, as a Simple Heatmap colours it).
  std::shared_ptr<const TableCells> cells;
  std::string data_path;
  bool clustered = false;
  // The colours R gave the cells (see map/colours.h): its palette, low to
  // high, and either the breaks between them (heatmap.2's, one more) or
  // the range of the scaled values image spreads them over (heatmap's,
  // two); empty when R did not tell them.
  std::vector<std::array<unsigned char, 3>> palette;
  std::vector<double> breaks, value_range;
};

// The places (from the top, from the left) of the cell under the picture
// point (x, y); false outside the panel.
bool cell_at(const Map& map, double x, double y, int* place_down, int* place_across);

// The rows and columns whose names `text` finds (blanks around it aside):
// the genes whose name is it, case aside, then those whose name begins
// with it, each in the order drawn; then the samples so.
struct Found {
  Side side;
  int place;   // from the top, or from the left
  bool whole;  // the name is the text itself
};
std::vector<Found> find_names(const Map& map, const std::string& text);

// What a find says of what it found, the one at `at` shown now: nothing
// for one name found; "3 names begin with "tp5": 1 of 3 (Return or F3 for
// the next)", or "2 genes are named "TP53": ..." for names alike; "No gene
// or sample has a name that begins with ..." for none.
std::string find_words(const std::string& text, const std::vector<Found>& found, size_t at);

// The names of a list pasted into the find field: one a line, or split
// by tabs, commas or semicolons, blanks around each left out (or split by
// blanks, when it has none of those); each once. Fewer than two names is
// no list.
std::vector<std::string> listed_names(const std::string& text);

// The genes (and samples) whose names the list gives whole, case aside,
// in the order drawn; the names listed that none has, in the list's order.
std::vector<Found> find_listed(const Map& map, const std::vector<std::string>& names,
                               std::vector<std::string>* missing);

// "12 of 14 names listed are found (15 rows or columns); not found: \"FOO\"
// and 1 more (Ctrl+Enter shows them close up)".
std::string listed_words(size_t listed, const std::vector<Found>& found,
                         const std::vector<std::string>& missing);

// The name of what was found.
std::string found_name(const Map& map, const Found& f);

// A row's top and height in the picture's natural pixels, by its place.
double row_top(const Map& map, int place);
double row_height(const Map& map);

// The name of the row at a place from the top, and of the column at a
// place from the left.
std::string row_name(const Map& map, int place);
std::string column_name(const Map& map, int place);

// A column's left and width in the picture's natural pixels, by its place.
double column_left(const Map& map, int place);
double column_width(const Map& map);

// The name of the table's row (or column) `index`, from 0, as a list of
// names copies it: whole, unless it holds what ends a line or a field, then
// as the file writes it.
std::string listed_name(const Map& map, Side side, int index);

// A name as the box and the lines of the viewer show it: a tab or a line
// break inside it as a visible mark.
std::string shown_name(const std::string& name);

// The text that names the cell at these places: gene, sample and value as
// the file writes them ("NA" for a missing one), and for a Simple Heatmap
// the scaled value its colour shows, or why it has none. Within `width`
// (when given, as `measure` measures text), the names are shortened in
// their middle, the longer first, their starts always kept.
std::string cell_label(const Map& map, int place_down, int place_across, int width = 0,
                       const std::function<int(const std::string&)>& measure = nullptr);
