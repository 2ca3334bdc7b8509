// What a viewer's user picks of a heat map, and what is said, copied and
// saved of it: a branch of either tree, its parent, a block; names with
// tabs, quotes and UTF-8 as the file writes them.
#include <gtest/gtest.h>

#include "map/close_up.h"
#include "map/selection.h"
#include "map/tree.h"
#include "table/cells.h"

namespace {

// Four genes by three samples drawn from the top "b\tc" (quoted in the
// file), MYC, TP53, 基因 and from the left s3, s1, "s 2"; the rows' tree
// ((b\tc, MYC), (TP53, 基因)), the columns' ((s3, s1), s 2).
Map drawn() {
  Map m;
  m.left = 200, m.right = 500, m.top = 100, m.bottom = 500;
  m.cells = std::make_shared<const TableCells>(
      std::make_shared<const std::string>("probe s1 's 2' s3\nTP53 1 2 3\nMYC 4 NA 6\n\"b\tc\" 7 8 "
                                          "9\n\xe5\x9f\xba\xe5\x9b\xa0 1.50 2 3\n"));
  m.data_path = "/d/expr.txt";
  m.clustered = true;
  m.rows = {2, 1, 0, 3};  // R's rowInd from the bottom: 4 1 2 3
  m.columns = {2, 0, 1};
  m.row_tree = Tree{{{{-4, -1}}, {{-2, -3}}, {{1, 2}}}, {1, 2, 5}};
  m.row_tree_panel = {10, 0, 0.5, 4.5, 0, 100, 500, 100};
  m.column_tree = Tree{{{{-3, -1}}, {{1, -2}}}, {4, 8}};
  m.column_tree_panel = {0.5, 3.5, 0, 10, 200, 500, 100, 0};
  m.row_joins = drawn_joins(m, Side::rows);
  m.column_joins = drawn_joins(m, Side::columns);
  return m;
}

TEST(Selection, ABranchOfRowsItsParentAndWhatIsSaidOfThem) {
  const Map m = drawn();
  const Selection s = branch_selection(m, Side::rows, 1);  // (MYC, b\tc): the top two
  EXPECT_EQ(s.down0, 0);
  EXPECT_EQ(s.down1, 1);
  EXPECT_EQ(s.across1, 2);
  EXPECT_EQ(selection_words(m, s),
            "2 genes: b\xe2\x86\x92"
            "c \xe2\x80\xa6 MYC");  // the tab shown
  // A name that holds a tab is copied as the file writes it.
  EXPECT_EQ(copied_text(m, s), "\"b\tc\"\nMYC\n");
  EXPECT_EQ(saved_table(m, s), "probe\ts3\ts1\t's 2'\n\"b\tc\"\t9\t7\t8\nMYC\t6\t4\tNA\n");
  EXPECT_EQ(saved_name(m, s), "expr.txt.b_c-MYC.txt");
  const Selection parent = parent_selection(m, s);
  EXPECT_EQ(parent.join, 2);
  EXPECT_EQ(parent.down1, 3);
  EXPECT_EQ(parent_selection(m, parent).join, 2);  // the root has none above it
  EXPECT_EQ(branch_words(m, Side::rows, 2), "4 genes, height 5");
}

// Down and Tab walk the tree: the larger half (the first of two alike),
// the other half, a leaf on its own, and Up from a leaf.
TEST(Selection, TheHalvesOfABranchAndTheOtherHalf) {
  const Map m = drawn();
  const auto places = [](const Selection& s) {
    return std::to_string(s.across0) + ".." + std::to_string(s.across1) + " join " +
           std::to_string(s.join);
  };
  const Selection root = branch_selection(m, Side::columns, 1);  // ((s3, s1), s 2)
  const Selection pair = child_selection(m, root);
  EXPECT_EQ(places(pair), "0..1 join 0");
  const Selection s3 = child_selection(m, pair);  // two alike: the first
  EXPECT_EQ(places(s3), "0..0 join -1");
  EXPECT_EQ(copied_text(m, s3), "s3\n");
  EXPECT_EQ(places(sibling_selection(m, s3)), "1..1 join -1");
  EXPECT_EQ(places(child_selection(m, s3)), "0..0 join -1");  // a leaf has no halves
  const Selection s2 = sibling_selection(m, pair);
  EXPECT_EQ(places(s2), "2..2 join -1");
  EXPECT_EQ(places(parent_selection(m, s2)), "0..2 join 1");
  EXPECT_EQ(places(sibling_selection(m, root)), "0..2 join 1");  // the root has no other half
  EXPECT_EQ(child_selection(m, branch_selection(m, Side::rows, 2)).down1, 1);
}

TEST(Selection, ABranchOfColumnsAndABlock) {
  const Map m = drawn();
  const Selection columns = branch_selection(m, Side::columns, 0);  // s3 and s1
  EXPECT_EQ(selection_words(m, columns), "2 samples: s3 \xe2\x80\xa6 s1");
  EXPECT_EQ(copied_text(m, columns), "s3\ns1\n");
  EXPECT_EQ(
      saved_table(m, columns),
      "probe\ts3\ts1\n\"b\tc\"\t9\t7\nMYC\t6\t4\nTP53\t3\t1\n\xe5\x9f\xba\xe5\x9b\xa0\t3\t1.50\n");
  const Selection block = block_selection(3, 2, 2, 1);  // corners in either order
  EXPECT_EQ(
      selection_words(m, block),
      "2 genes by 2 samples: TP53 \xe2\x80\xa6 \xe5\x9f\xba\xe5\x9b\xa0, s1 \xe2\x80\xa6 s 2");
  EXPECT_EQ(copied_text(m, block),
            "probe\ts1\t's 2'\nTP53\t1\t2\n\xe5\x9f\xba\xe5\x9b\xa0\t1.50\t2\n");
  EXPECT_EQ(saved_name(m, block_selection(1, 0, 1, 0)), "expr.txt.MYC.txt");
}

// What a close-up shows of each pick and find, in the order drawn, and
// its title and the name its table is offered under.
TEST(CloseUp, HoldsThePicksCellsOrTheNamesFoundInTheOrderDrawn) {
  const Map m = drawn();
  const auto shown = [](const CloseUpPlaces& p) {
    std::string s;
    for (int d : p.down) s += std::to_string(d);
    s += "x";
    for (int a : p.across) s += std::to_string(a);
    return s;
  };
  const struct {
    const char* what;
    CloseUpPlaces places;
    const char* shown;
  } cases[] = {
      {"a branch of genes", close_up_of(m, branch_selection(m, Side::rows, 1)), "01x012"},
      {"a branch of samples", close_up_of(m, branch_selection(m, Side::columns, 0)), "0123x01"},
      {"a block", close_up_of(m, block_selection(3, 2, 1, 1)), "123x12"},
      {"nothing picked", close_up_of(m, Selection()), "x"},
      {"genes found, out of order and twice",
       close_up_of(m, {{Side::rows, 3, true}, {Side::rows, 1, true}, {Side::rows, 3, true}}),
       "13x012"},
      {"a sample found", close_up_of(m, {{Side::columns, 2, true}}), "0123x2"},
      {"nothing found", close_up_of(m, std::vector<Found>{}), "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.places), c.shown) << c.what;
  EXPECT_EQ(close_up_title(m, cases[0].places), "expr.txt: 2 genes x 3 samples");
  EXPECT_EQ(close_up_title(m, cases[5].places), "expr.txt: 4 genes x 1 sample");
  EXPECT_EQ(close_up_name(m, cases[2].places), "expr.txt.close-up-3x2.txt");
}

}  // namespace
