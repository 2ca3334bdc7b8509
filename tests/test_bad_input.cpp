// Bad input, end to end with the real program, R and X server: each case
// must keep the program running, say what happened, harm no file of the
// user's, and never show an older picture as if it were new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "create/create.h"
#include "harness/gui.h"

// Last: the toolkit's X11 headers define macros that clash with the test
// framework's names.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace {

using gui::seconds;

const char* const good_table = "gene s1 s2 s3\ng1 1 2 3\ng2 3 1 2\ng3 2 2 1\n";

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::write_fltk_prefs(home.path());
    launch.env["HOME"] = home.path().string();
  }

  // An older picture beside the data file, as an earlier creation leaves it.
  static std::string plant_old_picture(const gui::fs::path& data) {
    gui::sh("/usr/bin/convert -size 800x600 xc:black '" + data.string() + ".jpg'");
    return gui::read_text(data.string() + ".jpg");
  }

  // Starts the program in `cwd`, its main window shown.
  void start(const gui::fs::path& cwd) {
    launch.cwd = cwd;
    program = std::make_unique<gui::Program>(launch);
    main = gui::wait_window("Brindlewoodcraft5");
  }

  // Starts the program in `cwd`, creates from `typed`, and returns the viewer.
  gui::Window create(const gui::fs::path& cwd, const std::string& typed) {
    start(cwd);
    const gui::Window viewer = gui::create_from(main, typed);
    EXPECT_FALSE(viewer.id.empty()) << "no viewer opened\n" << program->err();
    return viewer;
  }

  // A viewer's lower left is white in a heat map.
  static bool shows_heat_map(const gui::Window& v) {
    return v.w == 1000 && gui::brightness(v, 50, 850, 100, 100) > 0.95;
  }

  // A stand-in for Rscript, first on the search path, that runs `before`
  // and then the real one.
  void wrap_rscript(const gui::fs::path& dir, const std::string& before) {
    gui::wrap_rscript(launch, dir, before);
  }

  // Starts the program in `cwd` and begins a creation from `typed`, not
  // waiting for its end.
  void begin_create(const gui::fs::path& cwd, const std::string& typed) {
    start(cwd);
    gui::click(main, 130, 113);
    gui::choose_file(typed);
  }

  // The pointer's image over the main window.
  std::string cursor_over_main() const {
    gui::sh("xdotool windowraise " + main.id + " mousemove --window " + main.id + " 560 340");
    return gui::cursor_image();
  }

  // Begins a creation as begin_create does, and waits until the main
  // window's cursor is no longer the one it had before: that new one, or
  // empty when it stayed.
  std::string begin_create_busy(const gui::fs::path& cwd, const std::string& typed) {
    start(cwd);
    const std::string idle = cursor_over_main();
    gui::click(main, 130, 113);
    gui::choose_file(typed);
    std::string busy;
    return gui::eventually([&] { return (busy = cursor_over_main()) != idle; }, seconds(3)) ? busy
                                                                                            : "";
  }

  // The pictures an earlier run left beside `data`, and what they hold.
  struct Earlier {
    std::string jpg, tif;
  };
  static Earlier plant_pictures(const gui::fs::path& data) {
    const std::string jpg = plant_old_picture(data);
    gui::write_text(data.string() + ".tif", "older saved picture");
    return {jpg, "older saved picture"};
  }
  // data.txt in `dir` with earlier pictures beside it, and a run on it,
  // which R holds for a minute, under way.
  Earlier begin_long_run(const gui::fs::path& dir) {
    const gui::fs::path data = dir / "data.txt";
    gui::write_text(data, good_table);
    const Earlier earlier = plant_pictures(data);
    // A stand-in R that notes a TERM of its own, as R's process group gets.
    wrap_rscript(home.path(),
                 "trap 'echo TERM > r_stopped; exit 143' TERM; echo R is drawing >&2; "
                 "sleep 60 & wait");
    begin_create(dir, "data.txt");
    EXPECT_TRUE(program->wait_err("R is drawing", seconds(10))) << program->err();
    return earlier;
  }
  static void expect_pictures(const gui::fs::path& data, const Earlier& e) {
    EXPECT_TRUE(gui::read_text(data.string() + ".jpg") == e.jpg) << "older picture changed";
    EXPECT_EQ(gui::read_text(data.string() + ".tif"), e.tif);
    for (const auto& f : gui::fs::directory_iterator(data.parent_path()))
      EXPECT_NE(f.path().filename().string()[0], '.') << f.path();
  }

  gui::XServer x;
  gui::TempDir home;
  gui::Launch launch;
  std::unique_ptr<gui::Program> program;
  gui::Window main;
};

// A long run ended from outside: the earlier pictures come back, R is
// stopped, and no window opens after the program was told to end.
TEST_F(BadInput, EndingTheProgramDuringARunPutsThePicturesBack) {
  const struct {
    const char* name;
    int signal;  // or 0: the main window closed
    int exit_status;
  } cases[] = {{"SIGTERM", SIGTERM, 128 + SIGTERM}, {"SIGHUP", SIGHUP, 128 + SIGHUP},
               {"SIGUSR1", SIGUSR1, 128 + SIGUSR1}, {"SIGUSR2", SIGUSR2, 128 + SIGUSR2},
               {"SIGALRM", SIGALRM, 128 + SIGALRM}, {"the main window closed", 0, 0}};
  gui::TempDir runtime;  // the user's runtime folder, where the run's own goes
  launch.env["XDG_RUNTIME_DIR"] = runtime.path().string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gui::TempDir dir;
    const gui::fs::path data = dir.path() / "data.txt";
    const Earlier earlier = begin_long_run(dir.path());
    EXPECT_FALSE(gui::fs::is_empty(runtime.path()));
    const pid_t pid = program->pid();
    // R's process group, led by the shell the program started.
    const pid_t group = std::atoi(gui::sh("pgrep -P " + std::to_string(pid)).c_str());
    ASSERT_GT(group, 0);
    if (c.signal != 0) {
      kill(pid, c.signal);
    } else {
      // Asked first: Escape goes on drawing, Return stops and quits.
      gui::close_window(main);
      gui::key(gui::wait_window("Quit Brindlewoodcraft5?", seconds(10)), "Escape");
      std::this_thread::sleep_for(seconds(1));
      EXPECT_TRUE(program->running());
      EXPECT_EQ(kill(-group, 0), 0) << "R was stopped without asking";
      gui::close_window(main);
      gui::key(gui::wait_window("Quit Brindlewoodcraft5?", seconds(10)), "Return");
    }
    EXPECT_EQ(program->wait_exit(seconds(10)), c.exit_status) << program->err();
    EXPECT_NE(program->err().find("no new heat map was made"), std::string::npos);
    // The windows go without a word from the X server.
    EXPECT_EQ(program->err().find("X Error"), std::string::npos) << program->err();
    expect_pictures(data, earlier);
    EXPECT_NE(kill(-group, 0), 0) << "R was left running";
    EXPECT_EQ(gui::read_text(dir.path() / "r_stopped"), "TERM\n") << "R was not asked to stop";
    EXPECT_TRUE(gui::fs::is_empty(runtime.path())) << "the run's folder was left";
    EXPECT_TRUE(gui::windows().empty()) << gui::windows()[0].name;
    program.reset();
  }
}

