// The progress window of a long run of R, end to end with the real program
// and R under Xvfb: when it comes, what it says, and its Cancel.
#include <gtest/gtest.h>

#include <set>

#include "create/progress.h"
#include "harness/gui.h"

namespace {

using gui::seconds;

TEST(ProgressText, GivesTheTimeSoFarAgainstTheEstimate) {
  const struct {
    double elapsed, estimate;
    const char* text;
  } cases[] = {{0, 5, "0:00 of a few seconds"},
               {7.9, 40, "0:07 of about 40 seconds"},
               {135, 125, "2:15 of about 2 minutes"},
               {3723, 3600, "1:02:03 of about 60 minutes"}};
  for (const auto& c : cases) EXPECT_EQ(progress_text(c.elapsed, c.estimate), c.text);
}

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::write_fltk_prefs(cwd.path());
    launch.cwd = cwd.path();
    gui::fs::create_directory(data_dir);
    launch.env["HOME"] = cwd.path().string();
    program = std::make_unique<gui::Program>(launch);
    main = gui::wait_window("Brindlewoodcraft5");
  }
  // The processes of R still at work for this program.
  std::string r_processes() const {
    return gui::sh("for p in $(pgrep -f 'exec/R'); do [ \"$(readlink /proc/$p/cwd)\" = '" +
                   cwd.path().string() + "' ] && echo $p; done; true");
  }

  gui::XServer x;
  gui::TempDir cwd;
  const gui::fs::path data_dir = cwd.path() / "data";
  gui::Launch launch;
  std::unique_ptr<gui::Program> program;
  gui::Window main;
};

// Clustering 3,000 rows takes R about ten seconds: time for the window to
// come, for the rest of the program to be used, and for stopping R.
TEST_F(Progress, ComesWhileRWorksAndStoppingItKeepsTheFolderAsItWas) {
  const gui::fs::path small = data_dir / "small.txt", big = data_dir / "big.txt";
  gui::write_text(small, gui::expression_table(40, 6));
  gui::write_text(big, gui::expression_table(3000, 24));
  const gui::Window viewer = gui::create_from(main, "data/small.txt");
  ASSERT_EQ(viewer.w, 1000) << program->err();
  gui::write_text(big.string() + ".tif", "older saved picture");
  gui::write_text(big.string() + ".jpg", "older display picture");

  const struct {
    const char* name;
    const char* keys;  // pressed in the progress window, or else Cancel clicked
  } stops[] = {{"Cancel", nullptr}, {"Escape", "Escape"}};
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop.name);
    gui::click(main, 130, 113);
    gui::choose_file("big.txt");  // the chooser opens in the last data file's folder
    // R's progress window (on a slow machine the check's comes first).
    std::string shown;
    const gui::Window progress =
        gui::wait_window_saying("Drawing the heat map", "3,000 rows by 24 columns", &shown);
    ASSERT_FALSE(progress.id.empty()) << shown << program->err();

    // Meanwhile the viewer zooms, and the main window takes no command.
    const std::vector<unsigned char> fitted = gui::window_pixels(viewer);
    gui::key_at(viewer, 500, 500, "1");
    EXPECT_TRUE(gui::eventually([&] { return gui::window_pixels(viewer) != fitted; }, seconds(5)));
    gui::key_at(viewer, 500, 500, "0");
    gui::click(main, 130, 113);
    std::this_thread::sleep_for(seconds(1));
    for (const gui::Window& w : gui::windows()) EXPECT_NE(w.name, "Open a data file");

    if (stop.keys != nullptr)
      gui::key(progress, stop.keys);
    else
      gui::click(progress, 390, 140);
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_TRUE(program->wait_err(
        "Rscript temp.R was stopped at the user's request; no new heat map was made\n",
        seconds(5)));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, seconds(4));
    EXPECT_EQ(r_processes(), "");
    const std::vector<gui::Window> messages = gui::wait_messages(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(gui::ocr(messages[0]).find("stopped at your request"), std::string::npos);
    gui::key(messages[0], "Return");  // Close
    for (const gui::Window& w : gui::windows()) EXPECT_NE(w.name, "Drawing the heat map");

    std::set<std::string> names;
    for (const auto& e : gui::fs::directory_iterator(data_dir))
      names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{".small.txt.heatmap-written", "big.txt", "big.txt.jpg",
                                            "big.txt.tif", "small.txt", "small.txt.atr",
                                            "small.txt.cdt", "small.txt.gtr", "small.txt.jpg",
                                            "small.txt.order.txt", "small.txt.tif"}));
    EXPECT_EQ(gui::read_text(big.string() + ".tif"), "older saved picture");
    EXPECT_EQ(gui::read_text(big.string() + ".jpg"), "older display picture");
  }
  EXPECT_TRUE(program->running());
}

}  // namespace
