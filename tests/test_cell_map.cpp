// The map of a heat map's cells, judged by R: on tables of many shapes,
// with ties, missing values and constant rows, of both kinds, the order
// and panel the map script tells are those R draws temp.R's picture with.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "harness/support.h"
#include "render/cell_map.h"

namespace {

TEST(ParseDrawnOrder, TakesAWholeOrderAndNothingLess) {
  DrawnOrder order;
  ASSERT_TRUE(parse_drawn_order(
      "panel 1288.3636 3230 1288.3636 3230 \nrows 2 3 1 \ncolumns 2 1 \nend\n", &order));
  EXPECT_EQ(order.rows, (std::vector<int>{0, 2, 1}));  // R's from the bottom, ours from the top
  EXPECT_EQ(order.columns, (std::vector<int>{1, 0}));
  EXPECT_DOUBLE_EQ(order.left, 1288.3636);
  EXPECT_DOUBLE_EQ(order.bottom, 3230);
  for (const char* cut : {"panel 1 2 3 4\nrows 1 2\ncolumns 1\n",       // no end
                          "rows 1 2\ncolumns 1\nend\n",                 // no panel
                          "panel 1 2 3 4\nrows 1 1\ncolumns 1\nend\n",  // a row twice
                          ""})
    EXPECT_FALSE(parse_drawn_order(cut, &order)) << cut;
}

// A table of `rows` by `columns`: values from a few levels (so that ties
// come), some missing, and a constant row, names quoted now and then.
std::string table(int rows, int columns, std::mt19937& random) {
  std::uniform_int_distribution<int> level(0, 6), chance(0, 99);
  std::string text = "gene";
  for (int c = 1; c <= columns; ++c)
    text += (c % 7 == 0 ? " \"s " : " s") + std::to_string(c) + (c % 7 == 0 ? "\"" : "");
  text += "\n";
  for (int r = 1; r <= rows; ++r) {
    text += (r % 5 == 0 ? "\"g " : "g") + std::to_string(r) + (r % 5 == 0 ? "\"" : "");
    const bool constant = r == 2 && rows > 2;
    for (int c = 1; c <= columns; ++c) {
      // Missing values here and there, never a whole row or column of them.
      if (!constant && c > 1 && r > 1 && chance(random) < 4) {
        text += " NA";
        continue;
      }
      text +=
          " " + std::to_string(constant ? 3 : level(random)) + "." + std::to_string(level(random));
    }
    text += "\n";
  }
  return text;
}

TEST(MapScript, TellsTheOrderAndPanelRDrawsWith) {
  gui::TempDir dir;
  std::mt19937 random(20261225);
  const struct {
    int rows, columns;
  } shapes[] = {{2, 2},    {3, 5},    {10, 3},   {60, 26}, {200, 8},
                {500, 12}, {3000, 4}, {40, 300}, {5, 150}, {25, 25}};
  // R's judgement: temp.R's reading and call on its very device.
  std::string r = "suppressPackageStartupMessages(library(gplots))\n" + map_function_text() +
                  gui::r_judge_of_drawing;
  int n = 0;
  for (const auto& s : shapes) {
    const std::string name = "t" + std::to_string(n++) + ".txt";
    gui::write_text(dir.path() / name, table(s.rows, s.columns, random));
    for (const char* clustered : {"TRUE", "FALSE"}) {
      const std::string out = name + "." + clustered;
      r += "sink('" + out + ".ours'); brindlewood_map('" + name + "', " + clustered + "); sink()\n";
      r += "sink('" + out + ".r'); judge('" + name + "', " + clustered + "); sink()\n";
    }
  }
  gui::write_text(dir.path() / "all.R", r);
  ASSERT_EQ(gui::sh("cd " + gui::quote(dir.path().string()) +
                    " && Rscript all.R > /dev/null 2> err.txt; echo $?"),
            "0\n")
      << gui::read_text(dir.path() / "err.txt");
  n = 0;
  for (const auto& s : shapes) {
    const std::string name = "t" + std::to_string(n++) + ".txt";
    for (const char* clustered : {"TRUE", "FALSE"}) {
      SCOPED_TRACE(std::to_string(s.rows) + " x " + std::to_string(s.columns) + " " + clustered);
      DrawnOrder ours, theirs;
      ASSERT_TRUE(parse_drawn_order(gui::read_text(dir.path() / (name + "." + clustered + ".ours")),
                                    &ours));
      ASSERT_TRUE(
          parse_drawn_order(gui::read_text(dir.path() / (name + "." + clustered + ".r")), &theirs));
      EXPECT_EQ(ours.rows, theirs.rows);
      EXPECT_EQ(ours.columns, theirs.columns);
      EXPECT_EQ(ours.rows.size(), static_cast<size_t>(s.rows));
      for (const auto& [a, b] : {std::pair{ours.left, theirs.left},
                                 {ours.right, theirs.right},
                                 {ours.top, theirs.top},
                                 {ours.bottom, theirs.bottom}})
        EXPECT_LT(std::abs(a - b), 1.0) << a << " against " << b;
    }
  }
}

}  // namespace
