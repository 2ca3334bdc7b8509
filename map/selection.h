// What a viewer's user picks of a heat map: a branch of a tree, which
// holds rows or columns, or a block of cells; and what is said, copied
// and saved of it.
#pragma once

#include <string>

#include "map/map.h"

struct Selection {
  enum class Kind { none, rows, columns, block };
  Kind kind = Kind::none;
  Side side = Side::rows;  // a branch's tree
  int join = -1;           // a branch's join in its tree
  // The places picked, first to last: from the top, and from the left.
  int down0 = 0, down1 = -1;
  int across0 = 0, across1 = -1;
};

// The branch of the map's tree of `side` at `join`: its rows with every
// column, or its columns with every row.
Selection branch_selection(const Map& map, Side side, int join);
// The block of cells between two corners, given by their places.
Selection block_selection(int down_a, int across_a, int down_b, int across_b);
// The branch of the places first..last of the tree of `side` (a branch's
// leaves, or one leaf, whose join is then -1).
Selection places_selection(const Map& map, Side side, int first, int last);
// The branch that holds a branch (or a leaf); the larger of its two
// halves (the first, when they are as large); the other half of the branch
// that holds it. Each the same for what has none, or anything else.
Selection parent_selection(const Map& map, const Selection& s);
Selection child_selection(const Map& map, const Selection& s);
Selection sibling_selection(const Map& map, const Selection& s);

// The line that says what is picked: "12 genes: TP53 ... MYC", "3 samples:
// s1 ... s3", "40 genes by 5 samples: TP53 ... MYC, s1 ... s5".
std::string selection_words(const Map& map, const Selection& s);

// What Ctrl+C copies: a branch of rows as its genes and one of columns as
// its samples, one a line in the order drawn (a name that holds a tab or
// a line break as the file writes it, quoted); a block as a tab-separated
// table whose first line is the row-name column's name and the block's
// samples, then its rows, every field as the data file writes it.
std::string copied_text(const Map& map, const Selection& s);

// What Ctrl+S saves: such a table of the block, or of a branch's rows
// with every column, or of its columns with every row.
std::string saved_table(const Map& map, const Selection& s);

// The name it is saved under by default, beside the data file: the data
// file's name and the first and last names picked, "expr.txt.TP53-MYC.txt",
// in letters any folder takes.
std::string saved_name(const Map& map, const Selection& s);

// The box over a tree's join: "12 genes, height 4.53" or "3 samples, ...".
std::string branch_words(const Map& map, Side side, int join);
