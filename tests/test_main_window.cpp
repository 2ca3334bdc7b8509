// The main window under Xvfb: title, size, start-up marks, and the option
// controls driven by mouse and keys, checked through the script they produce.
#include <gtest/gtest.h>

#include <sstream>

#include "harness/gui.h"

namespace {

using gui::seconds;

const char* const tiny_table =
    "gene s1 s2 s3 s4\n"
    "g1 1 2 3 4\n"
    "g2 2 3 1 0\n"
    "g3 5 1 2 2\n";

// Round buttons show a dark dot when set, check buttons a check mark; the
// thresholds sit between the marked and unmarked brightness of each.
bool round_marked(const gui::Window& w, int x, int y) {
  return gui::brightness(w, x + 4, y + 7, 12, 12) < 0.65;
}
bool check_marked(const gui::Window& w, int x, int y) {
  return gui::brightness(w, x + 4, y + 7, 12, 12) < 0.87;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::write_fltk_prefs(dir.path());
    gui::write_text(dir.path() / "tiny.txt", tiny_table);
    launch.cwd = dir.path();
    launch.env["HOME"] = dir.path().string();
    program = std::make_unique<gui::Program>(launch);
    main = gui::wait_window("Brindlewoodcraft5");
  }

  gui::XServer x;
  gui::TempDir dir;
  gui::Launch launch;
  std::unique_ptr<gui::Program> program;
  gui::Window main;
};

TEST_F(MainWindow, ShowsTitleSizeAndStartMarks) {
  EXPECT_EQ(main.w, 601);
  EXPECT_EQ(main.h, 361);

  const struct {
    const char* name;
    int x, y;
    bool set;
  } rounds[] = {
      {"low Blue", 308, 75, false},    {"low Green", 308, 56, true},
      {"low Purple", 308, 95, false},  {"low Red", 308, 118, false},
      {"low Orange", 308, 141, false}, {"low Yellow", 309, 162, false},
      {"high Blue", 408, 75, false},   {"high Green", 408, 56, false},
      {"high Red", 408, 118, true},    {"high Yellow", 409, 162, false},
  };
  for (const auto& r : rounds) EXPECT_EQ(round_marked(main, r.x, r.y), r.set) << r.name;

  const struct {
    const char* name;
    int x, y;
    bool set;
  } checks[] = {
      {"Simple Heatmap", 315, 245, false},
      {"Advanced Heatmap", 315, 265, true},
      {"PNG", 459, 249, false},
      {"JPG", 531, 249, false},
  };
  for (const auto& c : checks) EXPECT_EQ(check_marked(main, c.x, c.y), c.set) << c.name;
}

TEST_F(MainWindow, FileInputAcceptsTyping) {
  gui::click(main, 100, 75);
  const double empty = gui::brightness(main, 30, 60, 100, 30);
  gui::type(main, "some text");
  EXPECT_TRUE(program->running());
  // The typed text shows as dark glyphs in the input.
  EXPECT_LT(gui::brightness(main, 30, 60, 100, 30), empty - 0.01);
}

// Escape closes the program's small windows; held down, it must not go on
// to end the program. The close button does.
TEST_F(MainWindow, EscapeNeverClosesItButItsCloseButtonDoes) {
  gui::key(main, "Escape Escape Escape");
  EXPECT_TRUE(program->running());
  gui::close_window(main);
  EXPECT_EQ(program->wait_exit(seconds(5)), 0);
}

// Each step acts on the controls, then creates a heat map from tiny.txt;
// the script R ran shows which options the controls left set.
TEST_F(MainWindow, OptionControlsSetWhatTheNextCreationUses) {
  struct Click {
    int x, y;
  };
  const struct {
    const char* step;
    std::vector<Click> clicks;
    const char* keys;
    const char* ext;
    const char* device;
    const char* plot;
    const char* low;
    const char* high;
  } steps[] = {
      {"no clicks", {}, nullptr, ".tif", "tiff", "heatmap.2(", "green", "red"},
      {"PNG then JPG",
       {{462, 261}, {534, 261}},
       nullptr,
       ".png",
       "png",
       "heatmap.2(",
       "green",
       "red"},
      {"PNG unchecked", {{462, 261}}, nullptr, ".jpg", "jpeg", "heatmap.2(", "green", "red"},
      {"Simple Heatmap", {{320, 257}}, nullptr, ".jpg", "jpeg", "heatmap(", "green", "red"},
      {"Advanced Heatmap", {{320, 277}}, nullptr, ".jpg", "jpeg", "heatmap.2(", "green", "red"},
      {"space on the selected Advanced Heatmap",
       {{320, 277}},
       "space",
       ".jpg",
       "jpeg",
       "heatmap.2(",
       "green",
       "red"},
      {"low Blue, high Yellow",
       {{318, 87}, {419, 174}},
       nullptr,
       ".jpg",
       "jpeg",
       "heatmap.2(",
       "blue",
       "yellow"},
  };
  const std::string p = (dir.path() / "tiny.txt").string();
  size_t viewers = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    for (const Click& c : s.clicks) gui::click(main, c.x, c.y);
    if (s.keys) gui::key(main, s.keys);
    gui::click(main, 130, 113);
    gui::choose_file("tiny.txt");
    ++viewers;
    ASSERT_EQ(gui::wait_windows_of_size(1000, 1000, viewers, seconds(60)).size(), viewers)
        << program->err();

    const std::vector<std::string> script = lines_of(gui::read_text(dir.path() / "temp.R"));
    ASSERT_EQ(script.size(), 18u);
    EXPECT_EQ(script[8], "outfile <- \"" + p + s.ext + "\"");
    EXPECT_EQ(script[9].substr(0, script[9].find('(')), s.device);
    EXPECT_EQ(script[10].substr(0, script[10].find('(') + 1), s.plot);
    const std::string ramp = "low=\"" + std::string(s.low) + "\", high=\"" + s.high + "\"";
    EXPECT_NE(script[10].find(ramp), std::string::npos) << script[10];
    EXPECT_EQ(script[13], script[10]);
  }
}

}  // namespace