// The program and R killed mid-run leave the earlier pictures hidden and
// broken ones at their names: the program's next start puts them back.
TEST_F(BadInput, WhatAKilledProgramHidIsPutBack) {
  gui::TempDir dir;
  const gui::fs::path data = dir.path() / "data.txt";
  const Earlier earlier = begin_long_run(dir.path());
  const std::string said = program->err();
  program.reset();  // killed, R and all
  ASSERT_TRUE(gui::fs::exists(dir.path() / ".data.txt.kept-jpg")) << said;
  gui::write_text(data.string() + ".jpg", "");
  gui::write_text(data.string() + ".tif", "II*\0cut");
  start(dir.path());
  expect_pictures(data, earlier);
}

// The start-up profile R reads, and the report it writes, are reached
// through a descriptor: another user who renames the run's folder away and
// puts one of their own at its name (where the temporary folder lets them)
// has no code of theirs run, and the map is still R's.
TEST_F(BadInput, AFolderPutInPlaceOfTheRunsOwnIsNotRead) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "data.txt", good_table);
  wrap_rscript(home.path(),
               "real=$(cd \"$(dirname \"$R_PROFILE\")\" && pwd -P)\n"
               "mv \"$real\" \"$real.moved\" && mkdir \"$real\" &&\n"
               "echo 'cat(\"planted profile read\\n\")' > \"$real/profile.R\" &&\n"
               "echo 'map nothing' > \"$real/map.txt\"");
  begin_create(dir.path(), "data.txt");
  const std::vector<gui::Window> shown = gui::wait_windows_of_size(1000, 1000, 1, seconds(60));
  ASSERT_EQ(shown.size(), 1u) << program->err();
  ASSERT_TRUE(program->wait_err("in the order drawn", seconds(10))) << program->err();
  EXPECT_EQ(program->err().find("planted profile read"), std::string::npos) << program->err();
  EXPECT_EQ(program->err().find("cannot map the cells"), std::string::npos) << program->err();
}

// R killed mid-run (here by a signal of its own, two seconds in) leaves
// nothing in the user's runtime folder: its own temporary files were in
// the run's folder, which goes with the run.
TEST_F(BadInput, AKilledRLeavesNothingInTheRuntimeFolder) {
  gui::TempDir dir, runtime;
  launch.env["XDG_RUNTIME_DIR"] = runtime.path().string();
  gui::write_text(dir.path() / "data.txt", gui::expression_table(3000, 24));
  wrap_rscript(home.path(), "(sleep 2; kill -KILL $$) &");
  begin_create(dir.path(), "data.txt");
  ASSERT_TRUE(program->wait_err("Rscript temp.R was stopped by signal 9", seconds(30)))
      << program->err();
  EXPECT_TRUE(gui::eventually([&] { return gui::fs::is_empty(runtime.path()); }, seconds(5)))
      << (*gui::fs::directory_iterator(runtime.path())).path();
}

// However the program ends, its R ends with it: killed outright (as an
// out-of-memory killer or a crash would), it cannot stop R, and the kernel
// does.
TEST_F(BadInput, RIsGoneWithAKilledProgram) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "data.txt", good_table);
  wrap_rscript(home.path(), "echo R is drawing >&2; exec sleep 60");
  begin_create(dir.path(), "data.txt");
  ASSERT_TRUE(program->wait_err("R is drawing", seconds(10))) << program->err();
  const std::string r = gui::sh("pgrep -P " + std::to_string(program->pid()) + " | head -n 1");
  ASSERT_NE(std::atoi(r.c_str()), 0);
  kill(program->pid(), SIGKILL);
  // Gone, or a zombie left for whoever reaps it.
  const auto gone = [&] {
    const std::string stat =
        gui::read_text("/proc/" + std::to_string(std::atoi(r.c_str())) + "/stat");
    return stat.empty() || stat.find(") Z ") != std::string::npos;
  };
  EXPECT_TRUE(gui::eventually(gone, seconds(3))) << "R outlived the program";
}

// Two windows of the program on one data file: the second is told, and the
// first's Cancel leaves the earlier pictures.
TEST_F(BadInput, ASecondWindowOnTheSameFileIsTold) {
  gui::TempDir dir;
  const gui::fs::path data = dir.path() / "data.txt";
  const Earlier earlier = begin_long_run(dir.path());
  // The first run's progress window up before the second program's clicks,
  // so that it cannot come over them.
  const gui::Window progress = gui::wait_window("Drawing the heat map", seconds(10));
  gui::Program second(launch);
  const gui::Window other = gui::wait_other_main(main);
  ASSERT_FALSE(other.id.empty());
  const gui::Window told = gui::create_from(other, "data.txt");
  EXPECT_TRUE(gui::is_message(told));
  EXPECT_TRUE(second.wait_err(
      "data file " + data.string() + " is being drawn in another window of the program",
      seconds(5)))
      << second.err();
  gui::key(progress, "Escape");
  EXPECT_TRUE(program->wait_err("stopped at the user's request", seconds(10)));
  expect_pictures(data, earlier);
}

