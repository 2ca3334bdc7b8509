// The table of a table's most variable rows: chosen as R's var ranks them,
// copied byte for byte, never over a file of the user's.
#include <gtest/gtest.h>

#include <cmath>

#include "harness/support.h"
#include "table/derived.h"

namespace {

TEST(MostVariable, RanksByVarianceKeepingTiesInOrder) {
  EXPECT_DOUBLE_EQ(row_variance({1, 2, 3, NAN}), 1.0);
  EXPECT_TRUE(std::isnan(row_variance({5, NAN})));
  EXPECT_EQ(row_variance({0.1, 0.1, NAN, 0.1}), 0.0);  // not a rounding error above it
  // NaN (fewer than two numbers) and 0 never count; of the equal 4s the
  // earlier goes first; the result is in the table's order.
  const std::vector<double> v{4, NAN, 9, 0, 4, 1, 4};
  EXPECT_EQ(most_variable(v, 3), (std::vector<size_t>{0, 2, 4}));
  EXPECT_EQ(most_variable(v, 10), (std::vector<size_t>{0, 2, 4, 5, 6}));
}

TEST(TopRowsTable, CopiesTheHeaderAndTheChosenLinesByteForByte) {
  const std::string table =
      "# a note\r\n"
      "gene\t\"sample one\"\ts2\ts3\r\n"
      "\r\n"
      "\"my gene\"\t1\t2\t3\r\n"     // variance 1
      "flat\t5\t5\t5\r\n"            // equal values: never
      "'g 2'\t1\t NA\t9  # far\r\n"  // 32
      "empty\tNA\tNA\tNA\r\n"        // no numbers: never
      "g3\t0\t10\t20";               // 100, no line end
  const DerivedTable top = top_rows_table(table, 2, "expr.txt");
  EXPECT_EQ(top.from, 5);
  EXPECT_EQ(top.kept, 2);
  EXPECT_EQ(top.text,
            "# Made by Brindlewoodcraft5: the 2 most variable of the 5 rows of expr.txt\r\n"
            "gene\t\"sample one\"\ts2\ts3\r\n"
            "'g 2'\t1\t NA\t9  # far\r\n"
            "g3\t0\t10\t20\r\n");
  EXPECT_TRUE(written_by_top_rows(top.text));
  EXPECT_EQ(top_rows_table(table, 9, "expr.txt").kept, 3);
}

// The rows R's apply(m, 1, var, na.rm = TRUE) ranks highest, from a table
// with missing values, a row of NA and rows of equal values.
TEST(TopRowsTable, KeepsTheRowsRRanksHighest) {
  gui::TempDir dir;
  std::istringstream rows(gui::expression_table(300, 8));
  std::string table, line;
  for (int i = 0; std::getline(rows, line); ++i) {
    if (i % 7 == 3) line.replace(line.find(' ', line.find(' ') + 1), 6, " NA");
    if (i == 10) line = "allna NA NA NA NA NA NA NA NA";
    if (i == 11 || i == 12) line = "flat" + std::to_string(i) + " 3 3 3 3 3 3 NA 3";
    table += line + "\n";
  }
  const gui::fs::path data = dir.path() / "t.txt";
  gui::write_text(data, table);
  const std::string by_r =
      gui::sh("Rscript -e 't <- read.table(\"" + data.string() +
              "\", header = TRUE); v <- apply(data.matrix(t[-1]), 1, var, na.rm = TRUE); "
              "v[is.na(v) | v == 0] <- -1; top <- sort(order(-v)[1:50]); "
              "cat(t[top, 1], sep = \"\\n\")'");
  std::string ours;
  std::istringstream kept(top_rows_table(table, 50, "t.txt").text);
  std::getline(kept, line);  // the note
  std::getline(kept, line);  // the header
  while (std::getline(kept, line)) ours += line.substr(0, line.find(' ')) + "\n";
  EXPECT_EQ(ours, by_r);
  EXPECT_EQ(ours.find("flat"), std::string::npos);
  EXPECT_EQ(ours.find("allna"), std::string::npos);
}

TEST(WriteTopRows, ReplacesItsOwnTableAndKeepsAnyOtherFile) {
  gui::TempDir dir;
  const std::string data = (dir.path() / "x.txt").string();
  const std::string top500 = data + ".top500.txt";
  DerivedTable top;
  ASSERT_FALSE(write_top_rows(data, "gene s1 s2\ng1 1 2\ng2 1 5\ng3 2 2\n", 500, &top));
  EXPECT_EQ(top.kept, 2);
  EXPECT_EQ(gui::read_text(top500),
            "# Made by Brindlewoodcraft5: the 2 most variable of the 3 rows of x.txt\n"
            "gene s1 s2\ng1 1 2\ng2 1 5\n");
  const std::string table = "gene s1 s2\ng1 1 2\ng2 1 5\ng3 2 9\n";
  ASSERT_FALSE(write_top_rows(data, table, 500, &top));  // its own: replaced
  EXPECT_NE(gui::read_text(top500).find("g3 2 9"), std::string::npos);

  // A file of the user's at the name, or the program's own edited since:
  // kept under a name of its own, and the table written.
  const std::string theirs = data + ".top1000.txt";
  gui::write_text(theirs, "gene s1 s2\nmine 1 2\n");
  ASSERT_FALSE(write_top_rows(data, table, 1000, &top));
  EXPECT_EQ(top.kept_as, data + ".top1000.yours.txt");
  EXPECT_EQ(gui::read_text(top.kept_as), "gene s1 s2\nmine 1 2\n");
  EXPECT_EQ(gui::read_text(theirs).find("# Made by"), 0u);
  gui::write_text(top500, gui::read_text(top500) + "g9 8 8\n");  // an edit, in place
  ASSERT_FALSE(write_top_rows(data, table, 500, &top));
  EXPECT_EQ(top.kept_as, data + ".top500.yours.txt");
  EXPECT_NE(gui::read_text(top.kept_as).find("g9 8 8"), std::string::npos);

  // A link at the hidden name it writes first is removed, not followed.
  gui::write_text(dir.path() / "notes.txt", "my notes\n");
  gui::fs::create_symlink(dir.path() / "notes.txt", dir.path() / ".x.txt.top500.txt.partial");
  EXPECT_EQ(write_top_rows(data, table, 500, &top).what, "");
  EXPECT_EQ(gui::read_text(dir.path() / "notes.txt"), "my notes\n");

  // Where the table cannot be written, the reason.
  EXPECT_EQ(write_top_rows((dir.path() / "gone/x.txt").string(), table, 2000, &top).what,
            "No such file or directory");
}

}  // namespace
