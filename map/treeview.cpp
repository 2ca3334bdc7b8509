// The clustering of a heat map as Cluster 3.0 writes it, for Java TreeView.
#include "map/treeview.h"

#include <algorithm>
#include <cstdio>

#include "table/cells.h"

namespace {

// A name as the format can hold it: no tab or line break inside.
std::string flat(std::string name) {
  // Each character is replaced one for one, so a "\r\n" becomes two blanks.
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return name;
}

// A value as the file writes it; a missing one as an empty cell.
std::string value(const std::string& cell) {
  // An empty cell also counts as missing, since the search then finds nothing. Only a bare "NA"
  // matches; one with blanks around it is kept as it stands.
  return cell == "NA" || cell.find_first_not_of(" \t") == std::string::npos ? "" : cell;
}

std::string node(int member, const char* leaf) {
  // Leaves are negative and count from 1, while the ids count from 0: -3 with "GENE" gives GENE2X.
  // Joins are positive and keep their number, so 2 gives NODE2X, the id tree_text wrote for its
  // second line.
  return member < 0 ? leaf + std::to_string(-member - 1) + "X"
                    : "NODE" + std::to_string(member) + "X";
}

}  // namespace

std::string cdt_head(const Map& map) {
  const TableCells& cells = *map.cells;
  std::string text = "GID\t" + flat(cells.header_name()) + "\tNAME\tGWEIGHT";
  for (int c : map.columns) text += "\t" + flat(cells.column_name(static_cast<size_t>(c)));
  // Three tabs, and the one before each id, put the first ARRY id in the fifth field, under the
  // first sample's name.
  text += "\nAID\t\t\t";
  // The id is the column's place in the data file, not where it is drawn, so that it agrees with
  // the leaves in the column tree's text.
  for (int c : map.columns) text += "\tARRY" + std::to_string(c) + "X";
  text += "\nEWEIGHT\t\t\t";
  for (size_t i = 0; i < map.columns.size(); ++i) text += "\t1";
  return text += "\n";
}

std::string cdt_line(const Map& map, int row, const std::vector<std::string>& fields) {
  const std::string name = flat(fields[0]);
  std::string line = "GENE" + std::to_string(row) + "X\t" + name + "\t" + name + "\t1";
  for (int c : map.columns) {
    // Field 0 is the row's name, so column 3 is read from fields[4]. A row that ends early gets
    // empty cells, which keeps the later columns in line.
    const size_t at = static_cast<size_t>(c) + 1;
    (line += '\t') += value(at < fields.size() ? fields[at] : std::string());
  }
  return line += '\n';
}

std::string cdt_text(const Map& map) {
  std::string text = cdt_head(map);
  // Lines follow the drawn order, but each is given the row's data file number for its id.
  for (int r : map.rows) text += cdt_line(map, r, map.cells->fields(static_cast<size_t>(r)));
  return text;
}

std::string tree_text(const Tree& tree, const char* leaf) {
  const double top =
      tree.height.empty() ? 0 : *std::max_element(tree.height.begin(), tree.height.end());
  std::string text;
  char similarity[32];
  for (size_t k = 0; k < tree.merge.size(); ++k) {
    // Heights 2, 4 and 8 give 0.75, 0.5 and 0. When the largest height is 0, every join gets 1 and
    // the division by zero is avoided.
    std::snprintf(similarity, sizeof similarity, "%.9g", top > 0 ? 1 - tree.height[k] / top : 1.0);
    text += "NODE" + std::to_string(k + 1) + "X\t" + node(tree.merge[k][0], leaf) + "\t" +
            node(tree.merge[k][1], leaf) + "\t" + similarity + "\n";
  }
  return text;
}
