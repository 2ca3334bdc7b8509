// R's report of a heat map read into its map: a whole report of the table
// drawn gives its panel, order and trees; anything cut, out of the
// picture or not of that table is refused or left out, never trusted.
#include <gtest/gtest.h>

#include <string>

#include "map/report.h"

namespace {

// A clustered heat map of 3 rows by 2 columns as R reports it: the state
// before the first plot, then the cells', the row tree's, the column
// tree's and the key's panels.
const std::string whole =
    "map heatmap.2\n"
    "device 4724 4724\n"
    "panel 0 0 1288 1288 0 1 0 1\n"
    "panel 1288 3230 3230 1288 0.5 2.5 0.5 3.5\n"
    "panel 0 1288 3230 1288 4.16 -0.16 0.5 3.5\n"
    "panel 1288 3230 1288 0 0.5 2.5 -0.2 5.2\n"
    "panel 492 4472 4112 492 0 1 0 1\n"
    "rows 2 3 1\n"
    "columns 2 1\n"
    "rowmerge -3 -1 -2 1\n"
    "rowheight 1.5 4\n"
    "colmerge -2 -1\n"
    "colheight 5\n"
    "end\n";

std::string with(std::string text, const std::string& line, const std::string& instead) {
  text.replace(text.find(line), line.size(), instead);
  return text;
}

TEST(MapReport, AWholeReportGivesThePanelTheOrderAndTheTrees) {
  Map map;
  ASSERT_FALSE(read_map_report(whole, 3, 2, &map));
  EXPECT_EQ(map.rows, (std::vector<int>{0, 2, 1}));  // R's from the bottom, ours from the top
  EXPECT_EQ(map.columns, (std::vector<int>{1, 0}));
  EXPECT_DOUBLE_EQ(map.left, 1288);
  EXPECT_DOUBLE_EQ(map.right, 3230);
  EXPECT_DOUBLE_EQ(map.top, 1288);
  EXPECT_DOUBLE_EQ(map.bottom, 3230);
  ASSERT_TRUE(map.row_tree);
  EXPECT_EQ(map.row_tree->height, (std::vector<double>{1.5, 4}));
  EXPECT_DOUBLE_EQ(map.row_tree_panel.ux0, 4.16);
  ASSERT_TRUE(map.column_tree);
  EXPECT_DOUBLE_EQ(map.column_tree_panel.uy1, 5.2);
  // A Simple Heatmap has no trees, and its report none.
  Map simple;
  ASSERT_FALSE(read_map_report(with(with(whole, "rowmerge -3 -1 -2 1\nrowheight 1.5 4\n", ""),
                                    "colmerge -2 -1\ncolheight 5\n", ""),
                               3, 2, &simple));
  EXPECT_FALSE(simple.row_tree);
  EXPECT_FALSE(simple.column_tree);
}

TEST(MapReport, RefusesWhatIsCutOrNotOfTheTable) {
  const struct {
    const char* what;
    std::string report;
    long rows, columns;
  } cases[] = {
      {"no end", with(whole, "end\n", ""), 3, 2},
      {"cut in the order", whole.substr(0, whole.find("columns")), 3, 2},
      {"another table's rows", whole, 4, 2},
      {"a row twice", with(whole, "rows 2 3 1", "rows 2 2 1"), 3, 2},
      {"a row that is none", with(whole, "rows 2 3 1", "rows 2 3 1.5"), 3, 2},
      {"no panel of the cells", with(whole, "0.5 2.5 0.5 3.5\n", "0.5 2.5 0.5 4.5\n"), 3, 2},
      {"a panel 0.0001 pixels tall", with(whole, "1288 3230 3230 1288", "1288 3230 1288.0001 1288"),
       3, 2},
      {"a panel outside the picture", with(whole, "1288 3230 3230 1288", "1288 9230 3230 1288"), 3,
       2},
      {"a panel of no number", with(whole, "1288 3230 3230 1288", "1288 nan 3230 1288"), 3, 2},
      {"a device of no size", with(whole, "device 4724 4724", "device 0 4724"), 3, 2},
      {"two orders", whole + "rows 1 2 3\n", 3, 2},
      {"nothing", "", 3, 2},
  };
  for (const auto& c : cases) {
    Map map;
    EXPECT_TRUE(read_map_report(c.report, c.rows, c.columns, &map)) << c.what;
  }
}

// A tree that does not join its leaves in the order drawn, or joins one
// twice, is left out; the cells are still known.
TEST(MapReport, LeavesOutATreeThatIsNotTheOneDrawn) {
  for (const auto& [line, instead] : std::initializer_list<std::pair<std::string, std::string>>{
           {"rowmerge -3 -1 -2 1", "rowmerge -1 -3 -2 1"},  // another order
           {"rowmerge -3 -1 -2 1", "rowmerge -3 -1 -3 1"},  // a leaf twice
           {"rowmerge -3 -1 -2 1", "rowmerge -3 -1 -2 2"},  // a join within itself
           {"rowmerge -3 -1 -2 1", "rowmerge -3 -1"},       // cut
           {"rowheight 1.5 4", "rowheight 1.5 -4"},
           {"panel 0 1288 3230 1288 4.16 -0.16 0.5 3.5\n", ""},  // no panel of its own
       }) {
    Map map;
    ASSERT_FALSE(read_map_report(with(whole, line, instead), 3, 2, &map)) << instead;
    EXPECT_FALSE(map.row_tree) << instead;
    EXPECT_TRUE(map.column_tree) << instead;
    EXPECT_EQ(map.rows.size(), 3u);
  }
}

}  // namespace
