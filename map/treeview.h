// The clustering of a heat map as Cluster 3.0 writes it, so that Java
// TreeView opens it: the table in the order drawn (.cdt), and the trees
// of its rows (.gtr) and columns (.atr), joins in R's order of merging.
#pragma once

#include <string>
#include <vector>

#include "map/map.h"

// The .cdt: a header of GID, the row-name column's name, NAME, GWEIGHT and
// the samples in the order drawn; a row AID with ARRY<j>X for each column
// and a row EWEIGHT; then a row a gene from the top, GENE<i>X, its name
// twice, its weight 1 and its values as the file writes them (an empty
// cell for a missing one). i and j are the row's and column's places in
// the data file, from 0. A tab or line break inside a name, which the
// format cannot hold, is written as a blank.
std::string cdt_text(const Map& map);
// The same a line at a time: its three lines of head, and the line of the
// data file's row `row` from that row's fields (see TableCells::fields).
std::string cdt_head(const Map& map);
std::string cdt_line(const Map& map, int row, const std::vector<std::string>& fields);

// A .gtr (rows, `leaf` "GENE") or .atr (columns, "ARRY"): a line a join,
// NODE<k>X (from 1), its two members (a leaf or an earlier node) and the
// similarity 1 - height / H, H the tree's largest height.
std::string tree_text(const Tree& tree, const char* leaf);
