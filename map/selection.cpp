// What a viewer's user picks of a heat map, and what is said, copied and
// saved of it.
#include "map/selection.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "table/cells.h"

namespace {

const char* const ellipsis = " \xe2\x80\xa6 ";

// A join's index in this vector is what Selection::join and Join::parent hold, so the order must
// stay as the map has it.
const std::vector<Join>& joins_of(const Map& map, Side side) {
  return side == Side::rows ? map.row_joins : map.column_joins;
}

// Only 1 takes the singular: "0 genes", "1 gene", "12 genes".
std::string counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "TP53 ... MYC", or the one name.
std::string first_to_last(const std::string& first, const std::string& last, int n) {
  return n == 1 ? first : first + ellipsis + last;
}

// The table's rows and columns (from 0) at the places picked.
std::vector<int> rows_of(const Map& map, const Selection& s) {
  // Both ends of a selection are included, so the end iterator goes one past: places 2 to 4 give
  // three rows. The default 0 to -1 gives an empty list.
  return std::vector<int>(map.rows.begin() + s.down0, map.rows.begin() + s.down1 + 1);
}
std::vector<int> columns_of(const Map& map, const Selection& s) {
  return std::vector<int>(map.columns.begin() + s.across0, map.columns.begin() + s.across1 + 1);
}

// A name as a file name takes it: letters, digits, ".", "-" and "_".
std::string file_word(const std::string& name) {
  // Works on bytes, so the cut at 40 may fall inside a UTF-8 character, and one "_" is written for
  // each byte that is not kept. The cast is needed because isalnum is undefined for a negative
  // char.
  std::string word;
  for (char c : name.substr(0, 40))
    word +=
        std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' ? c : '_';
  return word;
}

}  // namespace

// `join` must be a real index into the tree's joins; the -1 of a leaf must go through
// places_selection instead.
Selection branch_selection(const Map& map, Side side, int join) {
  const Join& j = joins_of(map, side)[static_cast<size_t>(join)];
  Selection s;
  s.kind = side == Side::rows ? Selection::Kind::rows : Selection::Kind::columns;
  s.side = side;
  s.join = join;
  // Start from the whole map on both axes, then narrow only the axis of `side`; the other stays
  // full, so a branch of rows takes in every column.
  s.down0 = 0, s.down1 = static_cast<int>(map.rows.size()) - 1;
  s.across0 = 0, s.across1 = static_cast<int>(map.columns.size()) - 1;
  (side == Side::rows ? s.down0 : s.across0) = j.first;
  (side == Side::rows ? s.down1 : s.across1) = j.last;
  return s;
}

// The corners may come in any order: (5, 2) and (3, 7) give rows 3 to 5 and columns 2 to 7. `side`
// and `join` keep their defaults and mean nothing for a block.
Selection block_selection(int down_a, int across_a, int down_b, int across_b) {
  Selection s;
  s.kind = Selection::Kind::block;
  s.down0 = std::min(down_a, down_b), s.down1 = std::max(down_a, down_b);
  s.across0 = std::min(across_a, across_b), s.across1 = std::max(across_a, across_b);
  return s;
}

namespace {

// Moves through a tree test this first, since `side` tells which tree to read only for these two
// kinds.
bool branch(const Selection& s) {
  return s.kind == Selection::Kind::rows || s.kind == Selection::Kind::columns;
}

// The places a branch (or a leaf) holds.
int first_of(const Selection& s) { return s.side == Side::rows ? s.down0 : s.across0; }
int last_of(const Selection& s) { return s.side == Side::rows ? s.down1 : s.across1; }

// The join whose branch is the places first..last, or -1.
int join_of(const std::vector<Join>& joins, int first, int last) {
  // An exact match of both ends is needed; two joins of one tree never hold the same leaves, so
  // the first match is the only one.
  for (size_t k = 0; k < joins.size(); ++k)
    if (joins[k].first == first && joins[k].last == last) return static_cast<int>(k);
  return -1;
}

// The join that holds a branch or a leaf: its branch's parent, or for a
// leaf the smallest branch over it.
int holder(const std::vector<Join>& joins, const Selection& s) {
  // A root's parent is -1, which callers take as "nothing holds this".
  if (s.join >= 0) return joins[static_cast<size_t>(s.join)].parent;
  int best = -1;
  // With joins over 0..1 and 0..4, leaf 1 lies in both and the narrower 0..1 wins. `best < 0` has
  // to be tested first, as it keeps joins[best] from being read at -1.
  for (size_t k = 0; k < joins.size(); ++k)
    if (joins[k].first <= first_of(s) && last_of(s) <= joins[k].last &&
        (best < 0 || joins[k].last - joins[k].first < joins[static_cast<size_t>(best)].last -
                                                          joins[static_cast<size_t>(best)].first))
      best = static_cast<int>(k);
  return best;
}

// The two halves of join k, each as a selection, the first drawn first.
std::array<Selection, 2> halves(const Map& map, Side side, int k) {
  const std::vector<Join>& joins = joins_of(map, side);
  const Join& j = joins[static_cast<size_t>(k)];
  // The first half begins at the branch's first place: a join of its own
  // whose parent is k, or a leaf.
  int split = j.first;
  // For a join over 0..4 whose child covers 0..2, split becomes 2 and the halves are 0..2 and
  // 3..4. With no such child the first half is the single leaf 0, and the second is 1..4.
  for (const Join& c : joins)
    if (c.parent == k && c.first == j.first) split = c.last;
  return {places_selection(map, side, j.first, split),
          places_selection(map, side, split + 1, j.last)};
}

}  // namespace