// Not every name a chooser hands over is a table: each is refused at once,
// and the window goes on answering.
TEST_F(BadInput, FilesThatAreNoTables) {
  gui::TempDir dir;
  gui::sh("cd '" + dir.path().string() +
          "' && mkfifo pipe.txt && ln -s /dev/zero zero.txt && "
          "head -c 1100M /dev/zero | gzip -1 > bomb.txt.gz");
  const struct {
    const char* file;
    const char* line;
  } cases[] = {
      {"pipe.txt", "cannot be read: it is a named pipe (FIFO), not a file"},
      {"zero.txt", "cannot be read: it is a device or socket, not a file"},
      {"bomb.txt.gz", "is gzip-compressed, but it unpacks to more than 1 GB of text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const gui::Window shown = create(dir.path(), c.file);
    EXPECT_TRUE(gui::is_message(shown));
    EXPECT_TRUE(program->wait_err(c.line, seconds(5))) << program->err();
    EXPECT_TRUE(program->running());
    // The bomb is refused without its text ever held.
    const std::string status =
        gui::read_text("/proc/" + std::to_string(program->pid()) + "/status");
    EXPECT_LT(std::atol(status.c_str() + status.find("VmHWM:") + 6), 300L * 1024)
        << "kB at the peak";
    program.reset();
  }
}

// A long check of a big table keeps the windows answering: the wait
// cursor from the start, the progress window after a second, and its
// Cancel stops the check.
TEST_F(BadInput, ALongCheckShowsItsProgressAndStops) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "big.txt", gui::expression_table(1000000, 24));
  EXPECT_NE(begin_create_busy(dir.path(), "big.txt"), "");
  const gui::Window progress = gui::wait_window("Drawing the heat map", seconds(5));
  ASSERT_FALSE(progress.id.empty());
  // The bar moves all the while, so the words are read until they are
  // drawn; for a few seconds only, well within the check's time.
  const std::string text = gui::wait_ocr(progress, "Reading and checking", seconds(4));
  gui::key(progress, "Escape");
  EXPECT_NE(text.find("Reading and checking the table"), std::string::npos) << text;
  EXPECT_TRUE(program->wait_err(
      "data file " + (dir.path() / "big.txt").string() +
          " was not checked to its end: stopped at the user's request; no new heat map was made",
      seconds(5)))
      << program->err();
  EXPECT_FALSE(gui::fs::exists(dir.path() / "temp.R"));
  EXPECT_EQ(gui::wait_messages(1).size(), 1u);
}

// A full disk: refused before R when the room is short, and no success when
// the disk fills while R writes; either way the earlier pictures stay.
TEST_F(BadInput, AFullDiskIsNeverASuccess) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to mount a small disk";
  gui::TempDir disk;
  ASSERT_EQ(gui::sh("mount -t tmpfs -o size=120m tmpfs '" + disk.path().string() + "' 2>&1"), "");
  struct Unmount {
    std::string path;
    ~Unmount() { gui::sh("umount '" + path + "'"); }
  } unmount{disk.path().string()};
  const gui::fs::path data = disk.path() / "data.txt";
  gui::write_text(data, good_table);
  const Earlier earlier = plant_pictures(data);
  const std::string filler = (disk.path() / "filler").string();
  const struct {
    const char* name;
    const char* before;  // what fills the disk before R starts
    const char* line;
  } cases[] = {
      {"too little room", "", "its folder has"},
      {"filled while R draws", "head -c 75M /dev/zero > FILLER", "no new heat map was made"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gui::sh(*c.before ? "rm -f '" + filler + "'" : "head -c 85M /dev/zero > '" + filler + "'");
    std::string before = c.before;
    if (const size_t at = before.find("FILLER"); at != std::string::npos)
      before.replace(at, 6, "'" + filler + "'");
    wrap_rscript(home.path(), before);
    const gui::Window shown = create(disk.path(), "data.txt");
    EXPECT_TRUE(gui::is_message(shown)) << program->err();
    EXPECT_TRUE(program->wait_err(c.line, seconds(10))) << program->err();
    gui::fs::remove(filler);
    expect_pictures(data, earlier);
    program.reset();
  }
}

// What R's start leaves behind is waited for once it ends: no zombie.
TEST_F(BadInput, NothingARunLeavesBehindStaysAZombie) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "data.txt", good_table);
  wrap_rscript(home.path(), "setsid sleep 2 &");
  const gui::Window viewer = create(dir.path(), "data.txt");
  EXPECT_TRUE(shows_heat_map(viewer)) << program->err();
  const std::string children = "ps -o stat= --ppid " + std::to_string(program->pid()) + "; true";
  EXPECT_TRUE(
      gui::eventually([&] { return gui::sh(children).find('Z') == std::string::npos; }, seconds(8)))
      << gui::sh(children);
  EXPECT_TRUE(gui::eventually([&] { return gui::sh(children).empty(); }, seconds(8)));
}

// A standard error that nobody reads fills up: the program goes on.
TEST_F(BadInput, AStandardErrorNobodyReadsDoesNotHoldTheWindow) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "data.txt", good_table);
  launch.stderr_unread = true;
  wrap_rscript(home.path(), "head -c 300000 /dev/zero | tr '\\0' x >&2");
  const gui::Window viewer = create(dir.path(), "data.txt");
  EXPECT_TRUE(shows_heat_map(viewer));
  EXPECT_TRUE(program->running());
}

