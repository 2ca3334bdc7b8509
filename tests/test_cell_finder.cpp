// Which cell of a heat map a point of its picture falls on, and the row a
// typed name finds.
#include <gtest/gtest.h>

#include "viewer/cell_finder.h"

namespace {

CellMap three_by_two() {
  CellMap m;
  m.left = 100, m.right = 300, m.top = 50, m.bottom = 350;  // cells 100 wide, 100 high
  m.rows = {2, 0, 1};
  m.columns = {1, 0};
  const char* names[] = {"TP53", "tp53bp1", "MYC"};
  m.row_name = [names](int row) { return std::string(names[row]); };
  return m;
}

TEST(CellAt, FindsThePlacesInsideThePanelAndNothingOutside) {
  const CellMap m = three_by_two();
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
  EXPECT_FALSE(cell_at(CellMap(), 150, 150, &down, &across));
  EXPECT_DOUBLE_EQ(row_top(m, 2), 250);
  EXPECT_DOUBLE_EQ(row_height(m), 100);
}

TEST(FindRow, TakesTheNameItselfFirstThenTheFirstThatBeginsWithIt) {
  const CellMap m = three_by_two();   // from the top: MYC, TP53, tp53bp1
  EXPECT_EQ(find_row(m, "tp53"), 1);  // TP53 itself, though tp53bp1 begins so too
  EXPECT_EQ(find_row(m, "TP53B"), 2);
  EXPECT_EQ(find_row(m, "my"), 0);
  EXPECT_EQ(find_row(m, "BRCA"), -1);
  EXPECT_EQ(find_row(m, ""), -1);
}

}  // namespace
