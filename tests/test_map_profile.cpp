// The map of a heat map told by temp.R's own run, judged by R: on tables
// of many shapes, with ties, missing values and constant rows, of both
// kinds, the panel, order and trees the profile has R report are those R
// draws with; and R, with the profile, draws and prints what it would
// without it, its user's and site's own profiles read all the same.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "decode/jpeg.h"
#include "harness/judge.h"
#include "harness/support.h"
#include "map/report.h"
#include "map/tree.h"
#include "r/map_profile.h"

namespace {

namespace fs = std::filesystem;

// The words of a report's line, as it writes them, blanks at its end aside.
std::string line_of(const std::string& report, const std::string& what) {
  const size_t at = report.find("\n" + what + " ");
  if (at == std::string::npos) return "";
  std::string line = report.substr(at + 1, report.find('\n', at + 1) - at - 1);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Each join where R's drawing puts it, told by the cells' panel alone: the
// rows' tree runs from the picture's left edge (1.04 times the largest
// height H) to the panel's (-0.04 H), its leaves on the panel's rows; the
// columns' tree from the top edge down to the panel's, on its columns.
void expect_joins_where_r_draws_them(const Map& ours, const Map& r) {
  for (const Side side : {Side::rows, Side::columns}) {
    // R's tree, which the report holds as R gave it (see the lines above).
    const std::optional<Tree>& drawn = side == Side::rows ? ours.row_tree : ours.column_tree;
    ASSERT_TRUE(drawn.has_value());
    const Tree& tree = *drawn;
    const std::vector<Join> joins = drawn_joins(ours, side);
    ASSERT_EQ(joins.size(), tree.merge.size());
    double top = 0;
    for (double h : tree.height) top = std::max(top, h);
    if (top == 0) continue;  // R's axis of a flat tree is its own
    const bool rows = side == Side::rows;
    const double n = static_cast<double>(tree.merge.size() + 1);
    const double cell = rows ? (r.bottom - r.top) / n : (r.right - r.left) / n;
    // A leaf's position p (from 1, in the order drawn), in pixels.
    const auto leaf_pixel = [&](double p) {
      return rows ? r.bottom - (p - 0.5) * cell : r.left + (p - 0.5) * cell;
    };
    std::vector<double> position(tree.merge.size() + 2, 0);
    const std::vector<int> order = leaf_order(tree);
    for (size_t p = 0; p < order.size(); ++p) position[static_cast<size_t>(order[p])] = p + 1.0;
    std::vector<double> middle(tree.merge.size());
    for (size_t k = 0; k < tree.merge.size(); ++k) {
      const auto at = [&](int m) {
        return m < 0 ? position[static_cast<size_t>(-m)] : middle[m - 1];
      };
      const double a = at(tree.merge[k][0]), b = at(tree.merge[k][1]);
      middle[k] = (a + b) / 2;
      const double across = (1.04 * top - tree.height[k]) / (1.08 * top) * (rows ? r.left : r.top);
      const Join& j = joins[k];
      SCOPED_TRACE("join " + std::to_string(k + 1) + (rows ? " of the rows" : " of the columns"));
      EXPECT_LT(std::abs((rows ? j.x0 : j.y0) - across), 1.0);
      EXPECT_LT(std::abs((rows ? j.y0 : j.x0) - leaf_pixel(a)), 1.0);
      EXPECT_LT(std::abs((rows ? j.y1 : j.x1) - leaf_pixel(b)), 1.0);
    }
  }
}

const HeatmapChoice clustered{"green", "red", true, SaveFormat::jpeg};
const HeatmapChoice simple{"blue", "yellow", false, SaveFormat::jpeg};

TEST(MapProfile, TellsThePanelOrderAndTreesRDrawsWith) {
  gui::TempDir dir;
  std::mt19937 random(20261225);
  const struct {
    int rows, columns;
  } shapes[] = {{2, 2}, {3, 5}, {10, 3}, {60, 26}, {200, 8}, {3000, 4}, {40, 300}, {25, 25}};
  // One R session, started as the program starts R: each table's very
  // temp.R, its report kept, then R's judgement.
  gui::write_text(dir.path() / "profile.R", map_profile_text("report.txt", ""));
  std::string r;
  int n = 0;
  for (const auto& s : shapes) {
    const std::string name = "t" + std::to_string(n++) + ".txt";
    gui::write_text(dir.path() / name, gui::tied_table(s.rows, s.columns, random));
    for (const HeatmapChoice& choice : {clustered, simple}) {
      const std::string out = name + (choice.clustered ? ".c" : ".s");
      gui::write_text(dir.path() / (out + ".R"), r_script_text(name, choice));
      r += "source('" + out + ".R')\nfile.rename('report.txt', '" + out + ".ours')\n";
      r += "sink('" + out + ".r')\n" + gui::r_judge(name, choice) + "sink()\n";
    }
  }
  gui::write_text(dir.path() / "all.R", r);
  ASSERT_EQ(gui::sh("cd " + gui::quote(dir.path().string()) +
                    " && R_PROFILE=profile.R Rscript all.R > /dev/null 2> err.txt; echo $?"),
            "0\n")
      << gui::read_text(dir.path() / "err.txt");
  n = 0;
  for (const auto& s : shapes) {
    const std::string name = "t" + std::to_string(n++) + ".txt";
    for (const HeatmapChoice& choice : {clustered, simple}) {
      SCOPED_TRACE(std::to_string(s.rows) + " x " + std::to_string(s.columns) +
                   (choice.clustered ? " clustered" : " simple"));
      const std::string out = name + (choice.clustered ? ".c" : ".s");
      const std::string ours = gui::read_text(dir.path() / (out + ".ours"));
      const std::string theirs = gui::read_text(dir.path() / (out + ".r"));
      Map mine, r_map;
      ASSERT_FALSE(read_map_report(ours, s.rows, s.columns, &mine)) << ours.substr(0, 300);
      ASSERT_FALSE(read_map_report(theirs, s.rows, s.columns, &r_map)) << theirs.substr(0, 300);
      EXPECT_EQ(mine.rows, r_map.rows);
      EXPECT_EQ(mine.columns, r_map.columns);
      for (const auto& [a, b] : {std::pair{mine.left, r_map.left},
                                 {mine.right, r_map.right},
                                 {mine.top, r_map.top},
                                 {mine.bottom, r_map.bottom}})
        EXPECT_LT(std::abs(a - b), 1.0) << a << " against " << b;
      // The trees as drawn: R's merges and heights, to the last digit.
      EXPECT_EQ(mine.row_tree.has_value(), choice.clustered);
      EXPECT_EQ(mine.column_tree.has_value(), choice.clustered);
      for (const char* line : {"rowmerge", "rowheight", "colmerge", "colheight"})
        EXPECT_EQ(line_of(ours, line), line_of(theirs, line)) << line;
      if (choice.clustered) expect_joins_where_r_draws_them(mine, r_map);
    }
  }
}

// Every join of a clustered heat map's trees, where the map puts it, lies
// on the lines R drew: the middle of each join, in the display picture.
TEST(MapProfile, EveryJoinLiesOnTheLinesOfThePicture) {
  gui::TempDir dir;
  std::mt19937 random(27);
  gui::write_text(dir.path() / "data.txt", gui::tied_table(27, 9, random));
  gui::write_text(dir.path() / "profile.R", map_profile_text("report.txt", ""));
  gui::write_text(dir.path() / "temp.R", r_script_text("data.txt", clustered));
  gui::sh("cd " + gui::quote(dir.path().string()) + " && R_PROFILE=profile.R Rscript temp.R 2>&1");
  Map map;
  ASSERT_FALSE(read_map_report(gui::read_text(dir.path() / "report.txt"), 27, 9, &map));
  Pixels picture;
  ASSERT_TRUE(JpegFile((dir.path() / "data.txt.jpg").string()).decode(8, &picture));
  // Dark within a pixel of the point: the lines are some 6 pixels wide.
  const auto dark = [&](double x, double y) {
    int least = 255;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
        const unsigned char* p = &picture.data[(static_cast<size_t>(py) * picture.w + px) * 3];
        least = std::min(least, (p[0] + p[1] + p[2]) / 3);
      }
    return least < 96;
  };
  int joins = 0;
  for (const Side side : {Side::rows, Side::columns})
    for (const Join& j : drawn_joins(map, side)) {
      EXPECT_TRUE(dark((j.x0 + j.x1) / 2, (j.y0 + j.y1) / 2)) << j.x0 << ", " << j.y0;
      ++joins;
    }
  EXPECT_EQ(joins, 26 + 8);
}

// What R prints and draws is the same with the profile as without it,
// and the profiles R would read, the user's and the site's, are read;
// so are R's words when the plot call fails.
TEST(MapProfile, ChangesNothingRDrawsOrPrintsAndReadsTheOtherProfiles) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "data.txt", gui::expression_table(30, 6));
  gui::write_text(dir.path() / "one.txt", "gene s1\ng1 1\ng2 2\ng3 3\n");
  gui::write_text(dir.path() / ".Rprofile", "cat('the user\\'s profile\\n')\n1 + 1\n");
  gui::write_text(dir.path() / "site.R", "cat('the site\\'s profile\\n')\n");
  gui::write_text(dir.path() / "profile.R", map_profile_text("report.txt", "site.R"));
  const std::string run = "cd " + gui::quote(dir.path().string()) + " && HOME=. ";
  for (const HeatmapChoice& choice : {clustered, simple}) {
    SCOPED_TRACE(choice.clustered ? "clustered, a column" : "simple, a column");
    gui::write_text(dir.path() / "temp.R", r_script_text("one.txt", choice));
    const std::string plain = gui::sh(run + "R_PROFILE=site.R Rscript temp.R 2>&1");
    EXPECT_NE(plain.find("Error in heatmap"), std::string::npos) << plain;
    EXPECT_EQ(gui::sh(run + "R_PROFILE=profile.R Rscript temp.R 2>&1"), plain);
  }
  for (const HeatmapChoice& choice : {clustered, simple}) {
    gui::write_text(dir.path() / "temp.R", r_script_text("data.txt", choice));
    const std::string plain = gui::sh(run + "R_PROFILE=site.R Rscript temp.R 2>&1");
    const std::string before = gui::read_text(dir.path() / "data.txt.jpg");
    const std::string hooked = gui::sh(run + "R_PROFILE=profile.R Rscript temp.R 2>&1");
    EXPECT_EQ(hooked, plain);
    EXPECT_NE(plain.find("the site's profile\nthe user's profile\n[1] 2\n"), std::string::npos)
        << plain;
    EXPECT_TRUE(gui::read_text(dir.path() / "data.txt.jpg") == before) << "another picture";
    EXPECT_NE(gui::read_text(dir.path() / "report.txt").find("\nend\n"), std::string::npos);
  }
}