// A table refused before R and one R itself fails on: neither touches the
// earlier pictures or leaves a hidden copy (the check's wording for every
// kind of table is its own test's).
TEST_F(BadInput, DataFilesThatCannotBeDrawn) {
  const struct {
    const char* name;
    const char* text;
    const char* line;
  } cases[] = {
      {"empty", "", "Rscript temp.R failed with status 1"},
      {"a column of words", "gene s1 s2\ng1 1 low\ng2 2 high\n",
       "has a column that is not numeric: column 3 (s2) holds 'low' on line 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gui::TempDir dir;
    const gui::fs::path data = dir.path() / "data.txt";
    gui::write_text(data, c.text);
    const std::string old_picture = plant_old_picture(data);
    gui::write_text(data.string() + ".tif", "older saved picture");
    const gui::Window viewer = create(dir.path(), "data.txt");
    EXPECT_TRUE(program->wait_err(c.line, seconds(10))) << program->err();
    EXPECT_TRUE(gui::is_message(viewer));
    EXPECT_EQ(gui::read_text(data), c.text);
    // The older pictures are as they were, and no hidden copy is left
    // (a run stopped while R draws is in the progress window's test).
    EXPECT_TRUE(gui::read_text(data.string() + ".jpg") == old_picture) << "older picture changed";
    EXPECT_EQ(gui::read_text(data.string() + ".tif"), "older saved picture");
    for (const auto& e : gui::fs::directory_iterator(dir.path()))
      EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    EXPECT_TRUE(program->running());
    program.reset();
  }
}

// These are fine for R: the new picture is made where it belongs and shown.
TEST_F(BadInput, DataAndNamesThatRDrawsAsTheyAre) {
  const struct {
    const char* name;
    const char* file;
    const char* text;
  } cases[] = {
      {"missing values", "na.txt", "gene s1 s2 s3\ng1 1 NA 3\ng2 2 1 2\ng3 3 2 1\n"},
      {"duplicate row names", "dup.txt", "gene s1 s2\ng1 1 2\ng1 2 1\ng2 3 3\n"},
      {"a double quote", "say \"hi\".txt", good_table},
      {"a backslash", "back\\slash.txt", good_table},
      {"spaces", "my data file.txt", good_table},
      {"a semicolon", "a;touch pwned;.txt", good_table},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gui::TempDir dir;
    const gui::fs::path data = dir.path() / c.file;
    gui::write_text(data, c.text);
    const gui::Window viewer = create(dir.path(), c.file);
    EXPECT_TRUE(program->wait_err("Filename was '" + data.string() + "'\n", seconds(5)));
    EXPECT_TRUE(shows_heat_map(viewer)) << program->err();
    EXPECT_EQ(gui::picture_size(data.string() + ".jpg"), std::make_pair(4724, 4724));
    EXPECT_EQ(gui::read_text(data), c.text);
    EXPECT_FALSE(gui::fs::exists(dir.path() / "pwned"));
    EXPECT_TRUE(program->running());
    program.reset();
  }
}

TEST_F(BadInput, ADataFileGoneByTheTimeRRuns) {
  gui::TempDir dir;
  const gui::fs::path data = dir.path() / "data.txt";
  gui::write_text(data, good_table);
  const std::string old_picture = plant_old_picture(data);
  wrap_rscript(home.path(), "rm -f '" + data.string() + "'");
  const gui::Window viewer = create(dir.path(), "data.txt");
  EXPECT_TRUE(program->wait_err("Rscript temp.R failed with status 1", seconds(10)));
  EXPECT_NE(program->err().find("cannot open file"), std::string::npos) << program->err();
  EXPECT_TRUE(gui::is_message(viewer));
  EXPECT_TRUE(gui::read_text(data.string() + ".jpg") == old_picture) << "older picture changed";
  EXPECT_TRUE(program->running());
}

// As root every write succeeds, so these run the program as nobody.
TEST_F(BadInput, DirectoriesThatCannotBeWritten) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
  gui::TempDir root;  // readable by all, writable by root alone
  gui::fs::permissions(root.path(), gui::fs::perms(0755));
  const gui::fs::path exe = root.path() / "Brindlewoodcraft5";
  gui::fs::copy_file(PROGRAM_PATH, exe);
  launch.exe = exe;
  launch.user = "nobody";
  gui::give_to(home.path(), "nobody");

  const struct {
    const char* name;
    bool cwd_writable;
    const char* line;
  } cases[] = {
      {"data folder", true, "Rscript temp.R failed with status 1"},
      {"working folder", false, "cannot write temp.R: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The data lie in a folder of root's; the program works in `cwd`.
    const gui::fs::path cwd = root.path() / c.name;
    const gui::fs::path data_dir = c.cwd_writable ? cwd / "data" : cwd;
    gui::fs::create_directories(data_dir);
    const gui::fs::path data = data_dir / "x.txt";
    gui::write_text(data, good_table);
    const std::string old_picture = plant_old_picture(data);
    gui::give_to(data_dir, "root");
    if (c.cwd_writable) gui::sh("chown nobody '" + cwd.string() + "'");

    const gui::Window viewer = create(cwd, c.cwd_writable ? "data/x.txt" : "x.txt");
    EXPECT_TRUE(program->wait_err(c.line, seconds(10))) << program->err();
    EXPECT_TRUE(gui::is_message(viewer));
    EXPECT_EQ(gui::read_text(data), good_table);
    EXPECT_TRUE(gui::read_text(data.string() + ".jpg") == old_picture) << "older picture changed";
    EXPECT_TRUE(program->running());
    program.reset();
  }
}

TEST_F(BadInput, ASlowRunShowsTheWaitCursor) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "data.txt", good_table);
  wrap_rscript(home.path(), "sleep 4");
  const std::string waiting = begin_create_busy(dir.path(), "data.txt");
  EXPECT_NE(waiting, "");
  ASSERT_EQ(gui::wait_windows_of_size(1000, 1000, 1, seconds(120)).size(), 1u);
  // Afterwards FLTK's default arrow, which need not be the server's idle cursor.
  EXPECT_NE(cursor_over_main(), waiting);
}

