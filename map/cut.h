// A cut across a tree of a clustered heat map: the groups of genes (or
// samples) that the branches it crosses make, as R's cutree makes them,
// numbered in the order drawn; and what is said, copied and saved of them.
#pragma once

#include <string>
#include <vector>

#include "map/map.h"

struct Cut {
  Side side = Side::rows;
  double height = 0;  // where it crosses the tree
  // Each group's places, first to last, from the top (or the left): group
  // 1 is the top row's (or the left column's).
  struct Group {
    int first, last;
  };
  std::vector<Group> groups;
};

// The cut of the map's tree of `side` at `height`: every join above it
// undone, as R's cutree(tree, h = height) does.
Cut cut_at(const Map& map, Side side, double height);

// The height on the tree of `side` at the picture point (x, y): across
// the rows' tree, up the columns'.
double tree_height_at(const Map& map, Side side, double x, double y);

// The cut moved one group on: `more` to the next join down (every join of
// that height undone, as cutree on a height does), else to the next one up;
// false, the cut as it was, when it can go no further (every leaf a group
// of its own, or one group).
bool cut_moved(const Map& map, Cut* cut, bool more);

// The group of a place, from 1; and the group whose places hold it.
int group_of(const Cut& cut, int place);

// "4 groups of genes: 12, 8, 10, 6 (height 5.31)".
std::string cut_words(const Cut& cut);
// Over a band: "group 3 of 4: 10 genes".
std::string group_words(const Cut& cut, int group);

// What Ctrl+C copies and Ctrl+S saves of a cut: a header line (the
// row-name column's name, or "sample", then "group"), then a line per gene
// (or sample) in the order drawn, its name and its group's number.
std::string cut_table(const Map& map, const Cut& cut);
// The groups as gene sets in the GMT format of enrichment tools: a line
// each, its name, a description naming the data file and the cut, then
// its members.
std::string cut_gmt(const Map& map, const Cut& cut);
// The name they are saved under by default: "expr.txt.groups-4.txt".
std::string cut_name(const Map& map, const Cut& cut);
