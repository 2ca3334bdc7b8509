// The joins of a drawn tree: each at its height and at the middle of its
// halves, its branch's leaves, its parent, and the join a point is near.
#include <gtest/gtest.h>

#include "map/tree.h"

namespace {

// Four rows drawn 100 pixels high from y 100, rows from the top 0..3; the
// rows' tree ((1, 4), (2, 3)) in a panel whose heights run from 10 at x 0
// to 0 at x 100; three columns, their tree ((3, 1), 2), heights 10 at y 0
// to 0 at y 100, the columns 100 wide from x 200.
Map drawn() {
  Map m;
  m.left = 200, m.right = 500, m.top = 100, m.bottom = 500;
  // R's rowInd, from the bottom: 2 3 1 4, so from the top 4 1 3 2.
  m.rows = {3, 0, 2, 1};
  m.columns = {2, 0, 1};
  m.row_tree = Tree{{{{-1, -4}}, {{-2, -3}}, {{2, 1}}}, {1, 2, 5}};
  m.row_tree_panel = {10, 0, 0.5, 4.5, 0, 100, 500, 100};
  m.column_tree = Tree{{{{-3, -1}}, {{1, -2}}}, {4, 8}};
  m.column_tree_panel = {0.5, 3.5, 0, 10, 200, 500, 100, 0};
  return m;
}

TEST(DrawnJoins, LieAtTheirHeightsAndTheMiddleOfTheirHalves) {
  const Map m = drawn();
  const std::vector<Join> rows = drawn_joins(m, Side::rows);
  ASSERT_EQ(rows.size(), 3u);
  // (2, 3) at height 2: positions 1 and 2 from the bottom, the rows at
  // pixels 450 and 350.
  EXPECT_DOUBLE_EQ(rows[1].x0, 80);
  EXPECT_DOUBLE_EQ(rows[1].y0, 450);
  EXPECT_DOUBLE_EQ(rows[1].y1, 350);
  EXPECT_EQ(rows[1].first, 2);
  EXPECT_EQ(rows[1].last, 3);
  // The root joins (2, 3)'s middle with (1, 4)'s, from top to bottom all four.
  EXPECT_DOUBLE_EQ(rows[2].y0, 400);
  EXPECT_DOUBLE_EQ(rows[2].y1, 200);
  EXPECT_EQ(rows[2].first, 0);
  EXPECT_EQ(rows[2].last, 3);
  EXPECT_EQ(rows[0].parent, 2);
  EXPECT_EQ(rows[2].parent, -1);
  const std::vector<Join> columns = drawn_joins(m, Side::columns);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_DOUBLE_EQ(columns[0].y0, 60);
  EXPECT_DOUBLE_EQ(columns[0].x0, 250);
  EXPECT_DOUBLE_EQ(columns[0].x1, 350);
  EXPECT_EQ(columns[0].first, 0);
  EXPECT_EQ(columns[0].last, 1);
  EXPECT_TRUE(drawn_joins(Map(), Side::rows).empty());
}

TEST(JoinNear, TakesTheNearestLineWithinReach) {
  const std::vector<Join> rows = drawn_joins(drawn(), Side::rows);
  EXPECT_EQ(join_near(rows, 82, 400, 3), 1);   // beside (2, 3)'s line
  EXPECT_EQ(join_near(rows, 50, 300, 3), 2);   // on the root's
  EXPECT_EQ(join_near(rows, 80, 480, 3), -1);  // below (2, 3)'s end
  EXPECT_EQ(join_near(rows, 70, 400, 3), -1);  // between lines
}

}  // namespace
