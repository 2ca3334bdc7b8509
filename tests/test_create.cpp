// Create New Heatmap, end to end with the real R under Xvfb: the example
// data, cancelling, and the runs that must not show an old picture as new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "create/create.h"
#include "harness/gui.h"

namespace {

using gui::seconds;

class Create : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::write_fltk_prefs(dir.path());
    launch.cwd = dir.path();
    launch.env["HOME"] = dir.path().string();
  }
  void start() {
    program = std::make_unique<gui::Program>(launch);
    main = gui::wait_window("Brindlewoodcraft5");
  }
  gui::Window create_from(const std::string& name) {
    const gui::Window viewer = gui::create_from(main, name);
    EXPECT_FALSE(viewer.id.empty()) << "no viewer opened\n" << program->err();
    return viewer;
  }

  gui::XServer x;
  gui::TempDir dir;
  gui::Launch launch;
  std::unique_ptr<gui::Program> program;
  gui::Window main;
};

TEST_F(Create, DrawsTheExampleDataAndShowsItFitted) {
  gui::fs::copy(gui::fs::path(SOURCE_DIR) / "examples/EXAMPLE.txt", dir.path());
  start();
  const gui::Window viewer = create_from("EXAMPLE.txt");
  const gui::fs::path data = dir.path() / "EXAMPLE.txt";
  EXPECT_NE(program->err().find("Filename was '" + data.string() + "'\n"), std::string::npos);
  EXPECT_EQ(gui::picture_size(data.string() + ".tif"), std::make_pair(4724, 4724));
  EXPECT_EQ(gui::picture_size(data.string() + ".jpg"), std::make_pair(4724, 4724));

  // The window shows the display picture reduced to 1000 by 1000, drawn
  // from the box's corner at 10,10: compare with ImageMagick's box filter.
  const gui::fs::path shot = dir.path() / "shot.png";
  gui::screenshot(viewer, shot);
  const std::string rmse = gui::sh(
      "/usr/bin/convert '" + shot.string() + "' -crop 990x990+10+10 +repage \\( '" + data.string() +
      ".jpg' -filter box -resize 1000x1000 -crop 990x990+0+0 +repage \\) "
      "-metric RMSE -compare -format '%[distortion]' info:");
  EXPECT_LT(std::atof(rmse.c_str()), 0.03) << rmse;
}

TEST_F(Create, CancellingDoesNothing) {
  start();
  gui::click(main, 130, 113);
  gui::cancel_chooser();
  ASSERT_TRUE(program->wait_err("*** CANCEL\n", seconds(10))) << program->err();
  EXPECT_FALSE(gui::fs::exists(dir.path() / "temp.R"));
  std::this_thread::sleep_for(seconds(2));
  EXPECT_EQ(gui::windows().size(), 1u);  // the main window alone
  EXPECT_TRUE(program->running());
}

// Each case leaves an older display picture beside the data file; the
// creation fails, says why, and neither shows nor harms that picture.
TEST_F(Create, AFailedRunShowsNoOldPictureAsNew) {
  const struct {
    const char* name;
    const char* data;
    bool script_blocked;
    const char* path;
    const char* line;
  } cases[] = {
      {"temp.R cannot be written", "gene s1 s2\ng1 1 2\ng2 2 1\n", true, nullptr,
       "cannot write temp.R: Is a directory\n"},
      {"R rejects the data", "", false, nullptr,
       "Rscript temp.R failed with status 1; no new heat map was made\n"},
      {"no Rscript on the search path", "gene s1 s2\ng1 1 2\ng2 2 1\n", false, "/nonexistent",
       "Rscript not found (status 127): install R so that Rscript is on the search path\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gui::TempDir case_dir;
    launch.cwd = case_dir.path();
    if (c.path) launch.env["PATH"] = c.path;
    gui::write_text(case_dir.path() / "data.txt", c.data);
    const gui::fs::path old_picture = case_dir.path() / "data.txt.jpg";
    gui::sh("/usr/bin/convert -size 800x600 xc:black '" + old_picture.string() + "'");
    const std::string old_bytes = gui::read_text(old_picture);
    if (c.script_blocked) gui::fs::create_directory(case_dir.path() / "temp.R");

    start();
    const gui::Window viewer = create_from("data.txt");
    EXPECT_TRUE(program->wait_err(c.line, seconds(5))) << program->err();
    EXPECT_TRUE(gui::is_message(viewer));
    EXPECT_TRUE(gui::read_text(old_picture) == old_bytes) << "the older picture changed";
    EXPECT_TRUE(program->running());
    program.reset();
    launch.env.erase("PATH");
  }
}

// A table far too tall to cluster on any desktop (some 1.6 TB): refused
// before R, and drawn as a Simple Heatmap.
TEST_F(Create, ATableTooBigToClusterIsRefusedBeforeRAndDrawnSimple) {
  gui::write_text(dir.path() / "genome.txt", gui::expression_table(300000, 3));
  start();
  const gui::Window message = create_from("genome.txt");
  EXPECT_TRUE(gui::is_message(message));
  EXPECT_TRUE(program->wait_err(
      "genome.txt has 300,000 rows: clustering them needs about 1575.4 GB of memory, and this "
      "computer has ",
      seconds(5)))
      << program->err();
  EXPECT_FALSE(gui::fs::exists(dir.path() / "temp.R")) << "R was run";
  const std::string shown = gui::ocr(message);
  EXPECT_NE(shown.find("300,000 rows"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Simple Heatmap"), std::string::npos) << shown;

  gui::key(message, "Return");  // Close
  gui::click(main, 325, 257);   // Simple Heatmap
  const gui::Window viewer = create_from("genome.txt");
  EXPECT_EQ(viewer.w, 1000);
  EXPECT_EQ(gui::picture_size(dir.path() / "genome.txt.jpg"), std::make_pair(4724, 4724));
}

// Standard error a pipe whose reader has gone: the program's own lines
// and R's find nobody, and the program goes on.
TEST_F(Create, AStandardErrorNobodyReadsDoesNotEndTheProgram) {
  gui::write_text(dir.path() / "short.txt", "gene s1 s2\n");
  const std::string d = gui::quote(dir.path().string());
  gui::sh("(cd " + d + " && HOME=" + d + " " + gui::quote(PROGRAM_PATH) + " 2>&1 & echo $! > " + d +
          "/pid; wait) | head -c 10 >/dev/null 2>&1 </dev/null &");
  main = gui::wait_window("Brindlewoodcraft5");
  const pid_t pid = std::atoi(gui::read_text(dir.path() / "pid").c_str());
  ASSERT_GT(pid, 0);
  EXPECT_EQ(kill(pid, 0), 0);
  EXPECT_TRUE(gui::is_message(gui::create_from(main, "short.txt")));
  EXPECT_EQ(kill(pid, 0), 0) << "the program ended";
  kill(pid, SIGTERM);
}

}  // namespace
