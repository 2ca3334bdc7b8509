// The ways out of a table too big to cluster, offered in the refusal and
// in the progress window: end to end with the real program and R.
#include <gtest/gtest.h>

#include <sstream>

#include "create/create.h"
#include "create/offers.h"
#include "create/plan.h"
#include "harness/gui.h"

// Last: the toolkit's X11 headers define macros that clash with the test
// framework's names.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace {

using gui::seconds;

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
  void SetUp() override { launch = gui::launch_in(dir.path()); }
  void start(int rows, int columns = 24) { start_with(gui::expression_table(rows, columns)); }
  void start_with(const std::string& text) {
    gui::write_text(data, text);
    original = text;
    program = std::make_unique<gui::Program>(launch);
    main = gui::wait_window("Brindlewoodcraft5");
  }
  // Presses the button the message (or viewer) `w` names `word` on.
  void press(const gui::Window& w, const std::string& word) {
    int x = 0, y = 0;
    ASSERT_TRUE(gui::find_word(w, word, &x, &y)) << gui::ocr(w);
    gui::click(w, x, y);
  }
  // The heat map of a table of `rows` rows drawn (a table a way out made
  // begins with a note of the program's).
  void expect_drawn(const gui::fs::path& top, int rows, int note = 1) {
    const std::vector<gui::Window> viewers = gui::wait_windows_of_size(1000, 1000, 1, seconds(120));
    ASSERT_EQ(viewers.size(), 1u) << program->err();
    EXPECT_EQ(gui::picture_size(top.string() + ".jpg"), std::make_pair(4724, 4724));
    std::istringstream lines(gui::read_text(top));
    int count = 0;
    for (std::string line; std::getline(lines, line);) ++count;
    EXPECT_EQ(count, rows + note + 1);  // the header too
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
  start(300000, 3);  // far too many rows to cluster on any desktop
  const gui::Window message = gui::create_from(main, "genome.txt");
  ASSERT_TRUE(gui::is_message(message)) << program->err();
  int x = 0, y = 0;
  EXPECT_TRUE(gui::find_word(message, "without", &x, &y)) << gui::ocr(message);
  ASSERT_TRUE(gui::find_word(message, "Cluster", &x, &y)) << gui::ocr(message);
  gui::click(message, x, y);
  const gui::fs::path top = dir.path() / "genome.txt.top2000.txt";
  EXPECT_TRUE(program->wait_err("table " + top.string() +
                                    " holds the 2000 most variable of the "
                                    "300000 rows of " +
                                    data.string() + "\n",
                                seconds(10)))
      << program->err();
  expect_drawn(top, 2000);
  // The main window still asks for a clustered heat map.
  const gui::fs::path small = dir.path() / "small.txt";
  gui::write_text(small, gui::expression_table(10, 4));
  gui::create_from(main, "small.txt");
  EXPECT_NE(gui::read_text(dir.path() / "temp.R").find("heatmap.2(genexp"), std::string::npos);
}

// A table on its side, too wide to cluster on a machine with 1 GB free
// (the test's, whatever this one has): refused before R with one way out,
// which draws it without clustering in one click.
TEST(WaysOut, AWideTableIsRefusedAndDrawnWithoutClusteringInOneClick) {
  gui::XServer x;
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  const std::string data = (dir.path() / "cells.txt").string();
  gui::write_text(data, gui::expression_table(50, 10000));
  const Machine small{{16'000'000'000LL, 1'000'000'000LL}, 500'000'000'000LL};
  testing::internal::CaptureStderr();
  Creator creator;
  gui::create_here(creator, data, {"green", "red", true, SaveFormat::tiff}, &small);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "data file " + data + " has 10,000 columns: clustering them needs about"),
            std::string::npos);
  EXPECT_FALSE(gui::fs::exists(dir.path() / "temp.R")) << "R was run";
  Fl_Window* refusal = Fl::first_window();
  ASSERT_NE(refusal, nullptr);
  // Two buttons: the way out, and Close; no most variable rows, as the
  // rows are not too many.
  Fl_Widget* plain = nullptr;
  for (int i = 0; i < refusal->children(); ++i) {
    const char* label = refusal->child(i)->label();
    if (label == nullptr) continue;
    EXPECT_EQ(std::string(label).find("most variable"), std::string::npos) << label;
    if (std::string(label) == "Draw it without clustering") plain = refusal->child(i);
  }
  ASSERT_NE(plain, nullptr);
  testing::internal::CaptureStderr();
  plain->do_callback();  // as its click does
  gui::run_until([&] { return !creator.busy(); });
  const std::string err = testing::internal::GetCapturedStderr();
  Fl_Window* viewer = Fl::first_window();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->w(), 1000) << err;
  EXPECT_EQ(gui::picture_size(data + ".jpg"), std::make_pair(4724, 4724));
  EXPECT_NE(gui::read_text(dir.path() / "temp.R").find("heatmap(genexp, Rowv=NA"),
            std::string::npos);
}

