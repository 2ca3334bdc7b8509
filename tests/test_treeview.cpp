// The clustering saved for Java TreeView, judged by R: on tables of many
// shapes, with ties and missing values, every cut of the saved row and
// column trees into 2 to 6 groups is R's cutree of the trees it drew, and
// the .cdt holds the table's values in the order drawn.
#include <gtest/gtest.h>

#include <random>

#include "harness/support.h"
#include "map/report.h"
#include "map/treeview.h"
#include "r/map_profile.h"
#include "r/r_script.h"
#include "table/cells.h"

namespace {

// A merge follows R's hclust: -4 is the fourth leaf, written GENE3X because ids count from 0, and
// 1 is the first join, NODE1X. The similarity is one minus the height over the greatest height, so
// heights 1, 2 and 4 give 1 - 1/4 = 0.75, 0.5 and 0.
TEST(TreeText, NamesEachJoinItsMembersAndItsSimilarity) {
  const Tree tree{{{{-1, -4}}, {{-2, 1}}, {{2, -3}}}, {1, 2, 4}};
  EXPECT_EQ(tree_text(tree, "GENE"),
            "NODE1X\tGENE0X\tGENE3X\t0.75\n"
            "NODE2X\tGENE1X\tNODE1X\t0.5\n"
            "NODE3X\tNODE2X\tGENE2X\t0\n");
}

// Both orders are reversed, so the file's second row, z, comes first yet keeps the id GENE1X: ids
// follow the file, positions follow the drawing. The quoted tab in a name becomes a space, as a
// raw one would split the field, and NA becomes an empty field.
TEST(CdtText, HoldsTheTableInTheOrderDrawnWithTheIdsOfTheFile) {
  Map map;
  map.rows = {1, 0};
  map.columns = {1, 0};
  map.cells = std::make_shared<const TableCells>(
      std::make_shared<const std::string>("probe a \"b\tc\"\n\"x\ty\" 1.5 NA\nz 2 3\n"));
  EXPECT_EQ(cdt_text(map),
            "GID\tprobe\tNAME\tGWEIGHT\tb c\ta\n"
            "AID\t\t\t\tARRY1X\tARRY0X\n"
            "EWEIGHT\t\t\t\t1\t1\n"
            "GENE1X\tz\tz\t1\t3\t2\n"
            "GENE0X\tx y\tx y\t1\t\t1.5\n");
}

TEST(TreeView, TheSavedTreesCutAsRCutsTheTreesItDrew) {
  gui::TempDir dir;
  // The fixed seed gives the same random stream on each run, so a failure can be repeated.
  std::mt19937 random(34);
  const struct {
    int rows, columns;
  } shapes[] = {{2, 3}, {7, 2}, {30, 12}, {200, 6}, {3000, 3}, {12, 300}};
  const HeatmapChoice clustered{"green", "red", true, SaveFormat::jpeg};
  gui::write_text(dir.path() / "profile.R", map_profile_text("report.txt", ""));
  std::string run;
  int n = 0;
  for (const auto& s : shapes) {
    const std::string name = "t" + std::to_string(n++) + ".txt";
    gui::write_text(dir.path() / name, gui::tied_table(s.rows, s.columns, random));
    gui::write_text(dir.path() / (name + ".R"), r_script_text(name, clustered));
    // One R process runs all the scripts and each reports to report.txt, so the report is renamed
    // before the next script can replace it.
    run += "source('" + name + ".R')\nfile.rename('report.txt', '" + name + ".report')\n";
  }
  gui::write_text(dir.path() / "run.R", run);
  const std::string in_dir = "cd " + gui::quote(dir.path().string()) + " && ";
  // The echo turns Rscript's exit status into the text compared here; R's own output is dropped.
  ASSERT_EQ(gui::sh(in_dir + "R_PROFILE=profile.R Rscript run.R >/dev/null 2>&1; echo $?"), "0\n");
  // The program's files from R's report, then R's judgement of them.
  std::string judge =
      "suppressPackageStartupMessages(library(gplots))\n"
      "tree_of <- function(file, leaf) {\n"
      "  t <- read.delim(file, header = FALSE, stringsAsFactors = FALSE)\n"
      "  id <- function(x) ifelse(startsWith(x, 'NODE'), as.integer(gsub('\\\\D', '', x)),\n"
      "                           -(as.integer(gsub('\\\\D', '', x)) + 1))\n"
      "  structure(list(merge = cbind(id(t[[2]]), id(t[[3]])), height = 1 - t[[4]],\n"
      "                 order = seq_len(nrow(t) + 1)), class = 'hclust')\n"
      "}\n"
      "same <- function(a, b) length(unique(paste(a, b))) == length(unique(a)) &&\n"
      "  length(unique(a)) == length(unique(b))\n";
  // Counting restarts so that the names match the first loop's files. Group numbers may differ
  // between equal cuts, so same() counts pairs: 1,1,2 against 2,2,1 gives two distinct pairs, as
  // many as either side has labels.
  n = 0;
  for (const auto& s : shapes) {
    const std::string name = "t" + std::to_string(n++) + ".txt";
    const std::string text = gui::read_text(dir.path() / name);
    Map map;
    ASSERT_FALSE(
        read_map_report(gui::read_text(dir.path() / (name + ".report")), s.rows, s.columns, &map));
    map.cells = std::make_shared<const TableCells>(std::make_shared<const std::string>(text));
    // tree_of reads these lines back into an hclust: NODE2X becomes 2, GENE0X becomes -1, and the
    // similarity becomes a height again.
    gui::write_text(dir.path() / (name + ".gtr"), tree_text(*map.row_tree, "GENE"));
    gui::write_text(dir.path() / (name + ".atr"), tree_text(*map.column_tree, "ARRY"));
    // The judge drops the AID and EWEIGHT rows and the four leading columns before it compares
    // values. R's rowInd runs from the bottom of the picture upwards, hence the rev() there.
    gui::write_text(dir.path() / (name + ".cdt"), cdt_text(map));
    // R's own call, for the trees it draws; and the .cdt read back.
    judge += "local({\ninfile <- '" + name + "'\n" + reading_lines() + naming_line() +
             "jpeg(tempfile(), width=20, height=20, units='cm', res=600)\n"
             "h <- " +
             plot_call(clustered) +
             "invisible(dev.off())\n"
             "for (side in c('row', 'col')) {\n"
             "  drawn <- as.hclust(h[[paste0(side, 'Dendrogram')]])\n"
             "  ours <- tree_of(paste0(infile, if (side == 'row') '.gtr' else '.atr'))\n"
             "  for (k in 2:min(6, length(drawn$order)))\n"
             "    if (!same(cutree(drawn, k), cutree(ours, k))) cat('cut', side, k, '\\n')\n"
             "}\n"
             "cdt <- read.delim(paste0(infile, '.cdt'), check.names = FALSE, "
             "stringsAsFactors = FALSE)\n"
             "values <- sapply(cdt[-(1:2), -(1:4)], as.numeric)\n"
             "drawn <- genexp[rev(h$rowInd), h$colInd]\n"
             "if (!isTRUE(all.equal(unname(values), unname(drawn)))) cat('values\\n')\n"
             "if (!identical(cdt$NAME[-(1:2)], rownames(drawn))) cat('names\\n')\n"
             "})\n";
  }
  gui::write_text(dir.path() / "judge.R", judge);
  // The judge prints only differences, and stderr is joined in, so an R error fails the test as
  // well.
  EXPECT_EQ(gui::sh(in_dir + "Rscript judge.R 2>&1"), "");
}

}  // namespace
