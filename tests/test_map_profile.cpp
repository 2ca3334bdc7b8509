// The map of a heat map told by temp.R's own run, judged by R: on tables
// of many shapes, with ties, missing values and constant rows, of both
// kinds, the panel, order and trees the profile has R report are those R
// draws with; and R, with the profile, draws and prints what it would
// without it, its user's and site's own profiles read all the same.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "harness/judge.h"
#include "harness/support.h"
#include "map/report.h"
#include "render/map_profile.h"

namespace {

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

// The words of a report's line, as it writes them, blanks at its end aside.
std::string line_of(const std::string& report, const std::string& what) {
  const size_t at = report.find("\n" + what + " ");
  if (at == std::string::npos) return "";
  std::string line = report.substr(at + 1, report.find('\n', at + 1) - at - 1);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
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
    gui::write_text(dir.path() / name, table(s.rows, s.columns, random));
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
    }
  }
}

// What R prints and draws is the same with the profile as without it,
// and the profiles R would read, the user's and the site's, are read.
TEST(MapProfile, ChangesNothingRDrawsOrPrintsAndReadsTheOtherProfiles) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "data.txt", gui::expression_table(30, 6));
  gui::write_text(dir.path() / ".Rprofile", "cat('the user\\'s profile\\n')\n1 + 1\n");
  gui::write_text(dir.path() / "site.R", "cat('the site\\'s profile\\n')\n");
  gui::write_text(dir.path() / "profile.R", map_profile_text("report.txt", "site.R"));
  for (const HeatmapChoice& choice : {clustered, simple}) {
    gui::write_text(dir.path() / "temp.R", r_script_text("data.txt", choice));
    const std::string run = "cd " + gui::quote(dir.path().string()) + " && HOME=. ";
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

}  // namespace
