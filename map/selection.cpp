// What a viewer's user picks of a heat map, and what is said, copied and
// saved of it.
#include "map/selection.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "table/cells.h"

namespace {

const char* const ellipsis = " \xe2\x80\xa6 ";

const std::vector<Join>& joins_of(const Map& map, Side side) {
  return side == Side::rows ? map.row_joins : map.column_joins;
}

std::string counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "TP53 ... MYC", or the one name.
std::string first_to_last(const std::string& first, const std::string& last, int n) {
  return n == 1 ? first : first + ellipsis + last;
}

// The table's rows and columns (from 0) at the places picked.
std::vector<int> rows_of(const Map& map, const Selection& s) {
  return std::vector<int>(map.rows.begin() + s.down0, map.rows.begin() + s.down1 + 1);
}
std::vector<int> columns_of(const Map& map, const Selection& s) {
  return std::vector<int>(map.columns.begin() + s.across0, map.columns.begin() + s.across1 + 1);
}

// A name on a line of its own, unless it holds what ends a line or a
// field: then as the file writes it.
std::string listed(const std::string& name, const std::string& raw) {
  return name.find_first_of("\t\r\n") == std::string::npos ? name : raw;
}

// A name as a file name takes it: letters, digits, ".", "-" and "_".
std::string file_word(const std::string& name) {
  std::string word;
  for (char c : name.substr(0, 40))
    word +=
        std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' ? c : '_';
  return word;
}

}  // namespace

Selection branch_selection(const Map& map, Side side, int join) {
  const Join& j = joins_of(map, side)[static_cast<size_t>(join)];
  Selection s;
  s.kind = side == Side::rows ? Selection::Kind::rows : Selection::Kind::columns;
  s.side = side;
  s.join = join;
  s.down0 = 0, s.down1 = static_cast<int>(map.rows.size()) - 1;
  s.across0 = 0, s.across1 = static_cast<int>(map.columns.size()) - 1;
  (side == Side::rows ? s.down0 : s.across0) = j.first;
  (side == Side::rows ? s.down1 : s.across1) = j.last;
  return s;
}

Selection block_selection(int down_a, int across_a, int down_b, int across_b) {
  Selection s;
  s.kind = Selection::Kind::block;
  s.down0 = std::min(down_a, down_b), s.down1 = std::max(down_a, down_b);
  s.across0 = std::min(across_a, across_b), s.across1 = std::max(across_a, across_b);
  return s;
}

Selection parent_selection(const Map& map, const Selection& s) {
  if (s.kind != Selection::Kind::rows && s.kind != Selection::Kind::columns) return s;
  const int parent = joins_of(map, s.side)[static_cast<size_t>(s.join)].parent;
  return parent < 0 ? s : branch_selection(map, s.side, parent);
}

std::string selection_words(const Map& map, const Selection& s) {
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
  const TableCells& cells = *map.cells;
  std::string text;
  switch (s.kind) {
    case Selection::Kind::rows:
      for (int r : rows_of(map, s))
        text += listed(cells.row_name(static_cast<size_t>(r)),
                       cells.raw_row(static_cast<size_t>(r))[0]) +
                "\n";
      return text;
    case Selection::Kind::columns:
      for (int c : columns_of(map, s))
        text += listed(cells.column_name(static_cast<size_t>(c)),
                       cells.raw_header()[static_cast<size_t>(c) + 1]) +
                "\n";
      return text;
    case Selection::Kind::block:
      return saved_table(map, s);
    case Selection::Kind::none:
      break;
  }
  return text;
}

std::string saved_table(const Map& map, const Selection& s) {
  if (s.kind == Selection::Kind::none) return {};
  return drawn_order_table(*map.cells, rows_of(map, s), columns_of(map, s));
}

std::string saved_name(const Map& map, const Selection& s) {
  const bool rows = s.kind != Selection::Kind::columns;
  const std::string first = rows ? row_name(map, s.down0) : column_name(map, s.across0);
  const std::string last = rows ? row_name(map, s.down1) : column_name(map, s.across1);
  const std::string data = std::filesystem::path(map.data_path).filename().string();
  return data + "." + file_word(first) + (first == last ? "" : "-" + file_word(last)) + ".txt";
}

std::string branch_words(const Map& map, Side side, int join) {
  const Join& j = joins_of(map, side)[static_cast<size_t>(join)];
  char height[48];
  std::snprintf(height, sizeof height, ", height %.3g", j.height);
  const size_t n = static_cast<size_t>(j.last - j.first + 1);
  return (side == Side::rows ? counted(n, "gene", "genes") : counted(n, "sample", "samples")) +
         height;
}
