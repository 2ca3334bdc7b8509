// A table's cells found again in its text, as R reads them: names, values,
// the scaled values a Simple Heatmap colours, and the table of the drawn
// order, which R reads back as the same cells in that order.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "harness/support.h"
#include "table/cells.h"

namespace {

// Quotes, a comment, CR LF ends, a header cell across two lines, a
// missing value and a row without spread.
const std::string text =
    "# measured 2026\r\n"
    "\"gene\" \"ctrl\nrep 1\" s2 's 3'\r\n"
    "\"my gene\" 1.5 2 3 # checked\r\n"
    "g2 4 NA 1\r\n"
    "\r\n"
    "g3 2 2 2\r\n";

TEST(TableCells, FindsEachCellAsRReadsIt) {
  const TableCells cells(std::make_shared<const std::string>(text));
  ASSERT_EQ(cells.rows(), 3u);
  ASSERT_EQ(cells.columns(), 3u);
  EXPECT_EQ(cells.row_name(0), "my gene");
  EXPECT_EQ(cells.column_name(0), "ctrl\nrep 1");
  EXPECT_EQ(cells.column_name(2), "s 3");
  EXPECT_EQ(cells.cell(0, 0), "1.5");
  EXPECT_EQ(cells.cell(1, 1), "NA");
  EXPECT_EQ(cells.raw_row(0), (std::vector<std::string>{"\"my gene\"", "1.5", "2", "3"}));
  EXPECT_TRUE(std::isnan(cells.scaled(2, 0)));  // no spread
  EXPECT_TRUE(std::isnan(cells.scaled(1, 1)));  // missing
}

// R is the judge of the scaled values (heatmap's scale = "row") and of
// the order table (its read.table, as temp.R reads).
TEST(TableCells, ScaleAndTheOrderTableAsRDoes) {
  gui::TempDir dir;
  const std::string data = gui::expression_table(12, 5) + "g13 1 NA 3 NA 5\n";
  const TableCells cells(std::make_shared<const std::string>(data));
  const std::vector<int> rows = {12, 3, 0, 7, 1, 2, 4, 5, 6, 8, 9, 10, 11},
                         columns = {4, 0, 2, 1, 3};
  gui::write_text(dir.path() / "t.txt", data);
  gui::write_text(dir.path() / "o.txt", drawn_order_table(cells, rows, columns));
  const std::string r = gui::sh(
      "cd " + gui::quote(dir.path().string()) +
      " && Rscript -e 'read <- function(f) { g <- read.table(f, header = TRUE, sep = \"\","
      " stringsAsFactors = FALSE); m <- data.matrix(g[-1]); row.names(m) <- g[, 1]; m };"
      " m <- read(\"t.txt\"); o <- read(\"o.txt\"); s <- t(scale(t(m)));"
      " cat(identical(unname(m[c(13, 4, 1, 8, 2, 3, 5:7, 9:12), c(5, 1, 3, 2, 4)]), unname(o)),"
      " identical(rownames(m)[c(13, 4, 1, 8, 2, 3, 5:7, 9:12)], rownames(o)), \"\\n\");"
      " write.table(s, col.names = FALSE, row.names = FALSE)' 2>&1");
  std::istringstream in(r);
  std::string same_values, same_names;
  in >> same_values >> same_names;
  EXPECT_EQ(same_values, "TRUE") << r;
  EXPECT_EQ(same_names, "TRUE") << r;
  for (size_t row = 0; row < cells.rows(); ++row)
    for (size_t col = 0; col < cells.columns(); ++col) {
      std::string theirs;
      in >> theirs;
      const double ours = cells.scaled(row, col);
      if (theirs == "NA") {
        EXPECT_TRUE(std::isnan(ours)) << row << ", " << col;
      } else {
        EXPECT_NEAR(ours, std::stod(theirs), 1e-9) << row << ", " << col;
      }
    }
}

}  // namespace
