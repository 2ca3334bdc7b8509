// What a point of a heat map's picture falls on, the row a typed name
// finds, the order R draws a tree's leaves in, and the box's words.
#include <gtest/gtest.h>

#include "map/map.h"
#include "table/cells.h"

namespace {

// Three rows by two columns drawn at cells 100 wide and 100 high, from
// the top: MYC, TP53, tp53bp1.
Map three_by_two(bool clustered = true) {
  Map m;
  m.left = 100, m.right = 300, m.top = 50, m.bottom = 350;
  m.rows = {2, 0, 1};
  m.columns = {1, 0};
  m.cells = std::make_shared<const TableCells>(
      std::make_shared<const std::string>("gene a b\nTP53 1 2\ntp53bp1 5 5\nMYC 0.5 NA\n"));
  m.clustered = clustered;
  return m;
}

TEST(CellAt, FindsThePlacesInsideThePanelAndNothingOutside) {
  const Map m = three_by_two();
  const struct {
    double x, y;
    bool inside;
    int down, across;
  } cases[] = {
      {100, 50, true, 0, 0},      {199.9, 149.9, true, 0, 0}, {200, 150, true, 1, 1},
      {299.9, 349.9, true, 2, 1}, {300, 200, false, 0, 0},    {150, 350, false, 0, 0},
      {99.9, 60, false, 0, 0},    {150, 49.9, false, 0, 0},
  };
  for (const auto& c : cases) {
    int down = -1, across = -1;
    EXPECT_EQ(cell_at(m, c.x, c.y, &down, &across), c.inside) << c.x << ", " << c.y;
    if (c.inside) {
      EXPECT_EQ(down, c.down) << c.x << ", " << c.y;
      EXPECT_EQ(across, c.across) << c.x << ", " << c.y;
    }
  }
  int down, across;
  EXPECT_FALSE(cell_at(Map(), 150, 150, &down, &across));
  EXPECT_DOUBLE_EQ(row_top(m, 2), 250);
  EXPECT_DOUBLE_EQ(row_height(m), 100);
}

TEST(FindRow, TakesTheNameItselfFirstThenTheFirstThatBeginsWithIt) {
  const Map m = three_by_two();
  EXPECT_EQ(find_row(m, "tp53"), 1);  // TP53 itself, though tp53bp1 begins so too
  EXPECT_EQ(find_row(m, "TP53B"), 2);
  EXPECT_EQ(find_row(m, "my"), 0);
  EXPECT_EQ(find_row(m, "BRCA"), -1);
  EXPECT_EQ(find_row(m, ""), -1);
}

TEST(CellLabel, NamesTheCellAsTheFileWritesItAndTheColourSimpleShows) {
  EXPECT_EQ(cell_label(three_by_two(), 1, 0), "TP53 \xc2\xb7 b \xc2\xb7 2");
  EXPECT_EQ(cell_label(three_by_two(false), 1, 0), "TP53 \xc2\xb7 b \xc2\xb7 2 (scaled 0.71)");
}

TEST(LeafOrder, TakesEachJoinsFirstMemberFirst) {
  // ((2, (1, 4)), 3) as R's hclust merges it.
  const Tree tree{{{{-1, -4}}, {{-2, 1}}, {{2, -3}}}, {1, 2, 3}};
  EXPECT_EQ(leaf_order(tree), (std::vector<int>{2, 1, 4, 3}));
  EXPECT_TRUE(leaf_order(Tree()).empty());
}

}  // namespace