Selection places_selection(const Map& map, Side side, int first, int last) {
  // A single place is a leaf and has no join, so the search is skipped.
  const int join = first == last ? -1 : join_of(joins_of(map, side), first, last);
  if (join >= 0) return branch_selection(map, side, join);
  // Borrows a selection for its kind, side and full other axis; any join would do, because both
  // ends on this side are overwritten below. The tree must have at least one join.
  Selection s = branch_selection(map, side, static_cast<int>(joins_of(map, side).size()) - 1);
  // Clears the borrowed join, or holder would climb from the root instead of searching by places.
  s.join = -1;
  (side == Side::rows ? s.down0 : s.across0) = first;
  (side == Side::rows ? s.down1 : s.across1) = last;
  return s;
}

// At the root, holder gives -1 and the selection comes back unchanged, so repeated calls climb and
// then stay there.
Selection parent_selection(const Map& map, const Selection& s) {
  if (!branch(s)) return s;
  const int parent = holder(joins_of(map, s.side), s);
  return parent < 0 ? s : branch_selection(map, s.side, parent);
}

Selection child_selection(const Map& map, const Selection& s) {
  // A leaf has no halves to go down to, and halves needs a real join index.
  if (!branch(s) || s.join < 0) return s;
  const std::array<Selection, 2> h = halves(map, s.side, s.join);
  const auto size = [](const Selection& x) { return last_of(x) - first_of(x); };
  // The strict comparison keeps the first half on a tie. The sizes are each one short of the
  // number of places, which does not alter their order.
  return size(h[1]) > size(h[0]) ? h[1] : h[0];
}

Selection sibling_selection(const Map& map, const Selection& s) {
  if (!branch(s)) return s;
  const int parent = holder(joins_of(map, s.side), s);
  if (parent < 0) return s;
  const std::array<Selection, 2> h = halves(map, s.side, parent);
  // The halves do not overlap, so comparing first places is enough to tell which one `s` is.
  // Calling this twice leads back to the starting branch.
  return first_of(h[0]) == first_of(s) ? h[1] : h[0];
}

std::string selection_words(const Map& map, const Selection& s) {
  // Inclusive ends again: places 3 to 5 count as 3.
  const int rows = s.down1 - s.down0 + 1, columns = s.across1 - s.across0 + 1;
  const std::string genes =
      first_to_last(shown_name(row_name(map, s.down0)), shown_name(row_name(map, s.down1)), rows);
  const std::string samples = first_to_last(shown_name(column_name(map, s.across0)),
                                            shown_name(column_name(map, s.across1)), columns);
  switch (s.kind) {
    case Selection::Kind::rows:
      return counted(rows, "gene", "genes") + ": " + genes;
    case Selection::Kind::columns:
      return counted(columns, "sample", "samples") + ": " + samples;
    case Selection::Kind::block:
      return counted(rows, "gene", "genes") + " by " + counted(columns, "sample", "samples") +
             ": " + genes + ", " + samples;
    case Selection::Kind::none:
      break;
  }
  return {};
}

std::string copied_text(const Map& map, const Selection& s) {
  std::string text;
  switch (s.kind) {
    case Selection::Kind::rows:
      // Every name ends with a line break, the last one too.
      for (int r : rows_of(map, s)) text += listed_name(map, Side::rows, r) + "\n";
      return text;
    case Selection::Kind::columns:
      for (int c : columns_of(map, s)) text += listed_name(map, Side::columns, c) + "\n";
      return text;
    case Selection::Kind::block:
      // A block is copied as exactly the text that saving it would write.
      return saved_table(map, s);
    case Selection::Kind::none:
      break;
  }
  return text;
}

std::string saved_table(const Map& map, const Selection& s) {
  if (s.kind == Selection::Kind::none) return {};
  // One call serves branches and blocks alike, because a branch already spans the whole of the
  // other axis.
  return drawn_order_table(*map.cells, rows_of(map, s), columns_of(map, s));
}

std::string saved_name(const Map& map, const Selection& s) {
  // A block is named by its rows alone, so blocks over the same rows but different columns get the
  // same default name.
  const bool rows = s.kind != Selection::Kind::columns;
  const std::string first = rows ? row_name(map, s.down0) : column_name(map, s.across0);
  const std::string last = rows ? row_name(map, s.down1) : column_name(map, s.across1);
  const std::string data = std::filesystem::path(map.data_path).filename().string();
  // The full names are compared, before file_word cuts or replaces anything; a single row or
  // column therefore gives its name once, without the "-".
  return data + "." + file_word(first) + (first == last ? "" : "-" + file_word(last)) + ".txt";
}

std::string branch_words(const Map& map, Side side, int join) {
  const Join& j = joins_of(map, side)[static_cast<size_t>(join)];
  char height[48];
  // Three significant digits, so a height of 4.5321 reads 4.53.
  std::snprintf(height, sizeof height, ", height %.3g", j.height);
  const size_t n = static_cast<size_t>(j.last - j.first + 1);
  return (side == Side::rows ? counted(n, "gene", "genes") : counted(n, "sample", "samples")) +
         height;
}