// Pictures in the gallery that cannot be shown, as odd files, attacks and
// a desktop leave them: each is told as what it is, at once; the program
// lives on, its main window answers, and its memory stays small. Run as a
// user who may not read every file, as root may.
TEST_F(BadInput, GalleryPicturesThatCannotBeShown) {
  gui::TempDir work;
  gui::sh("cd " + gui::quote(work.path().string()) +
          " && /usr/bin/convert -size 400x300 xc: +noise Random -interlace JPEG p.jpg"
          " && /usr/bin/convert -size 2400x1800 xc: +noise Random big.jpg"
          " && /usr/bin/convert -size 1200x900 xc:'rgb(200,40,40)' -colorspace CMYK cmyk.jpg");
  const std::string progressive = gui::read_text(work.path() / "p.jpg");
  const std::string big = gui::read_text(work.path() / "big.jpg");
  // Two galleries, each within the nine rows the list shows; what each
  // picture is told as (nothing: shown).
  const std::vector<std::map<std::string, std::string>> galleries = {
      {{"notes.jpg", "is not a JPEG or PNG picture"},
       {"wide.png.jpg", "is 65,000 by 65,000 pixels: showing it needs about 12.7 GB of memory"},
       {"claims.jpg", "is 65,000 by 65,000 pixels: showing it needs about"},
       {"scans.jpg", "is damaged: it holds more than 500 scans"},
       {"ends.jpg", "is damaged: Corrupt JPEG data"},
       {"secret.jpg", "cannot be read: Permission denied"},
       {"gone.jpg", "does not exist"},
       {"replaced.jpg", "is a named pipe (FIFO), not a file"}},
      {{"folder.jpg", "is a folder"},
       {"loop.jpg", "cannot be opened: too many levels of symbolic links"},
       {"pipe.jpg", "is a named pipe (FIFO), not a file"},
       {"cmyk.jpg", ""}},
  };
  const std::map<std::string, std::string> bytes = {
      {"notes.jpg", "P6\n40000 40000\n255\n"},
      {"wide.png.jpg", gui::png_claiming(65000, 65000, true, 1)},
      {"claims.jpg", gui::jpeg_claiming(progressive, 65000, 65000)},
      {"scans.jpg", gui::jpeg_with_empty_scans(progressive, 10000)},
      {"ends.jpg", big.substr(0, big.size() / 2) + "\xff\xd9"},
      {"secret.jpg", big},
      {"gone.jpg", big},
      {"replaced.jpg", big},
      {"cmyk.jpg", gui::read_text(work.path() / "cmyk.jpg")},
  };
  for (size_t n = 0; n < galleries.size(); ++n) {
    SCOPED_TRACE("gallery " + std::to_string(n + 1));
    gui::TempDir gallery, cwd;
    const gui::fs::path g = gallery.path();
    launch.exe = g / "Brindlewoodcraft5";
    gui::fs::copy_file(PROGRAM_PATH, launch.exe);
    for (const auto& [name, what] : galleries[n]) {
      if (name == "folder.jpg") gui::fs::create_directory(g / name);
      if (name == "loop.jpg") gui::fs::create_symlink(g / name, g / name);
      if (name == "pipe.jpg") {
        ASSERT_EQ(mkfifo((g / name).c_str(), 0644), 0);
      }
      if (bytes.count(name) != 0) gui::write_text(g / name, bytes.at(name));
    }
    if (getuid() == 0) {
      launch.user = "nobody";
      for (const gui::fs::path& p : {g, home.path(), cwd.path()}) gui::give_to(p, "nobody");
    }
    if (gui::fs::exists(g / "secret.jpg")) chmod((g / "secret.jpg").c_str(), 0);
    start(cwd.path());
    size_t messages = 0;
    if (n == 0) {
      gui::fs::remove(g / "gone.jpg");  // deleted after start-up
      gui::fs::remove(g / "replaced.jpg");
      ASSERT_EQ(mkfifo((g / "replaced.jpg").c_str(), 0644), 0);
      // Choose, with nothing picked yet.
      gui::click(main, 130, 315);
      EXPECT_TRUE(program->wait_err("cannot show picture " + g.string() + "/: is not picked yet",
                                    seconds(10)))
          << program->err();
      ASSERT_EQ(gui::wait_messages(++messages).size(), messages);
    }
    // The list holds the names in directory order.
    std::vector<std::string> listed;
    std::istringstream out(program->out());
    for (std::string line; std::getline(out, line);)
      if (galleries[n].count(line) != 0) listed.push_back(line);
    ASSERT_EQ(listed.size(), galleries[n].size());
    for (size_t entry = 0; entry < listed.size(); ++entry) {
      const std::string& name = listed[entry];
      SCOPED_TRACE(name);
      const auto start = std::chrono::steady_clock::now();
      gui::click(main, 100, 146 + 16 * static_cast<int>(entry));  // rows 16 pixels apart
      gui::click(main, 130, 315);
      const std::string what = galleries[n].at(name);
      if (what.empty()) {
        ASSERT_EQ(gui::wait_windows_of_size(1000, 1000, 1).size(), 1u) << program->err();
      } else {
        EXPECT_TRUE(program->wait_err("cannot show picture " + (g / name).string() + ": " + what,
                                      seconds(10)))
            << program->err();
        EXPECT_EQ(gui::wait_messages(++messages).size(), messages);
      }
      EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(10));
      EXPECT_TRUE(program->running());
    }
    // The main window still answers, and the program never held much.
    gui::click(main, 130, 43);  // Instructions
    EXPECT_EQ(gui::wait_windows_of_size(476, 262, 1).size(), 1u);
    const std::string status =
        gui::read_text("/proc/" + std::to_string(program->pid()) + "/status");
    const size_t peak = status.find("VmHWM:");
    ASSERT_NE(peak, std::string::npos);
    EXPECT_LT(std::atol(status.c_str() + peak + 6), 300L * 1024) << "kB at the peak";
    program.reset();
  }
}

