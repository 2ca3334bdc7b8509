// Create New Heatmap, end to end with the real R under Xvfb: the example
// data, cancelling, and the runs that must not show an old picture as new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "create/create.h"
#include "decode/jpeg.h"
#include "decode/tiff.h"
#include "harness/gui.h"
#include "harness/judge.h"
#include "map/report.h"
#include "table/cells.h"

namespace {

using gui::seconds;

class Create : public ::testing::Test {
 protected:
  void SetUp() override { launch = gui::launch_in(dir.path()); }
  void start() {
    program = std::make_unique<gui::Program>(launch);
    main = gui::wait_window("Brindlewoodcraft5");
  }
  gui::Window create_from(const std::string& name) {
    const gui::Window viewer = gui::create_from(main, name);
    EXPECT_FALSE(viewer.id.empty()) << "no viewer opened\n" << program->err();
    return viewer;
  }

  // Waits until the program has said `text` `n` times on its terminal:
  // the files beside the data are whole once their line is said, a moment
  // after the viewer shows.
  bool said(const std::string& text, int n = 1) {
    return gui::eventually(
        [&] {
          const std::string err = program->err();
          int k = 0;
          for (size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1))
            ++k;
          return k >= n;
        },
        seconds(30));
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
  // from the box's corner at 10,10: compare with ImageMagick's box filter,
  // above the line along the foot.
  const gui::fs::path shot = dir.path() / "shot.png";
  gui::screenshot(viewer, shot);
  const std::string rmse = gui::sh(
      "/usr/bin/convert '" + shot.string() + "' -crop 990x940+10+10 +repage \\( '" + data.string() +
      ".jpg' -filter box -resize 1000x1000 -crop 990x940+0+0 +repage \\) "
      "-metric RMSE -compare -format '%[distortion]' info:");
  EXPECT_LT(std::atof(rmse.c_str()), 0.03) << rmse;
}

// The earlier pictures are gone once the new heat map shows: a program
// closed at once leaves no hidden copy of them (the record of the files it
// wrote stays, hidden too).
TEST_F(Create, ClosedAtOnceLeavesNoHiddenCopies) {
  gui::write_text(dir.path() / "data.txt", "gene s1 s2 s3\ng1 1 2 3\ng2 3 1 2\ng3 2 3 1\n");
  start();
  gui::close_window(create_from("data.txt"));
  const gui::Window viewer = create_from("data.txt");
  gui::close_window(viewer);
  gui::close_window(main);
  ASSERT_EQ(program->wait_exit(seconds(10)), 0) << program->err();
  std::vector<std::string> hidden;
  for (const auto& e : gui::fs::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind(".data.txt", 0) == 0 &&
        e.path().filename() != ".data.txt.heatmap-written")
      hidden.push_back(e.path().filename().string());
  EXPECT_TRUE(hidden.empty()) << hidden[0];
  EXPECT_EQ(gui::picture_size(dir.path() / "data.txt.jpg"), std::make_pair(4724, 4724));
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

// After a Create the main window looks as it did before it: the parts of
// its labels beside their controls are no longer grey.
TEST_F(Create, TheMainWindowLooksAsBeforeOnceTheViewerShows) {
  gui::write_text(dir.path() / "data.txt", "gene s1 s2 s3\ng1 1 2 3\ng2 3 1 2\ng3 2 3 1\n");
  start();
  // Beside where the viewer opens, so that nothing covers it meanwhile.
  gui::sh("xdotool windowmove " + main.id + " 999 0");
  gui::settle(main);
  const std::vector<unsigned char> before = gui::window_pixels(main);
  create_from("data.txt");
  gui::settle(main);
  const std::vector<unsigned char> after = gui::window_pixels(main);
  ASSERT_EQ(after.size(), before.size());
  size_t differ = 0;
  for (size_t i = 0; i < before.size(); i += 3)
    differ +=
        before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2];
  EXPECT_EQ(differ, 0u) << "pixels of the main window differ from before the Create";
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
    const char* profile = nullptr;  // the user's R profile
  } cases[] = {
      {"temp.R cannot be written", "gene s1 s2\ng1 1 2\ng2 2 1\n", true, nullptr,
       "cannot write temp.R: Is a directory\n"},
      {"R rejects the data", "", false, nullptr,
       "Rscript temp.R failed with status 1; no new heat map was made\n"},
      {"no Rscript on the search path", "gene s1 s2\ng1 1 2\ng2 2 1\n", false, "/nonexistent",
       "Rscript not found (status 127): install R so that Rscript is on the search path\n"},
      {"R ends well without drawing", "gene s1 s2\ng1 1 2\ng2 2 1\n", false, nullptr,
       " is not whole: R wrote none there: it ended without drawing (a quit() in an R profile, "
       "say); no new heat map was made\n",
       "quit(status = 0)\n"},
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
    if (c.profile != nullptr) {
      gui::write_text(case_dir.path() / "profile.R", c.profile);
      launch.env["R_PROFILE_USER"] = (case_dir.path() / "profile.R").string();
    }

    start();
    const gui::Window viewer = create_from("data.txt");
    EXPECT_TRUE(program->wait_err(c.line, seconds(5))) << program->err();
    EXPECT_TRUE(gui::is_message(viewer));
    EXPECT_TRUE(gui::read_text(old_picture) == old_bytes) << "the older picture changed";
    EXPECT_TRUE(program->running());
    program.reset();
    launch.env.erase("PATH");
    launch.env.erase("R_PROFILE_USER");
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

// The cells of a heat map made by Create, in the real program: the
// pointer resting on a cell names it (gene, sample and value as the file
// writes them, and for a Simple Heatmap the scaled value), at the fitted
// view and at natural size; the table of the drawn order beside the
// pictures is R's order with the file's values; and Ctrl+F finds a gene.
TEST_F(Create, ThePointerNamesTheCellAndFindFindsTheGene) {
  const std::string text = gui::named_table();
  gui::write_text(dir.path() / "organs.txt", text);
  // R's own order and panel, judged apart from the program.
  gui::write_text(
      dir.path() / "judge.R",
      "sink('c.out')\n" + gui::r_judge("organs.txt", {"green", "red", true, SaveFormat::tiff}) +
          "sink('s.out')\n" +
          gui::r_judge("organs.txt", {"green", "red", false, SaveFormat::tiff}) + "sink()\n");
  ASSERT_EQ(
      gui::sh("cd " + gui::quote(dir.path().string()) + " && Rscript judge.R 2>&1 >/dev/null"), "");
  const TableCells cells(std::make_shared<const std::string>(text));
  start();
  for (const bool clustered : {true, false}) {
    SCOPED_TRACE(clustered ? "clustered" : "simple");
    Map r;
    ASSERT_FALSE(
        read_map_report(gui::read_text(dir.path() / (clustered ? "c.out" : "s.out")), 20, 6, &r));
    if (!clustered) gui::click(main, 325, 257);  // Simple Heatmap
    const gui::Window viewer = create_from("organs.txt");
    const std::string order = dir.path().string() + "/organs.txt.order.txt";
    const std::string written = "table " + order + " holds the rows and columns";
    ASSERT_TRUE(gui::eventually(
        [&] {
          const std::string err = program->err();
          return err.find(written, clustered ? 0 : err.find(written) + 1) != std::string::npos;
        },
        seconds(30)))
        << program->err();
    if (clustered) {
      ASSERT_TRUE(said("for Java TreeView")) << program->err();
    }
    EXPECT_EQ(gui::read_text(order), drawn_order_table(cells, r.rows, r.columns));
    // A clustered heat map's clustering for Java TreeView, a join a line.
    const auto lines = [&](const char* extension) {
      const std::string text = gui::read_text(dir.path() / ("organs.txt" + std::string(extension)));
      return std::count(text.begin(), text.end(), '\n');
    };
    if (clustered) {
      EXPECT_EQ(lines(".cdt"), 3 + 20);
      EXPECT_EQ(lines(".gtr"), 19);
      EXPECT_EQ(lines(".atr"), 5);
    }

    // A cell's centre, in window points of the view shown now.
    const double cw = (r.right - r.left) / 6, rh = (r.bottom - r.top) / 20;
    const auto reads = [&](int wx, int wy, int down, int across) {
      gui::sh("xdotool mousemove --window " + viewer.id + " " + std::to_string(wx + 3) + " " +
              std::to_string(wy + 3) + " mousemove --window " + viewer.id + " " +
              std::to_string(wx) + " " + std::to_string(wy));
      const std::string said = gui::wait_box(viewer, 255, 255, 225);
      const int row = r.rows[static_cast<size_t>(down)],
                col = r.columns[static_cast<size_t>(across)];
      for (const std::string& word :
           {cells.row_name(row), cells.column_name(col), cells.cell(row, col)})
        EXPECT_NE(said.find(word), std::string::npos) << word << " not in: " << said;
      if (!clustered) {
        EXPECT_NE(said.find("scaled"), std::string::npos) << said;
      }
    };
    const double fitted = 1000.0 / 4724;
    const auto fitted_point = [&](int down, int across, int* wx, int* wy) {
      *wx = 10 + static_cast<int>((r.left + (across + 0.5) * cw) * fitted);
      *wy = 10 + static_cast<int>((r.top + (down + 0.5) * rh) * fitted);
    };
    const int places[][2] = {{0, 0}, {19, 5}, {7, 2}, {12, 4}, {3, 1}};
    for (const auto& p : places) {
      int wx, wy;
      fitted_point(p[0], p[1], &wx, &wy);
      reads(wx, wy, p[0], p[1]);
    }
    // At natural size about the middle cell, a picture pixel a screen
    // pixel: the five cells nearest it whose centres the window shows.
    int ax, ay;
    fitted_point(10, 3, &ax, &ay);
    const double px = (ax - 10 + 0.5) / fitted, py = (ay - 10 + 0.5) / fitted;
    gui::key_at(viewer, ax, ay, "1");
    std::vector<std::array<int, 4>> shown;  // distance, down, across, and nothing else
    for (int down = 0; down < 20; ++down)
      for (int across = 0; across < 6; ++across) {
        const int wx = ax + static_cast<int>(r.left + (across + 0.5) * cw - px);
        const int wy = ay + static_cast<int>(r.top + (down + 0.5) * rh - py);
        if (wx > 20 && wx < 960 && wy > 20 && wy < 900)
          shown.push_back({std::abs(wx - ax) + std::abs(wy - ay), down, across, 0});
      }
    std::sort(shown.begin(), shown.end());
    ASSERT_GE(shown.size(), 3u);
    for (size_t k = 0; k < std::min<size_t>(5, shown.size()); ++k) {
      const int down = shown[k][1], across = shown[k][2];
      reads(ax + static_cast<int>(r.left + (across + 0.5) * cw - px),
            ay + static_cast<int>(r.top + (down + 0.5) * rh - py), down, across);
    }
    // Find: the gene's row, tall enough at the fitted view, outlined there
    // and named beside it.
    gui::key_at(viewer, 500, 300, "0 ctrl+f");
    gui::type(viewer, "egfr");
    gui::key(viewer, "Return");
    const int egfr_place =
        static_cast<int>(std::find(r.rows.begin(), r.rows.end(), 2) - r.rows.begin());
    int fx, fy;
    fitted_point(egfr_place, 2, &fx, &fy);
    gui::sh("xdotool mousemove --window " + viewer.id + " " + std::to_string(fx + 3) + " " +
            std::to_string(fy) + " mousemove --window " + viewer.id + " " + std::to_string(fx) +
            " " + std::to_string(fy));
    const std::string said = gui::wait_box(viewer, 255, 255, 225);
    EXPECT_NE(said.find("EGFR"), std::string::npos)
        << said << " (EGFR is row " << egfr_place << ")";
    EXPECT_NE(gui::ocr_box(viewer, 225, 235, 255).find("EGFR"), std::string::npos)
        << "not named beside the row";
    gui::key(viewer, "Escape Escape");  // the find bar, then the viewer
    EXPECT_TRUE(gui::eventually(
        [&] { return gui::wait_windows_of_size(1000, 1000, 1, seconds(0)).empty(); }, seconds(5)));
    if (!clustered) gui::click(main, 325, 277);  // Advanced Heatmap again
  }
}

// One R run per Create, which tells the map too: a pointer that rests on
// a cell before the viewer shows is named as soon as it shows, and again
// after a wheel notch with the pointer still.
TEST_F(Create, OneRunOfRAndAPointerAtRestIsNamedAtOnce) {
  const std::string text = gui::named_table();
  gui::write_text(dir.path() / "organs.txt", text);
  gui::write_text(dir.path() / "judge.R",
                  "sink('c.out')\n" +
                      gui::r_judge("organs.txt", {"green", "red", true, SaveFormat::tiff}) +
                      "sink()\n");
  ASSERT_EQ(
      gui::sh("cd " + gui::quote(dir.path().string()) + " && Rscript judge.R 2>&1 >/dev/null"), "");
  Map r;
  ASSERT_FALSE(read_map_report(gui::read_text(dir.path() / "c.out"), 20, 6, &r));
  const TableCells cells(std::make_shared<const std::string>(text));
  // Every start of Rscript, logged.
  gui::wrap_rscript(launch, dir.path(),
                    "echo \"$@\" >> " + gui::quote((dir.path() / "runs").string()));
  start();
  // Where the viewer opens, and the cell at the middle of its view.
  gui::Window viewer = create_from("organs.txt");
  EXPECT_EQ(gui::read_text(dir.path() / "runs"), "temp.R\n");
  gui::close_window(viewer);
  const double fitted = 1000.0 / 4724;
  const int down = 9, across = 2;
  const double cw = (r.right - r.left) / 6, rh = (r.bottom - r.top) / 20;
  const int wx = 10 + static_cast<int>((r.left + (across + 0.5) * cw) * fitted);
  const int wy = 10 + static_cast<int>((r.top + (down + 0.5) * rh) * fitted);
  const int row = r.rows[down], col = r.columns[across];
  const auto names_the_cell = [&](const std::string& said) {
    return said.find(cells.row_name(row)) != std::string::npos &&
           said.find(cells.column_name(col)) != std::string::npos &&
           said.find(cells.cell(row, col)) != std::string::npos;
  };
  gui::click(main, 130, 113);
  gui::choose_file("organs.txt");
  // R takes a second: the pointer is at rest on the cell before the
  // viewer shows.
  gui::sh("xdotool mousemove " + std::to_string(viewer.x + wx) + " " +
          std::to_string(viewer.y + wy));
  const std::vector<gui::Window> shown = gui::wait_windows_of_size(1000, 1000, 1, seconds(60));
  ASSERT_EQ(shown.size(), 1u) << program->err();
  viewer = shown[0];
  std::string said = gui::wait_box(viewer, 255, 255, 225);
  EXPECT_TRUE(names_the_cell(said)) << said << " (" << cells.row_name(row) << ")";
  // The wheel zooms about the pointer: the same cell is under it, named
  // again once the view is still.
  gui::sh("xdotool click 4");
  EXPECT_TRUE(gui::eventually(
      [&] { return names_the_cell(said = gui::wait_box(viewer, 255, 255, 225)); }, seconds(10)))
      << said;
  EXPECT_EQ(gui::read_text(dir.path() / "runs"), "temp.R\ntemp.R\n");
}

// A user's own order table (opened in a spreadsheet, saved in place, and
// made read-only) is kept under a name of its own by the next Create, which
// says where; the program's own table, unchanged, is simply replaced.
TEST_F(Create, AUsersOrderTableIsKeptAndSaid) {
  gui::write_text(dir.path() / "data.txt", gui::expression_table(12, 4));
  start();
  gui::close_window(create_from("data.txt"));
  ASSERT_TRUE(said("for Java TreeView", 1)) << program->err();
  const gui::fs::path order = dir.path() / "data.txt.order.txt";
  const std::string ours = gui::read_text(order);
  gui::close_window(create_from("data.txt"));
  ASSERT_TRUE(said("for Java TreeView", 2)) << program->err();
  EXPECT_FALSE(gui::fs::exists(dir.path() / "data.txt.order.yours.txt"));
  gui::write_text(order, ours + "my notes\n");
  gui::fs::permissions(order, gui::fs::perms::owner_read | gui::fs::perms::group_read);
  gui::close_window(create_from("data.txt"));
  ASSERT_TRUE(said("for Java TreeView", 3)) << program->err();
  const gui::fs::path kept = dir.path() / "data.txt.order.yours.txt";
  EXPECT_EQ(gui::read_text(kept), ours + "my notes\n");
  EXPECT_EQ(gui::read_text(order), ours);
  EXPECT_NE(program->err().find("; the file that stood at " + order.string() + " is kept as " +
                                kept.string()),
            std::string::npos)
      << program->err();
}

// After R, the program's own work keeps the windows answering: on a square
// table whose files beside the data once held them for seconds (each cell
// of the .cdt split its row again), no turn of the event loop waits half a
// second, even under the sanitizers on a loaded machine (some 40 ms alone). What those files hold is R's own: the data file as R reads
// it, in the order R drew it.
TEST_F(Create, TheWindowsAnswerWhileTheMapsFilesAreWritten) {
  gui::write_text(dir.path() / "data.txt", gui::expression_table(300, 300));
  launch.env["BRINDLEWOOD_WATCH_LOOP"] = "1";
  start();
  const gui::Window viewer = create_from("data.txt");
  ASSERT_TRUE(program->wait_err("for Java TreeView\n", seconds(30))) << program->err();
  gui::close_window(viewer);
  gui::close_window(main);
  ASSERT_EQ(program->wait_exit(seconds(10)), 0) << program->err();
  const std::string err = program->err();
  const std::string held = "the event loop was held for at most ";
  ASSERT_NE(err.find(held), std::string::npos) << err;
  EXPECT_LT(std::atof(err.c_str() + err.find(held) + held.size()), 500.0) << err;

  gui::write_text(dir.path() / "judge.R",
                  "suppressPackageStartupMessages(library(gplots))\n"
                  "infile <- 'data.txt'\n" +
                      reading_lines() + naming_line() +
                      "jpeg(tempfile(), width=20, height=20, units='cm', res=600)\n"
                      "h <- " +
                      plot_call({"green", "red", true, SaveFormat::tiff}) +
                      "invisible(dev.off())\n"
                      "drawn <- genexp[rev(h$rowInd), h$colInd]\n"
                      "cdt <- read.delim('data.txt.cdt', check.names = FALSE, "
                      "stringsAsFactors = FALSE)\n"
                      "values <- sapply(cdt[-(1:2), -(1:4)], as.numeric)\n"
                      "if (!identical(unname(values), unname(drawn))) cat('cdt values\\n')\n"
                      "if (!identical(cdt$NAME[-(1:2)], rownames(drawn))) cat('cdt names\\n')\n"
                      "if (!identical(names(cdt)[-(1:4)], colnames(drawn))) cat('cdt samples\\n')\n"
                      "o <- read.table('data.txt.order.txt', header = TRUE, sep = '', "
                      "stringsAsFactors = FALSE)\n"
                      "if (!identical(unname(data.matrix(o[-1])), unname(drawn)) ||\n"
                      "    !identical(o[[1]], rownames(drawn)) || !identical(names(o)[-1], "
                      "colnames(drawn))) cat('order table\\n')\n");
  EXPECT_EQ(gui::sh("cd " + gui::quote(dir.path().string()) + " && Rscript judge.R 2>&1"), "");
}

// Once a heat map shows, nothing holds its data file: a second window of
// the program draws it at once, and so does this one through a link to
// its folder.
TEST_F(Create, ADataFileShownIsFreeForTheNextRun) {
  gui::write_text(dir.path() / "data.txt", gui::expression_table(12, 4));
  gui::fs::create_directory_symlink(dir.path(), dir.path() / "link");
  start();
  const gui::Window first = create_from("data.txt");
  ASSERT_EQ(first.w, 1000);
  ASSERT_TRUE(said("for Java TreeView")) << program->err();  // the lock goes with them
  gui::close_window(first);
  gui::Program second(launch);
  const gui::Window other = gui::wait_other_main(main);
  ASSERT_FALSE(other.id.empty());
  const gui::Window second_viewer = gui::create_from(other, "data.txt");
  EXPECT_EQ(second_viewer.w, 1000) << second.err();
  EXPECT_EQ(second.err().find("another window"), std::string::npos) << second.err();
  gui::close_window(second_viewer);
  EXPECT_EQ(create_from("link/data.txt").w, 1000);
  EXPECT_EQ(program->err().find("another window"), std::string::npos) << program->err();
}

// The chooser opens in the folder of the last data file chosen.
TEST_F(Create, TheChooserOpensWhereTheLastDataFileWas) {
  gui::fs::create_directory(dir.path() / "sub");
  gui::write_text(dir.path() / "sub/a.txt", gui::expression_table(12, 4));
  gui::write_text(dir.path() / "sub/b.txt", gui::expression_table(12, 4));
  start();
  gui::close_window(create_from("sub/a.txt"));
  EXPECT_EQ(create_from("b.txt").w, 1000) << program->err();
  EXPECT_NE(program->err().find("Filename was '" + (dir.path() / "sub/b.txt").string() + "'"),
            std::string::npos)
      << program->err();
}

// From natural size on, the viewer shows the pixels R saved without the
// JPEG's losses: the colour under the box is R's, even where rows are a
// pixel or two high.
TEST_F(Create, NaturalSizeShowsTheColoursRSaved) {
  gui::write_text(dir.path() / "tall.txt", gui::expression_table(1500, 6));
  start();
  gui::Window viewer = create_from("tall.txt");
  ASSERT_EQ(viewer.w, 1000) << program->err();
  const int ax = 600, ay = 500;
  gui::key_at(viewer, ax, ay, "1");
  gui::sh("sleep 1");
  const std::vector<unsigned char> shown = gui::window_pixels(viewer);
  Pixels tiff, jpeg;
  ASSERT_TRUE(
      TiffFile((dir.path() / "tall.txt.tif").string()).decode_region(0, 0, 4724, 4724, &tiff));
  ASSERT_TRUE(JpegFile((dir.path() / "tall.txt.jpg").string()).decode(8, &jpeg));
  // The picture point under the pointer stays under it: a 40 by 40 block
  // away from the box beside the pointer, within a pixel or two of where
  // the arithmetic puts it.
  const double fitted = 1000.0 / 4724;
  const int px = static_cast<int>((ax - 10 + 0.5) / fitted),
            py = static_cast<int>((ay - 10 + 0.5) / fitted);
  const auto matches = [&](const Pixels& picture, int dx, int dy) {
    for (int r = -20; r < 20; ++r)
      for (int c = -20; c < 20; ++c)
        for (int k = 0; k < 3; ++k)
          if (shown[(static_cast<size_t>(ay - 150 + r) * 1000 + ax - 150 + c) * 3 + k] !=
              picture.data[(static_cast<size_t>(py - 150 + dy + r) * 4724 + px - 150 + dx + c) * 3 +
                           k])
            return false;
    return true;
  };
  bool like_tiff = false, like_jpeg = false;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      like_tiff = like_tiff || matches(tiff, dx, dy);
      like_jpeg = like_jpeg || matches(jpeg, dx, dy);
    }
  EXPECT_TRUE(like_tiff) << "not R's own pixels";
  EXPECT_FALSE(like_jpeg) << "the JPEG's pixels: the test cannot tell them apart here";
}

// Where R cannot tell the map (here an R that reads no profile of the
// program's), the picture shows all the same, and the pointer names
// nothing rather than a wrong cell.
TEST_F(Create, APictureWithoutItsMapNamesNoCell) {
  gui::write_text(dir.path() / "organs.txt", gui::named_table());
  gui::wrap_rscript(launch, dir.path(), "unset R_PROFILE");
  start();
  const gui::Window viewer = create_from("organs.txt");
  ASSERT_EQ(viewer.w, 1000);
  ASSERT_TRUE(program->wait_err("cannot map the cells of " + (dir.path() / "organs.txt").string() +
                                    ": R's report of the heat map cannot be read: R wrote none",
                                seconds(20)))
      << program->err();
  const std::vector<unsigned char> before = gui::window_pixels(viewer);
  gui::sh("xdotool mousemove --window " + viewer.id + " 500 500 mousemove --window " + viewer.id +
          " 503 503 sleep 0.8");
  EXPECT_TRUE(gui::window_pixels(viewer) == before) << "a box came";
  EXPECT_FALSE(gui::fs::exists(dir.path() / "organs.txt.order.txt"));
}

}  // namespace