// A user's own R options that change how R writes numbers (a decimal
// comma, scientific notation forced) leave the report readable.
TEST(MapProfile, AUsersNumberOptionsLeaveTheReportReadable) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "data.txt", gui::expression_table(12, 4));
  gui::write_text(dir.path() / ".Rprofile", "options(OutDec = \",\", scipen = -10)\n");
  gui::write_text(dir.path() / "profile.R", map_profile_text("report.txt", ""));
  gui::write_text(dir.path() / "temp.R", r_script_text("data.txt", clustered));
  gui::sh("cd " + gui::quote(dir.path().string()) +
          " && HOME=. R_PROFILE=profile.R Rscript temp.R > /dev/null 2>&1");
  Map map;
  const std::string report = gui::read_text(dir.path() / "report.txt");
  EXPECT_FALSE(read_map_report(report, 12, 4, &map)) << report.substr(0, 300);
  EXPECT_EQ(line_of(report, "device"), "device 4724 4724");
}

// temp.R's second drawing takes the first's clustering instead of
// clustering again, and R draws and prints byte for byte what it would
// without the profile: in each format, on tied counts, duplicated rows and
// columns, missing cells, and a table on which R fails.
TEST(MapProfile, TheSecondDrawingReusesTheFirstsClusteringAndChangesNothing) {
  gui::TempDir dir;
  std::mt19937 random(40);
  std::string counts = "gene";
  for (int c = 1; c <= 7; ++c) counts += " s" + std::to_string(c);
  for (int r = 1; r <= 40; ++r) {
    counts += "\ng" + std::to_string(r);
    for (int c = 1; c <= 7; ++c) counts += " " + std::to_string(random() % 4);
  }
  const struct {
    const char* what;
    std::string table;
    SaveFormat format;
  } cases[] = {
      {"tied counts", counts + "\n", SaveFormat::tiff},
      {"duplicated rows and columns",
       "gene a b a2 c\ng1 1 2 1 5\ng2 3 1 3 2\ng1b 1 2 1 5\ng3 4 4 4 1\ng2b 3 1 3 2\n",
       SaveFormat::png},
      {"missing cells", "gene a b c d\ng1 1 NA 3 2\ng2 NA 2 2 1\ng3 3 1 NA 4\ng4 2 2 3 NA\n",
       SaveFormat::jpeg},
      {"two rows that share no sample", "gene a b\ng1 1 NA\ng2 NA 2\ng3 3 4\n", SaveFormat::tiff},
  };
  gui::write_text(dir.path() / "none.R", "");
  gui::write_text(dir.path() / "profile.R", map_profile_text("report.txt", ""));
  const std::string run = "cd " + gui::quote(dir.path().string()) + " && R_PROFILE=";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const HeatmapChoice choice{"green", "red", true, c.format};
    gui::write_text(dir.path() / "data.txt", c.table);
    gui::write_text(dir.path() / "temp.R", r_script_text("data.txt", choice));
    const fs::path saved = dir.path() / ("data.txt" + saved_picture_path("", c.format));
    const fs::path shown = dir.path() / "data.txt.jpg";
    std::string pictures[2], printed[2], said[2];
    for (int hooked = 0; hooked < 2; ++hooked) {
      fs::remove(saved), fs::remove(shown);
      gui::sh(run + (hooked ? "profile.R" : "none.R") + " Rscript temp.R > out.txt 2> err.txt");
      pictures[hooked] = gui::read_text(saved) + gui::read_text(shown);
      printed[hooked] = gui::read_text(dir.path() / "out.txt");
      said[hooked] = gui::read_text(dir.path() / "err.txt");
    }
    EXPECT_TRUE(pictures[1] == pictures[0]) << "other pictures";
    EXPECT_EQ(printed[1], printed[0]);
    EXPECT_EQ(said[1], said[0]);
    const std::string report = gui::read_text(dir.path() / "report.txt");
    if (pictures[0].empty()) {
      EXPECT_NE(said[0].find("Calls:"), std::string::npos) << said[0];
    } else {
      // Each tree's distances, clustering, dendrogram and its reordering.
      EXPECT_EQ(line_of(report, "reused"), "reused 8") << report;
    }
    fs::remove(dir.path() / "report.txt");
  }
}

}  // namespace
