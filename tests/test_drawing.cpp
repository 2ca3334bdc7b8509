// What R's drawing asks of a table's numbers: rows a Simple Heatmap can
// scale, a colour key whose breaks differ, distances that stay finite.
#include <gtest/gtest.h>

#include <cmath>

#include "table/drawing.h"

namespace {

TEST(RowSpread, TellsTheRowsAScalingLeavesBlankOrFlat) {
  const struct {
    std::vector<double> row;
    RowSpread spread;
  } cases[] = {
      {{1, 2, NAN}, RowSpread::spread},
      {{1, 1 + 2.220446049250313e-16}, RowSpread::spread},  // one step apart still scales
      {{NAN, NAN}, RowSpread::no_numbers},
      {{NAN, 4}, RowSpread::single_number},
      {{3.5, 3.5, NAN, 3.5}, RowSpread::alike},
      {{1e-300, 2e-300}, RowSpread::too_close},  // squares below the smallest double
      {{1e300, 1}, RowSpread::too_large},        // squares above the largest
  };
  for (const auto& c : cases) EXPECT_EQ(row_spread(c.row), c.spread) << c.row[0] << " " << c.row[1];
}

TEST(ScaledRow, CentresOnTheMeanInUnitsOfTheDeviation) {
  const std::vector<double> scaled = scaled_row({1, NAN, 3, 2});
  EXPECT_DOUBLE_EQ(scaled[0], -1);
  EXPECT_TRUE(std::isnan(scaled[1]));
  EXPECT_DOUBLE_EQ(scaled[2], 1);
  EXPECT_DOUBLE_EQ(scaled[3], 0);
}

TEST(KeyBreaks, DifferUnlessTheNumbersAreTooCloseForTheirSize) {
  EXPECT_TRUE(key_breaks_differ(1, 1 + 1e-13));
  EXPECT_FALSE(key_breaks_differ(1, 1 + 1e-15));
  EXPECT_FALSE(key_breaks_differ(1000, 1000 * (1 + 1e-15)));
  // Around 0 the key runs from -extreme to extreme.
  EXPECT_TRUE(key_breaks_differ(-1 - 1e-15, -1));
  EXPECT_FALSE(key_breaks_differ(-1e308, 1e308));
}

TEST(DistancesOverflow, WhenTheSquaresOfTheRangesPassTheLargestDouble) {
  EXPECT_FALSE(distances_overflow({1.3e154, 1}, 1));
  EXPECT_TRUE(distances_overflow({1.3e154, 1}, 2));  // rows that share half their cells
  EXPECT_TRUE(distances_overflow({1e154, 1e154}, 1));
  EXPECT_TRUE(distances_overflow({INFINITY}, 1));
}

}  // namespace
