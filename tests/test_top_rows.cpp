// The table of a table's most variable rows: chosen as R's var ranks them,
// copied byte for byte, never over a file of the user's; and the way to it
// from a table too big to cluster, end to end with the real program and R.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "harness/gui.h"
#include "render/top_rows.h"

namespace {

using gui::seconds;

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
      "\"my gene\"\t1\t2\t3\r\n"       // variance 1
      "flat\t5\t5\t5\r\n"               // equal values: never
      "'g 2'\t1\t NA\t9  # far\r\n"     // 32
      "empty\tNA\tNA\tNA\r\n"           // no numbers: never
      "g3\t0\t10\t20";                  // 100, no line end
  const TopRows top = top_rows_table(table, 2, "expr.txt");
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
  const std::string by_r = gui::sh(
      "Rscript -e 't <- read.table(\"" + data.string() +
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

TEST(WriteTopRows, ReplacesItsOwnTableAndNoOtherFile) {
  gui::TempDir dir;
  const std::string data = (dir.path() / "x.txt").string();
  gui::write_text(data, "gene s1 s2\ng1 1 2\ng2 1 5\ng3 2 2\n");
  const std::string original = gui::read_text(data);
  std::string written;
  ASSERT_FALSE(write_top_rows(data, 500, &written));
  EXPECT_EQ(written, data + ".top500.txt");
  EXPECT_EQ(gui::read_text(written),
            "# Made by Brindlewoodcraft5: the 2 most variable of the 3 rows of x.txt\n"
            "gene s1 s2\ng1 1 2\ng2 1 5\n");
  gui::write_text(data, "gene s1 s2\ng1 1 2\ng2 1 5\ng3 2 9\n");
  ASSERT_FALSE(write_top_rows(data, 500, &written));  // its own: replaced
  EXPECT_NE(gui::read_text(written).find("g3 2 9"), std::string::npos);

  const std::string theirs = data + ".top1000.txt";
  gui::write_text(theirs, "gene s1 s2\nmine 1 2\n");
  const DataProblem refused = write_top_rows(data, 1000, &written);
  EXPECT_EQ(refused.what, "a file of that name is there, and this program did not write it");
  EXPECT_EQ(gui::read_text(theirs), "gene s1 s2\nmine 1 2\n");

  // Where the table cannot be written, the reason.
  gui::fs::create_directory(dir.path() / ".x.txt.top2000.txt.partial");
  EXPECT_EQ(write_top_rows(data, 2000, &written).what, "Is a directory");
  EXPECT_FALSE(gui::fs::exists(data + ".top2000.txt"));
  EXPECT_EQ(gui::read_text(data), "gene s1 s2\ng1 1 2\ng2 1 5\ng3 2 9\n");
  (void)original;
}

TEST(OfferedRowCounts, StayWithinAMinuteAndTheFreeMemory) {
  const struct {
    long rows;
    long long available;
    std::vector<long> counts;
  } cases[] = {
      {60000, 0, {500, 1000, 2000, 5000}},
      {60000, 20'000'000'000LL, {500, 1000, 2000, 5000}},
      {3000, 20'000'000'000LL, {500, 1000, 2000}},
      {60000, 350'000'000LL, {500, 1000}},
      {60000, 100'000'000LL, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(offered_row_counts({c.rows, 24}, c.available), c.counts) << c.available;
}

class WayOut : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::write_fltk_prefs(dir.path());
    launch.cwd = dir.path();
    launch.env["HOME"] = dir.path().string();
  }
  void start(int rows) {
    gui::write_text(data, gui::expression_table(rows, 24));
    original = gui::read_text(data);
    program = std::make_unique<gui::Program>(launch);
    main = gui::wait_window("Brindlewoodcraft5");
  }
  // The heat map of the table of the most variable rows, drawn.
  void expect_drawn(const gui::fs::path& top, int rows) {
    const std::vector<gui::Window> viewers = gui::wait_windows_of_size(1000, 1000, 1, seconds(120));
    ASSERT_EQ(viewers.size(), 1u) << program->err();
    EXPECT_EQ(gui::picture_size(top.string() + ".jpg"), std::make_pair(4724, 4724));
    std::istringstream lines(gui::read_text(top));
    int count = 0;
    for (std::string line; std::getline(lines, line);) ++count;
    EXPECT_EQ(count, rows + 2);  // the note and the header too
    for (const gui::Window& w : gui::windows()) EXPECT_FALSE(gui::is_message(w)) << w.name;
  }
  void TearDown() override { EXPECT_TRUE(gui::read_text(data) == original) << "data changed"; }

  gui::XServer x;
  gui::TempDir dir;
  const gui::fs::path data = dir.path() / "genome.txt";
  std::string original;
  gui::Launch launch;
  std::unique_ptr<gui::Program> program;
  gui::Window main;
};

TEST_F(WayOut, OneClickFromTheRefusalDrawsTheMostVariableRows) {
  start(60000);
  const gui::Window message = gui::create_from(main, "genome.txt");
  ASSERT_TRUE(gui::is_message(message)) << program->err();
  int x = 0, y = 0;
  ASSERT_TRUE(gui::find_word(message, "Cluster", &x, &y)) << gui::ocr(message);
  gui::click(message, x, y);
  const gui::fs::path top = dir.path() / "genome.txt.top2000.txt";
  EXPECT_TRUE(program->wait_err("table " + top.string() + " holds the 2000 most variable of the "
                                "60000 rows of " + data.string() + "\n",
                                seconds(10)))
      << program->err();
  expect_drawn(top, 2000);
}

// 15,000 rows fit in memory but would take R over a minute to cluster.
TEST_F(WayOut, TheProgressWindowOffersItAndStopsTheLongRunFirst) {
  start(15000);
  gui::click(main, 130, 113);
  gui::choose_file("genome.txt");
  const gui::Window progress = gui::wait_window("Drawing the heat map", seconds(10));
  ASSERT_FALSE(progress.id.empty()) << program->err();
  EXPECT_NE(gui::ocr(progress).find("most variable rows"), std::string::npos);
  // The count: its menu opens with 2,000 under the pointer, 1,000 above.
  gui::click(progress, 360, 139);
  gui::sh("xdotool mousemove --window " + progress.id + " 360 118 sleep 0.2 click 1 sleep 0.3");
  gui::click(progress, 170, 139);
  EXPECT_TRUE(program->wait_err("Rscript temp.R was stopped at the user's request", seconds(5)));
  EXPECT_TRUE(program->wait_err("holds the 1000 most variable of the 15000 rows", seconds(10)))
      << program->err();
  expect_drawn(dir.path() / "genome.txt.top1000.txt", 1000);
}

}  // namespace