// A genome-wide table, asked for clustered, is too big for this computer;
// drawn without clustering, its one row without spread is left blank, and
// said so on the terminal and under the picture.
TEST_F(WayOut, AGenomeDrawnWithoutClusteringSaysWhichRowIsBlank) {
  std::string text = gui::expression_table(60000, 8);
  const size_t at = text.find("\ng48879 ") + 1;
  text.replace(at, text.find('\n', at) - at, "g48879 8 8 8 8 8 8 8 8");
  start_with(text);
  const gui::Window message = gui::create_from(main, "genome.txt");
  ASSERT_TRUE(gui::is_message(message)) << program->err();
  press(message, "without");
  expect_drawn(data, 60000, 0);
  EXPECT_TRUE(program->wait_err("data file " + data.string() +
                                    ": 1 row is left blank, as a Simple Heatmap (scaling each "
                                    "row) cannot colour a row without spread: line 48880 "
                                    "(g48879) holds only the number 8",
                                seconds(5)))
      << program->err();
  const gui::Window viewer = gui::wait_windows_of_size(1000, 1000, 1)[0];
  EXPECT_NE(gui::ocr_line(viewer, 5, 967, 990, 32).find("left blank"), std::string::npos);
}

// R's write.table(m, sep = "\t", quote = FALSE, col.names = NA) begins its
// header with a tab: refused, and drawn in one click with the row-name
// column named.
TEST_F(WayOut, TheTabBegunHeaderOfWriteTableIsNamedInOneClick) {
  gui::sh("cd " + gui::quote(dir.path().string()) +
          " && Rscript -e 'm <- matrix(c(1.5, 2, 3, 4, 5, 6.25, 7, 1, 9, 3, 2, 8), 4, dimnames = "
          "list(paste0(\"g\", 1:4), paste0(\"s\", 1:3))); write.table(m, \"genome.txt\", sep = "
          "\"\\t\", quote = FALSE, col.names = NA)'");
  start_with(gui::read_text(data));
  const gui::Window message = gui::create_from(main, "genome.txt");
  ASSERT_TRUE(gui::is_message(message)) << program->err();
  press(message, "Name");
  const gui::fs::path named = dir.path() / "genome.txt.named.txt";
  expect_drawn(named, 4);
  EXPECT_NE(gui::read_text(named).find("\ngene\ts1\ts2\ts3\n"), std::string::npos)
      << gui::read_text(named);
}

// A Simple Heatmap with many rows that do not vary offers, under the
// picture, the table without them.
TEST_F(WayOut, ManyRowsThatDoNotVaryAreLeftOutInOneClick) {
  std::string text = gui::expression_table(40, 6);
  for (int r = 1; r <= 40; r += 4) {
    const std::string name = "\ng" + std::to_string(r) + " ";
    const size_t at = text.find(name) + 1;
    text.replace(at, text.find('\n', at) - at, name.substr(1) + "5 5 5 5 5 5");
  }
  launch.env["HOME"] = dir.path().string();
  start_with(text);
  gui::click(main, 325, 257);  // Simple Heatmap
  const gui::Window viewer = gui::create_from(main, "genome.txt");
  ASSERT_EQ(viewer.w, 1000) << program->err();
  EXPECT_TRUE(program->wait_err("10 rows are left blank", seconds(5))) << program->err();
  press(viewer, "Leave");
  const gui::fs::path varying = dir.path() / "genome.txt.varying.txt";
  EXPECT_TRUE(program->wait_err("table " + varying.string() + " holds the 30 rows of " +
                                    data.string() + " that vary, without the 10 that do not",
                                seconds(30)))
      << program->err();
  EXPECT_TRUE(gui::eventually(
      [&] { return gui::wait_windows_of_size(1000, 1000, 2, seconds(0)).size() == 2; },
      seconds(60)));
  EXPECT_EQ(gui::picture_size(varying.string() + ".jpg"), std::make_pair(4724, 4724));
}

// 20,000 rows fit in memory but would take R over a minute to cluster.
TEST_F(WayOut, TheProgressWindowOffersItAndStopsTheLongRunFirst) {
  start(20000);
  gui::click(main, 130, 113);
  gui::choose_file("genome.txt");
  // R's progress window, which offers it: on a slow machine the check's
  // comes first, and goes.
  std::string offer;
  const gui::Window progress =
      gui::wait_window_saying("Drawing the heat map", "most variable rows", &offer, seconds(120));
  ASSERT_FALSE(progress.id.empty()) << offer << program->err();
  // The count: its menu opens with 2,000 under the pointer, 1,000 above.
  gui::click(progress, 360, 139);
  gui::sh("xdotool mousemove --window " + progress.id + " 360 118 sleep 0.2 click 1 sleep 0.3");
  gui::click(progress, 170, 139);
  EXPECT_TRUE(program->wait_err("Rscript temp.R was stopped at the user's request", seconds(5)));
  EXPECT_TRUE(program->wait_err("holds the 1000 most variable of the 20000 rows", seconds(10)))
      << program->err();
  expect_drawn(dir.path() / "genome.txt.top1000.txt", 1000);
}

}  // namespace