// R's standard error reaches the program's unchanged, on success and on
// failure: what R writes for the same script run bare, between the chosen
// file's line and the program's own line on the outcome.
TEST_F(BadInput, RsStandardErrorReachesTheTerminalByteForByte) {
  const struct {
    const char* name;
    const char* text;
    const char* after;  // the program's line; for a success, its order table's
  } cases[] = {
      {"success", good_table, ""},
      {"failure", "", "Rscript temp.R failed with status 1; no new heat map was made\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gui::TempDir dir;
    const gui::fs::path data = dir.path() / "data.txt";
    const std::string after =
        *c.after != '\0' ? c.after
                         : "table " + data.string() + ".order.txt holds the rows and columns of " +
                               data.string() + " in the order drawn\nfiles " + data.string() +
                               ".cdt, .gtr and .atr hold the clustering of " + data.string() +
                               " for Java TreeView\n";
    gui::write_text(data, c.text);
    const gui::Window result = create(dir.path(), "data.txt");
    EXPECT_EQ(gui::is_message(result), *c.after != '\0');
    EXPECT_TRUE(program->wait_err(after, seconds(10))) << program->err();
    const std::string chosen = "Filename was '" + data.string() + "'\n";
    const std::string err = program->err();
    ASSERT_NE(err.find(chosen), std::string::npos) << err;
    program.reset();

    gui::sh("cd '" + dir.path().string() + "' && HOME='" + home.path().string() +
            "' Rscript temp.R > /dev/null 2> bare.err");
    const std::string bare = gui::read_text(dir.path() / "bare.err");
    EXPECT_FALSE(bare.empty());
    EXPECT_EQ(err.substr(err.find(chosen) + chosen.size()), bare + after);
  }
}

// What a person sees: the message window's own pixels, read back by OCR;
// R speaks English there, and the hint matches, whatever the user's language.
TEST_F(BadInput, TheMessageWindowShowsRsErrorAndAHint) {
  gui::TempDir dir;
  launch.env["LANGUAGE"] = "de";
  gui::write_text(dir.path() / "empty.txt", "");
  const gui::Window message = create(dir.path(), "empty.txt");
  ASSERT_TRUE(gui::is_message(message));
  const std::string text = gui::ocr(message);
  for (const char* words : {"No heat map was made", "empty.txt", "R stopped with an error",
                            "no lines available in input", "The data file is empty."})
    EXPECT_NE(text.find(words), std::string::npos) << words << " not in:\n" << text;
}

// Two windows of the program in one folder, on two tables, their Returns
// pressed a few milliseconds apart: each run's R reads the script that run
// wrote, so each picture is bare R's picture of its own table.
TEST_F(BadInput, TwoWindowsInOneFolderEachDrawTheirOwnTable) {
  gui::TempDir dir, bare;
  const char* const names[] = {"a.txt", "b.txt"};
  gui::write_text(dir.path() / "a.txt", gui::expression_table(30, 5));
  gui::write_text(dir.path() / "b.txt", gui::expression_table(12, 9));
  launch.cwd = dir.path();
  gui::Program first(launch), second(launch);
  std::vector<gui::Window> mains;
  ASSERT_TRUE(gui::eventually(
      [&] {
        mains.clear();
        for (const gui::Window& w : gui::windows())
          if (w.name == "Brindlewoodcraft5") mains.push_back(w);
        return mains.size() == 2;
      },
      seconds(20)));
  // Each window's chooser opened, its table's name typed, not yet chosen.
  std::vector<gui::Window> choosers;
  for (int i = 0; i < 2; ++i) {
    gui::click(mains[i], 130, 113);
    ASSERT_TRUE(gui::eventually(
        [&] {
          for (const gui::Window& w : gui::windows())
            if (w.name == "Open a data file" && (choosers.empty() || w.id != choosers[0].id))
              return choosers.push_back(w), true;
          return false;
        },
        seconds(20)));
    gui::type(choosers[i], names[i]);
    gui::key(choosers[i], "Delete");
  }
  gui::sh("xdotool windowfocus " + choosers[0].id + " key Return windowfocus " + choosers[1].id +
          " key Return");
  ASSERT_EQ(gui::wait_windows_of_size(1000, 1000, 2, seconds(60)).size(), 2u)
      << first.err() << second.err();
  const HeatmapChoice choice{"green", "red", true, SaveFormat::tiff};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    gui::fs::copy(dir.path() / name, bare.path() / name);
    gui::write_text(bare.path() / "temp.R", r_script_text((bare.path() / name).string(), choice));
    gui::sh("cd " + gui::quote(bare.path().string()) + " && Rscript temp.R >/dev/null 2>&1");
    EXPECT_TRUE(gui::read_text(dir.path() / (std::string(name) + ".jpg")) ==
                gui::read_text(bare.path() / (std::string(name) + ".jpg")))
        << "another table's picture";
  }
}

// At start-up the program tidies what a killed run of its own left, and
// nothing that only looks like it: the user's hidden files stay as they
// are, in the folder it starts in and in its own.
TEST_F(BadInput, StartUpLeavesTheUsersHiddenFilesAlone) {
  gui::TempDir dir;
  const std::map<std::string, std::string> theirs = {
      {".results.csv.kept", "mine"},      {"results.csv", "mine too"},
      {".thesis.tex.kept-v1", "a draft"}, {"thesis.tex.v1", "the thesis"},
      {".notes.dropped", "notes"},        {".draft.txt.dropped-old", "older"},
      {".x.txt.kept-jpg", "a picture"},   {".y.txt.heatmap-lock", ""},
  };
  for (const auto& [name, text] : theirs) gui::write_text(dir.path() / name, text);
  gui::fs::create_directory(dir.path() / ".photos.dropped");
  launch.cwd = dir.path();
  launch.exe = dir.path() / "Brindlewoodcraft5";
  gui::fs::copy_file(PROGRAM_PATH, launch.exe);
  program = std::make_unique<gui::Program>(launch);
  main = gui::wait_window("Brindlewoodcraft5");
  for (const auto& [name, text] : theirs)
    EXPECT_EQ(gui::read_text(dir.path() / name), text) << name;
  EXPECT_TRUE(gui::fs::is_directory(dir.path() / ".photos.dropped"));
}

// A name of 250 bytes: its hidden copies' names and its lock's are cut to
// fit, and a stopped run gives the earlier pictures back whole.
TEST_F(BadInput, ALongNameGetsItsEarlierPicturesBackAfterAStop) {
  gui::TempDir dir;
  const std::string name = std::string(246, 'n') + ".txt";
  const gui::fs::path data = dir.path() / name;
  gui::write_text(data, good_table);
  gui::sh("/usr/bin/convert -size 80x60 xc:navy " + gui::quote(data.string() + ".png"));
  const std::string png = gui::read_text(data.string() + ".png");
  const std::string jpg = plant_old_picture(data);
  wrap_rscript(home.path(), "echo R is drawing >&2; exec sleep 60");
  start(dir.path());
  gui::click(main, 470, 261);  // PNG
  gui::click(main, 130, 113);
  gui::choose_file(name);
  ASSERT_TRUE(program->wait_err("R is drawing", seconds(10))) << program->err();
  EXPECT_FALSE(gui::fs::exists(data.string() + ".png")) << "not moved aside";
  gui::key(gui::wait_window("Drawing the heat map", seconds(10)), "Escape");
  EXPECT_TRUE(program->wait_err("stopped at the user's request", seconds(10)));
  EXPECT_TRUE(gui::read_text(data.string() + ".png") == png) << "the earlier PNG changed";
  EXPECT_TRUE(gui::read_text(data.string() + ".jpg") == jpg);
  for (const auto& f : gui::fs::directory_iterator(dir.path()))
    EXPECT_NE(f.path().filename().string()[0], '.') << f.path();
}

