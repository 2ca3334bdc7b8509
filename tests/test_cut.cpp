// Cuts across a heat map's trees, judged by R: on tables of many shapes,
// with ties and near ties, each cut from one group to every leaf alone (and
// back) is R's cutree of the tree it drew at that height, its groups
// numbered in the order drawn; the table and the gene sets it copies read back in R and pandas.
#include <gtest/gtest.h>

#include <random>

#include "harness/support.h"
#include "map/cut.h"
#include "map/report.h"
#include "map/tree.h"
#include "r/map_profile.h"
#include "r/r_script.h"
#include "table/cells.h"

namespace {

// The groups of a cut by the table's rows (or columns), from 0.
std::string groups_by_index(const Map& map, const Cut& cut) {
  const std::vector<int>& order = cut.side == Side::rows ? map.rows : map.columns;
  std::vector<int> group(order.size());
  for (size_t place = 0; place < order.size(); ++place)
    group[static_cast<size_t>(order[place])] = group_of(cut, static_cast<int>(place));
  std::string text;
  for (int g : group) text += " " + std::to_string(g);
  return text;
}

TEST(Cut, EachStepIsRsCutreeOfTheDrawnTreeNumberedAsDrawn) {
  gui::TempDir dir;
  std::mt19937 random(44);
  // Besides the tied tables, one whose rows repeat a pattern: R's heights
  // then come in pairs an ulp apart, with no number between them.
  struct Shape {
    int rows, columns;
    std::string text;
  } shapes[] = {{2, 3, ""},   {7, 2, ""},   {30, 12, ""},
                {200, 6, ""}, {12, 40, ""}, {20, 6, gui::named_table()}};
  const HeatmapChoice clustered{"green", "red", true, SaveFormat::jpeg};
  gui::write_text(dir.path() / "profile.R", map_profile_text("report.txt", ""));
  std::string run;
  for (size_t n = 0; n < std::size(shapes); ++n) {
    const std::string name = "t" + std::to_string(n) + ".txt";
    if (shapes[n].text.empty())
      shapes[n].text = gui::tied_table(shapes[n].rows, shapes[n].columns, random);
    gui::write_text(dir.path() / name, shapes[n].text);
    gui::write_text(dir.path() / (name + ".R"), r_script_text(name, clustered));
    run += "source('" + name + ".R')\nfile.rename('report.txt', '" + name + ".report')\n";
  }
  gui::write_text(dir.path() / "run.R", run);
  const std::string in_dir = "cd " + gui::quote(dir.path().string()) + " && ";
  ASSERT_EQ(gui::sh(in_dir + "R_PROFILE=profile.R Rscript run.R >/dev/null 2>&1; echo $?"), "0\n");

  std::string judge = "suppressPackageStartupMessages(library(gplots))\n";
  for (size_t n = 0; n < std::size(shapes); ++n) {
    const std::string name = "t" + std::to_string(n) + ".txt";
    Map map;
    ASSERT_FALSE(read_map_report(gui::read_text(dir.path() / (name + ".report")), shapes[n].rows,
                                 shapes[n].columns, &map));
    map.row_joins = drawn_joins(map, Side::rows);
    map.column_joins = drawn_joins(map, Side::columns);
    // From one group, ] to every leaf alone, then [ back.
    std::string cuts;
    for (const Side side : {Side::rows, Side::columns}) {
      const size_t leaves = side == Side::rows ? map.rows.size() : map.columns.size();
      double top = 0;
      for (const Join& j : side == Side::rows ? map.row_joins : map.column_joins)
        top = std::max(top, j.height);
      Cut cut = cut_at(map, side, top + 1);
      ASSERT_EQ(cut.groups.size(), 1u);
      EXPECT_FALSE(cut_moved(map, &cut, false)) << "fewer than one group";
      std::vector<double> down;
      for (size_t step = 0; step < leaves && cut_moved(map, &cut, true); ++step) {
        down.push_back(cut.height);
        char h[40];
        std::snprintf(h, sizeof h, "%.17g", cut.height);
        cuts += std::string(side == Side::rows ? "row" : "col") + " " + h +
                groups_by_index(map, cut) + "\n";
      }
      EXPECT_EQ(cut.groups.size(), leaves) << name;
      for (size_t i = down.size(); i-- > 1;) {
        ASSERT_TRUE(cut_moved(map, &cut, false));
        EXPECT_EQ(cut.height, down[i - 1]) << name;
      }
    }
    gui::write_text(dir.path() / (name + ".cuts"), cuts);
    judge += "local({\ninfile <- '" + name + "'\n" + reading_lines() + naming_line() +
             "jpeg(tempfile(), width=20, height=20, units='cm', res=600)\n"
             "h <- " +
             plot_call(clustered) +
             "invisible(dev.off())\n"
             "for (line in readLines(paste0(infile, '.cuts'))) {\n"
             "  f <- strsplit(line, ' ')[[1]]\n"
             "  side <- f[1]; height <- as.numeric(f[2]); ours <- as.integer(f[-(1:2)])\n"
             "  drawn <- as.hclust(h[[paste0(side, 'Dendrogram')]])\n"
             "  order <- if (side == 'row') rev(h$rowInd) else h$colInd\n"
             "  r <- cutree(drawn, h = height)\n"
             "  r <- match(r, unique(r[order]))\n"
             "  if (!identical(unname(r), ours)) cat(infile, side, height, ':', ours, 'R:', r, "
             "'\\n')\n"
             "}\n"
             "})\n";
  }
  gui::write_text(dir.path() / "judge.R", judge);
  EXPECT_EQ(gui::sh(in_dir + "Rscript judge.R 2>&1"), "");
}

// Four genes from the top TP53, "x\ty" (a tab in its quoted name), MYC,
// BRCA1; their tree ((TP53, x y), (MYC, BRCA1)) cut into two.
TEST(Cut, TheTableAndTheGeneSetsReadBackInRAndPandas) {
  Map m;
  m.data_path = "/d/expr.txt";
  m.rows = {0, 1, 2, 3};
  m.columns = {0, 1};
  m.cells = std::make_shared<const TableCells>(std::make_shared<const std::string>(
      "probe s1 s2\nTP53 1 2\n\"x\ty\" 1 2\nMYC 5 6\nBRCA1 5 7\n"));
  m.row_joins = {{0, 0, 0, 0, 1, 2, 0, 1}, {0, 0, 0, 0, 1.5, 2, 2, 3}, {0, 0, 0, 0, 6, -1, 0, 3}};
  const Cut cut = cut_at(m, Side::rows, 3);
  EXPECT_EQ(cut_words(cut), "2 groups of genes: 2, 2 (height 3)");
  EXPECT_EQ(group_words(cut, 2), "group 2 of 2: 2 genes");
  EXPECT_EQ(cut_name(m, cut), "expr.txt.groups-2.txt");
  gui::TempDir dir;
  gui::write_text(dir.path() / "groups.txt", cut_table(m, cut));
  gui::write_text(dir.path() / "groups.gmt", cut_gmt(m, cut));
  const std::string in_dir = "cd " + gui::quote(dir.path().string()) + " && ";
  EXPECT_EQ(
      gui::sh(in_dir + "Rscript -e 't <- read.delim(\"groups.txt\", stringsAsFactors = FALSE); "
                       "cat(names(t), t$probe, t$group, sep = \"|\"); "
                       "g <- strsplit(readLines(\"groups.gmt\"), \"\\t\"); "
                       "cat(\"\\n\", sapply(g, function(s) paste(s[-2], collapse = \",\")))' 2>&1"),
      "probe|group|TP53|x\ty|MYC|BRCA1|1|1|2|2\n group1,TP53,x y group2,MYC,BRCA1");
  EXPECT_EQ(
      gui::sh(in_dir + "/usr/bin/python3 -c 'import pandas as pd; t = pd.read_csv(\"groups.txt\", "
                       "sep=\"\\t\"); print(list(t.probe), list(t.group))' 2>&1"),
      "['TP53', 'x\\ty', 'MYC', 'BRCA1'] [1, 1, 2, 2]\n");
  EXPECT_NE(cut_gmt(m, cut).find("group1\texpr.txt: group 1 of 2 of the genes, cut at height 3\t"),
            std::string::npos);
}

}  // namespace
