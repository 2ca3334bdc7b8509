// What a point of a heat map's picture falls on, the row a typed name
// finds, the order R draws a tree's leaves in, and the box's words.
#include <gtest/gtest.h>

#include "map/map.h"
#include "platform/text.h"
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

// What a find finds, in its order, and what it says of it.
TEST(FindNames, TakesWholeNamesFirstThenThoseBegunThenTheSamples) {
  Map m = three_by_two();  // from the top: MYC, TP53, tp53bp1, tp53; samples tp53_ko, a
  m.cells = std::make_shared<const TableCells>(std::make_shared<const std::string>(
      "gene a tp53_ko\nTP53 1 2\ntp53bp1 5 5\nMYC 0.5 NA\ntp53 1 1\n"));
  m.rows = {2, 0, 1, 3};
  const auto places = [&](const std::string& text) {
    std::string said;
    for (const Found& f : find_names(m, text))
      said += (f.side == Side::rows ? "r" : "c") + std::to_string(f.place) + " ";
    return said;
  };
  EXPECT_EQ(places("tp53"), "r1 r3 r2 c0 ");  // both named so, then begun, then a sample
  EXPECT_EQ(places("  TP53B\n"), "r2 ");      // blanks pasted around it
  EXPECT_EQ(places("my"), "r0 ");
  EXPECT_EQ(places("a"), "c1 ");
  EXPECT_EQ(places("BRCA"), "");
  EXPECT_EQ(places(" "), "");
  EXPECT_EQ(find_words("tp53", find_names(m, "tp53"), 1),
            "4 names begin with \"tp53\": 2 of 4 (Return or F3 for the next)");
  std::vector<Found> alike = find_names(m, "TP53 ");
  alike.resize(2);  // the two genes named so
  EXPECT_EQ(find_words("TP53 ", alike, 0),
            "2 genes are named \"TP53\": 1 of 2 (Return or F3 for the next)");
  EXPECT_EQ(find_words("my", find_names(m, "my"), 0), "");
  EXPECT_EQ(find_words("BRCA", {}, 0), "No gene or sample has a name that begins with \"BRCA\"");
}

// A list pasted: its names, each once; each found whole, case aside, in
// the order drawn; those missing said.
TEST(FindNames, AListPastedFindsEachNameWholeAndSaysWhatIsMissing) {
  const struct {
    const char* text;
    const char* names;
  } lists[] = {
      {"MYC\nTP53\r\nBRCA1\nmyc\n", "MYC|TP53|BRCA1|"},  // a column, one name twice
      {"MYC, TP53;BRCA1", "MYC|TP53|BRCA1|"},
      {"MYC\tmy gene", "MYC|my gene|"},  // blanks inside a name kept
      {"MYC TP53  BRCA1", "MYC|TP53|BRCA1|"},
      {"TP53\n", ""},  // one name is no list
  };
  for (const auto& l : lists) {
    std::string names;
    for (const std::string& n : listed_names(l.text)) names += n + "|";
    EXPECT_EQ(names, l.names) << l.text;
  }
  Map m = three_by_two();  // from the top: MYC, TP53, tp53bp1, tp53
  m.cells = std::make_shared<const TableCells>(std::make_shared<const std::string>(
      "gene a b\nTP53 1 2\ntp53bp1 5 5\nMYC 0.5 NA\ntp53 1 1\n"));
  m.rows = {2, 0, 1, 3};
  std::vector<std::string> missing;
  const std::vector<Found> found =
      find_listed(m, {"tp53", "BRCA1", "MYC", "tp53bp1", "X"}, &missing);
  std::string places;
  for (const Found& f : found) places += std::to_string(f.place) + " ";
  EXPECT_EQ(places, "0 1 2 3 ");
  EXPECT_EQ(missing, (std::vector<std::string>{"BRCA1", "X"}));
  EXPECT_EQ(listed_words(5, found, missing),
            "3 of 5 names listed are found (4 rows or columns); not found: \"BRCA1\" and 1 more "
            "(Ctrl+Enter shows them close up)");
}

TEST(CellLabel, NamesTheCellAsTheFileWritesItAndTheColourSimpleShows) {
  EXPECT_EQ(cell_label(three_by_two(), 1, 0), "TP53 \xc2\xb7 b \xc2\xb7 2");
  EXPECT_EQ(cell_label(three_by_two(false), 1, 0), "TP53 \xc2\xb7 b \xc2\xb7 2 (scaled 0.71)");
  Map m = three_by_two();
  m.cells = std::make_shared<const TableCells>(std::make_shared<const std::string>(
      "gene a b\nTP53 1 3.14159265358979323846\ntp53bp1 5 5\nMYC 0.5 NA\n"));
  EXPECT_EQ(cell_label(m, 1, 0), "TP53 \xc2\xb7 b \xc2\xb7 3.14159265358979323846");
}

// A missing value is NA, in either kind; "not scaled" is only for a row
// without spread.
TEST(CellLabel, SaysNAForAMissingValue) {
  EXPECT_EQ(cell_label(three_by_two(false), 0, 0), "MYC \xc2\xb7 b \xc2\xb7 NA");
  EXPECT_EQ(cell_label(three_by_two(false), 2, 1),
            "tp53bp1 \xc2\xb7 a \xc2\xb7 5 (not scaled: the row has no spread)");
}

// Long names lose their middles, the longer first, never their starts,
// until the box fits; a tab in a name shows as a mark.
TEST(CellLabel, ShortensLongNamesInTheirMiddleToFit) {
  Map m = three_by_two();
  m.cells = std::make_shared<const TableCells>(std::make_shared<const std::string>(
      "gene \"control\tsample\" b\n"
      "\"ENSG00000141510 tumor protein p53 [Source:HGNC Symbol;Acc:HGNC:11998]\" 1 2\n"
      "x 5 5\ny 0.5 NA\n"));
  const auto characters = [](const std::string& t) {
    return static_cast<int>(platform::utf8_count(t));
  };
  const std::string whole = cell_label(m, 1, 1);
  EXPECT_EQ(whole,
            "ENSG00000141510 tumor protein p53 [Source:HGNC Symbol;Acc:HGNC:11998] \xc2\xb7 "
            "control\xe2\x86\x92sample \xc2\xb7 1");
  for (const int width : {60, 40, 30}) {
    const std::string fitted = cell_label(m, 1, 1, width, characters);
    EXPECT_LE(characters(fitted), width) << fitted;
    EXPECT_EQ(fitted.rfind("ENSG0", 0), 0u) << fitted;  // its start
    EXPECT_EQ(fitted.substr(fitted.size() - 1), "1");   // and the value
  }
  EXPECT_EQ(cell_label(m, 1, 1, 1000, characters), whole);
}

TEST(LeafOrder, TakesEachJoinsFirstMemberFirst) {
  // ((2, (1, 4)), 3) as R's hclust merges it.
  const Tree tree{{{{-1, -4}}, {{-2, 1}}, {{2, -3}}}, {1, 2, 3}};
  EXPECT_EQ(leaf_order(tree), (std::vector<int>{2, 1, 4, 3}));
  EXPECT_TRUE(leaf_order(Tree()).empty());
}

}  // namespace