// Changes around a run that the program cannot prevent: each is said, and
// no earlier picture is lost or shown as new.
TEST_F(BadInput, WhatChangesAroundARunIsSaid) {
  const struct {
    const char* name;
    const char* before;  // run before R, in the data file's folder
    const char* line;
  } cases[] = {
      {"the data file saved again",
       "sleep 0.01; printf 'gene s1 s2\\ng1 9 8\\ng2 7 1\\n' > data.txt",
       "data file DATA changed while it was drawn; no new heat map was made"},
      // R's picture device fails, or the thread its fonts need (signal 5),
      // or R falls on a failed allocation (signal 11), as the machine's
      // load decides.
      {"too little memory for R's picture device", "ulimit -v 400000",
       "; no new heat map was made"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gui::TempDir dir;
    const gui::fs::path data = dir.path() / "data.txt";
    gui::write_text(data, good_table);
    const Earlier earlier = plant_pictures(data);
    wrap_rscript(home.path(), std::string("cd ") + gui::quote(dir.path().string()) + "; " +
                                  c.before + "; cd - >/dev/null");
    std::string line = c.line;
    if (const size_t at = line.find("DATA"); at != std::string::npos)
      line.replace(at, 4, data.string());
    const gui::Window shown = create(dir.path(), "data.txt");
    EXPECT_TRUE(gui::is_message(shown));
    EXPECT_TRUE(program->wait_err(line, seconds(10))) << program->err();
    if (std::string(c.name).find("memory") != std::string::npos) {
      // The window says memory ran out or R was stopped by a signal; or,
      // where R failed otherwise under the limit (on a loaded machine
      // "promise already under evaluation", then "error during cleanup"),
      // it shows R's own error.
      const std::string said = gui::ocr(shown);
      EXPECT_TRUE(said.find("ran out of memory") != std::string::npos ||
                  said.find("stopped by signal") != std::string::npos ||
                  said.find("rror") != std::string::npos)
          << said;
    }
    expect_pictures(data, earlier);
    program.reset();
  }
}

// A folder standing at a picture's name is the user's: the run is refused
// before R, and the folder kept as it is.
TEST_F(BadInput, AFolderAtAPicturesNameIsNeverMoved) {
  gui::TempDir dir;
  const gui::fs::path data = dir.path() / "d.txt";
  gui::write_text(data, good_table);
  gui::fs::create_directories(dir.path() / "d.txt.jpg");
  gui::write_text(dir.path() / "d.txt.jpg/mine.txt", "the user's");
  const gui::Window shown = create(dir.path(), "d.txt");
  EXPECT_TRUE(gui::is_message(shown));
  EXPECT_TRUE(program->wait_err(data.string() + ".jpg is a folder, not a picture", seconds(5)))
      << program->err();
  EXPECT_EQ(gui::read_text(dir.path() / "d.txt.jpg/mine.txt"), "the user's");
  EXPECT_FALSE(gui::fs::exists(dir.path() / "temp.R")) << "R was run";
}

// The data folder made read-only while R draws: R cannot save, and the
// earlier pictures, which cannot go back now, are named where they wait;
// the next run on the data file, the folder writable again, puts them back.
TEST_F(BadInput, EarlierPicturesThatCannotGoBackAreNamed) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
  gui::TempDir root;
  gui::fs::permissions(root.path(), gui::fs::perms(0755));
  const gui::fs::path exe = root.path() / "Brindlewoodcraft5";
  gui::fs::copy_file(PROGRAM_PATH, exe);
  launch.exe = exe;
  launch.user = "nobody";
  gui::give_to(home.path(), "nobody");
  const gui::fs::path data_dir = root.path() / "data", data = data_dir / "x.txt";
  gui::fs::create_directories(data_dir);
  gui::write_text(data, good_table);
  const Earlier earlier = plant_pictures(data);
  gui::give_to(data_dir, "nobody");
  wrap_rscript(home.path(), "chmod a-w " + gui::quote(data_dir.string()));
  const gui::Window shown = create(data_dir, "x.txt");
  EXPECT_TRUE(program->wait_err("the earlier pictures could not be put back and wait as " +
                                    (data_dir / ".x.txt.kept-").string(),
                                seconds(10)))
      << program->err();
  EXPECT_NE(gui::ocr(shown).find("could not be put back"), std::string::npos) << gui::ocr(shown);
  EXPECT_EQ(gui::read_text(data_dir / ".x.txt.kept-tif"), earlier.tif);
  program.reset();
  gui::sh("chmod u+w " + gui::quote(data_dir.string()));
  launch.env.erase("PATH");
  wrap_rscript(home.path(), "exit 3");
  create(data_dir, "x.txt");
  EXPECT_TRUE(program->wait_err("failed with status 3", seconds(10))) << program->err();
  expect_pictures(data, earlier);
}

// In a Turkish locale "I" and "i" are two letters: the check reads each
// cell as R does there, whatever the toolkit makes of the program's own.
TEST_F(BadInput, TheCheckFollowsRsLocale) {
  gui::TempDir dir;
  ASSERT_EQ(
      gui::sh("localedef -i tr_TR -f UTF-8 " + gui::quote((home.path() / "tr_TR.UTF-8").string()) +
              " >/dev/null 2>&1; echo $?"),
      "0\n");
  launch.env["LOCPATH"] = home.path().string();
  launch.env["LC_ALL"] = "tr_TR.UTF-8";
  gui::write_text(dir.path() / "upper.txt", "gene s1 s2\ng1 1 -Inf\ng2 2 1\ng3 3 3\n");
  gui::write_text(dir.path() / "lower.txt", "gene s1 s2\ng1 1 -inf\ng2 2 1\ng3 3 3\n");
  create(dir.path(), "upper.txt");
  EXPECT_TRUE(program->wait_err("holds an infinite value", seconds(10))) << program->err();
  gui::create_from(main, "lower.txt");
  EXPECT_TRUE(program->wait_err("has a column that is not numeric: column 3 (s2) holds '-inf'",
                                seconds(10)))
      << program->err();
}

// Creations called in this process, under one X server for all of them:
// the toolkit keeps its first connection to the end.
class InProcess : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x = new gui::XServer; }
  static void TearDownTestSuite() { delete x; }
  static gui::XServer* x;
  void create_heatmap(const std::string& data, const HeatmapChoice& choice) {
    gui::create_here(creator, data, choice);
  }
  Creator creator;
};
gui::XServer* InProcess::x = nullptr;

// The program's start choice: clustered, green to red, saved as TIFF.
const HeatmapChoice drawn{"green", "red", true, SaveFormat::tiff};

// Tables as people export them, made by the programs that make them, are
// drawn; a refusal shows the check's words and its fix in the window (the
// check's wording for every kind of export is its own test's).
TEST_F(InProcess, RealExportsAreDrawnOrExplainedInTheWindow) {
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  const char* const make =
      "m <- matrix(c(1.5, 2, 3, 4, 5, 6.25, 7, 1, 9, 3, 2, 8), 4,"
      "  dimnames = list(c('g1', 'g2', 'g3', 'g4'), c('s1', 's2', 's3')));"
      "write.table(m, 'default.txt');"
      "write.table(m, 'colna.txt', col.names = NA);"
      "write.table(m, 'crlf.txt', col.names = NA, eol = '\\r\\n');"
      "h <- m; rownames(h)[1] <- 'BRCA1 #2'; write.table(h, 'hash.txt', col.names = NA);"
      "l <- m; rownames(l)[2] <- 'caf\\u00e9'; write.table(l, 'utf8.txt', col.names = NA,"
      "  fileEncoding = 'UTF-8');"
      "write.table(m, 'plain.txt', col.names = NA);"
      "q <- m; colnames(q)[1] <- 'ctrl\\nrep 1'; write.table(q, 'qheader.txt', col.names = NA);"
      "write.table(m, 'cr.txt', col.names = NA, eol = '\\r');"
      "p <- m; p[1, 2:3] <- NA; p[2, 1] <- NA; write.table(p, 'proteins.txt', col.names = NA,"
      "  sep = '\\t');";
  ASSERT_EQ(gui::sh("Rscript -e \"" + std::string(make) + "\" 2>&1"), "");
  gui::sh("gzip -k plain.txt; bzip2 -k plain.txt; xz -k plain.txt; cp plain.txt.gz gz.txt");

  const struct {
    const char* file;
    std::vector<const char*> words;  // none: drawn
  } cases[] = {
      {"colna.txt", {}},
      {"crlf.txt", {}},
      {"hash.txt", {}},
      {"utf8.txt", {}},
      {"plain.txt.gz", {}},
      {"plain.txt.bz2", {}},
      {"plain.txt.xz", {}},
      {"gz.txt", {}},  // known by its bytes, not its name
      {"qheader.txt", {}},
      {"cr.txt", {}},
      // A table R would read wrongly, and one that clustering cannot use.
      {"default.txt",
       {"has 4 fields on line 2 but 3 in its header: the header has no name for the row-name "
        "column",
        "for instance gene", "col.names = NA"}},
      {"proteins.txt",
       {"has two rows that share no measured sample, so clustering cannot compare them: line 2 "
        "(g1) and line 3 (g2)",
        "Remove one of them"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string data = (dir.path() / c.file).string();
    const std::string before = gui::read_text(data);
    // The window this case opens: the one not shown before it (the first
    // window is the last to get an event, which may be an earlier one's).
    std::set<Fl_Window*> earlier;
    for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w)) earlier.insert(w);
    testing::internal::CaptureStderr();
    create_heatmap(data, drawn);
    const std::string err = testing::internal::GetCapturedStderr();
    Fl_Window* shown = nullptr;
    for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
      if (earlier.count(w) == 0) shown = w;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(gui::read_text(data), before);
    if (c.words.empty()) {
      EXPECT_EQ(shown->w(), 1000) << err;
      EXPECT_EQ(gui::picture_size(data + ".jpg"), std::make_pair(4724, 4724));
      continue;
    }
    EXPECT_STREQ(shown->label(), "No heat map was made");
    // The labels, with the window's line breaks undone.
    std::string text;
    for (int i = 0; i < shown->children(); ++i)
      if (const char* label = shown->child(i)->label()) text += std::string(label) + " ";
    std::replace(text.begin(), text.end(), '\n', ' ');
    for (const char* w : c.words) EXPECT_NE(text.find(w), std::string::npos) << w << " in " << text;
    EXPECT_NE(text.find(c.file), std::string::npos);
    EXPECT_FALSE(gui::fs::exists(data + ".jpg"));
  }
}

// R's picture devices read a file name as a printf format: every "%" of
// a data file's name reaches them doubled, so that each table is drawn
// under its own name and no other file is touched.
TEST_F(InProcess, NamesWithPercentSignsAreDrawnUnderTheirOwnNames) {
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  gui::fs::create_directories(dir.path() / "x%d");
  gui::fs::create_directories(dir.path() / "x1");
  // Other files at the names R would have written.
  const std::vector<std::string> others = {"run1.txt.jpg", "run1.txt.tif", "a%b.txt.jpg",
                                           "x1/t.txt.jpg"};
  for (const std::string& other : others) gui::write_text(dir.path() / other, "not yours");
  for (const char* name :
       {"run%d.txt", "a%%b.txt", "%s.txt", "5% growth.txt", "100%.txt", "x%d/t.txt"}) {
    SCOPED_TRACE(name);
    const gui::fs::path data = dir.path() / name;
    gui::write_text(data, good_table);
    testing::internal::CaptureStderr();
    create_heatmap(data.string(), drawn);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gui::picture_size(data.string() + ".jpg"), std::make_pair(4724, 4724)) << err;
    EXPECT_EQ(gui::picture_size(data.string() + ".tif"), std::make_pair(4724, 4724));
  }
  for (const std::string& other : others)
    EXPECT_EQ(gui::read_text(dir.path() / other), "not yours");
  EXPECT_FALSE(gui::fs::exists(dir.path() / "run1.txt.png"));
}

// Names that cannot be typed into FLTK's own chooser (it expands "$" names
// and takes no newline): the command gets them as a chooser hands them over.
TEST_F(InProcess, NamesWithNewlinesDollarsAndNonUtf8Bytes) {
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  setenv("LC_ALL", "C.UTF-8", 1);  // R's locale, and so the check's

  for (const char* name : {"two\nlines.txt", "$(touch pwned).txt"}) {
    const gui::fs::path data = dir.path() / name;
    gui::write_text(data, good_table);
    testing::internal::CaptureStderr();
    create_heatmap(data.string(), drawn);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gui::picture_size(data.string() + ".jpg"), std::make_pair(4724, 4724)) << err;
    EXPECT_EQ(gui::read_text(data), good_table);
  }
  EXPECT_FALSE(gui::fs::exists(dir.path() / "pwned"));

  const gui::fs::path latin1 = dir.path() / "caf\xe9.txt";
  gui::write_text(latin1, good_table);
  testing::internal::CaptureStderr();
  create_heatmap(latin1.string(), drawn);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not valid UTF-8"), std::string::npos);
  EXPECT_FALSE(gui::fs::exists(latin1.string() + ".jpg"));  // R was not run
  EXPECT_EQ(gui::read_text(latin1), good_table);
  unsetenv("LC_ALL");
}

}  // namespace
