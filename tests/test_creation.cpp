// A Create's steps taken one after another, as the program takes them from
// its event loop, with the real R: the phases, the pictures kept or put
// back, the map and its files, and the endings before R.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "create/creation.h"
#include "harness/support.h"
#include "platform/beside.h"
#include "platform/files.h"
#include "platform/tunables.h"
#include "r/r_script.h"

namespace {

namespace fs = std::filesystem;

const HeatmapChoice clustered{"green", "red", true, SaveFormat::png};
const Machine desktop{{16'000'000'000LL, 12'000'000'000LL}, 500'000'000'000LL};

class Steps : public ::testing::Test {
 protected:
  // Both earlier pictures are plain text, not images, so comparing their bytes tells a picture put
  // back from one that R drew. The table has 20 rows and 5 columns; the first test finds the 20
  // again in its map.
  Steps() : data_((dir_.path() / "x.txt").string()), cwd_(dir_.path()) {
    gui::write_text(data_, gui::expression_table(20, 5));
    gui::write_text(data_ + ".jpg", "the earlier display picture");
    gui::write_text(data_ + ".png", "the earlier saved picture");
  }

  // The steps up to R's start, as the event loop takes them.
  void up_to_r(Creation& c) {
    // Holds the phase after each step that asked for another. The last step's phase is not in it,
    // as step then returned false, and is checked by itself.
    std::vector<Creation::Phase> seen;
    while (c.step(platform_step)) seen.push_back(c.phase());
    ASSERT_EQ(c.phase(), Creation::Phase::waiting_for_script) << c.outcome().problem.what;
    for (Creation::Phase p : seen)
      EXPECT_TRUE(p == Creation::Phase::reading || p == Creation::Phase::checking);
    ASSERT_TRUE(c.take_script());
    ASSERT_EQ(c.phase(), Creation::Phase::running);
    c.start_r();
    ASSERT_EQ(c.phase(), Creation::Phase::running);
  }

  // R on the script, waited for, with the environment the creation asks.
  ShellRun run_r(const Creation& c) {
    // Builds the assignments for env, each entry quoted for the shell. The script's name is
    // relative, so this works only while cwd_ keeps the working directory at dir_.
    std::string env;
    for (const std::string& e : c.r_environment()) env += " " + gui::quote(e);
    ShellRun run;
    // The status is passed on as std::system gives it, the raw wait status on POSIX and not an
    // exit code; the made-up run stopped by signal 15 below has the same form.
    run.status = std::system(("env" + env + " Rscript temp.R 2>r_err.txt").c_str());
    run.err_tail = gui::read_text(dir_.path() / "r_err.txt");
    return run;
  }

  // Whether the earlier pictures are in their places, and nothing the
  // run hid is left.
  void expect_earlier_pictures() {
    EXPECT_EQ(gui::read_text(data_ + ".jpg"), "the earlier display picture");
    EXPECT_EQ(gui::read_text(data_ + ".png"), "the earlier saved picture");
    expect_nothing_hidden();
  }
  void expect_nothing_hidden() {
    EXPECT_FALSE(fs::exists(beside::kept_picture(data_ + ".jpg")));
    EXPECT_FALSE(fs::exists(beside::kept_picture(data_ + ".png")));
    EXPECT_FALSE(fs::exists(beside::lock(data_)));
  }

  static constexpr double platform_step = tunables::step_seconds;
  // The order of these three members matters: data_ and cwd_ are made from dir_, so it comes
  // first, and cwd_, destroyed first, ends while dir_ still stands.
  gui::TempDir dir_;
  const std::string data_;
  gui::ScopedCwd cwd_;
};

TEST_F(Steps, ADrawnHeatMapKeepsTheNewPicturesAndWritesItsMapsFiles) {
  Creation c(data_, clustered, desktop);
  up_to_r(c);
  // The earlier pictures wait aside while R draws.
  EXPECT_FALSE(fs::exists(data_ + ".jpg"));
  EXPECT_TRUE(fs::exists(beside::kept_picture(data_ + ".jpg")));
  c.finish(run_r(c));
  // finish judges the run but does not close the creation: it stays settling until settle has the
  // map and write_files has returned false.
  ASSERT_EQ(c.phase(), Creation::Phase::settling);
  ASSERT_EQ(c.outcome().ending, Ending::drawn) << c.outcome().detail;
  const std::shared_ptr<const Map> map = c.make_map();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->rows.size(), 20u);
  c.settle(map);
  EXPECT_EQ(c.phase(), Creation::Phase::settling);
  EXPECT_TRUE(fs::exists(beside::lock(data_)));  // held until the files are whole
  while (c.write_files(platform_step)) {
  }
  EXPECT_EQ(c.phase(), Creation::Phase::done);
  // A JPEG starts with the bytes FF D8, and a PNG has the letters PNG as its second to fourth
  // bytes. The text of the earlier pictures matches neither.
  EXPECT_EQ(gui::read_text(data_ + ".jpg").substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(gui::read_text(data_ + ".png").substr(1, 3), "PNG");
  EXPECT_TRUE(fs::exists(beside::order_table(data_)));
  EXPECT_TRUE(fs::exists(beside::gtr(data_)));
  expect_nothing_hidden();
}

// Every way a run can end without a heat map leaves the folder as it was.
TEST_F(Steps, ARunThatDoesNotDrawPutsTheEarlierPicturesBack) {
  {
    SCOPED_TRACE("stopped by the user");
    Creation c(data_, clustered, desktop);
    up_to_r(c);
    ShellRun stopped;
    stopped.status = 15;  // killed by TERM
    stopped.stopped = Stopped::by_user;
    c.finish(stopped);
    EXPECT_EQ(c.outcome().ending, Ending::stopped);
    c.settle(nullptr);
    EXPECT_EQ(c.phase(), Creation::Phase::done);
    expect_earlier_pictures();
  }
  {
    SCOPED_TRACE("the data file changed while R drew it");
    Creation c(data_, clustered, desktop);
    up_to_r(c);
    const ShellRun run = run_r(c);
    // The table grows to 21 rows after R has ended and before finish, so the run itself is a good
    // one and it is left to finish to notice the change.
    gui::write_text(data_, gui::expression_table(21, 5));
    c.finish(run);
    EXPECT_EQ(c.outcome().ending, Ending::data_changed);
    c.settle(nullptr);
    expect_earlier_pictures();
    gui::write_text(data_, gui::expression_table(20, 5));
  }
  {
    SCOPED_TRACE("the display picture does not decode");
    Creation c(data_, clustered, desktop);
    up_to_r(c);
    c.finish(run_r(c));
    ASSERT_EQ(c.outcome().ending, Ending::drawn);
    c.display_not_whole("it does not decode to its end");
    c.settle(nullptr);
    EXPECT_EQ(c.outcome().ending, Ending::picture_not_whole);
    EXPECT_EQ(c.outcome().picture, data_ + ".jpg");
    expect_earlier_pictures();
  }
  {
    SCOPED_TRACE("the program ended during the run");
    // Held by pointer so that the destructor runs at reset, ahead of the checks. finish and settle
    // are not called, so putting the pictures back rests on the destructor alone.
    auto c = std::make_unique<Creation>(data_, clustered, desktop);
    up_to_r(*c);
    run_r(*c);
    c.reset();
    expect_earlier_pictures();
  }
}

TEST_F(Steps, WhatEndsACreationBeforeR) {
  {
    SCOPED_TRACE("another run holds the data file");
    platform::FileLock other(beside::lock(data_));
    Creation c(data_, clustered, desktop);
    while (c.step(platform_step)) {
    }
    EXPECT_TRUE(c.take_script());
    EXPECT_EQ(c.outcome().ending, Ending::locked_elsewhere);
  }
  {
    SCOPED_TRACE("another run holds the script for long");
    platform::FileLock other(script_lock_file);
    Creation c(data_, clustered, desktop);
    while (c.step(platform_step)) {
    }
    // Starts at 1 to count the last call too: with a limit of n, n - 1 calls return false and the
    // nth returns true with the ending set.
    int tries = 1;
    while (!c.take_script()) ++tries;
    EXPECT_EQ(tries, tunables::script_tries);
    EXPECT_EQ(c.outcome().ending, Ending::script_busy);
  }
  {
    SCOPED_TRACE("stopped while the script was waited for");
    Creation c(data_, clustered, desktop);
    while (c.step(platform_step)) {
    }
    c.stop();
    EXPECT_TRUE(c.take_script());
    EXPECT_EQ(c.outcome().ending, Ending::stopped);
  }
  {
    SCOPED_TRACE("stopped while the table was read");
    Creation c(data_, clustered, desktop);
    // Stopped before its first step, the creation ends as stopped_before_r; a stop after the
    // steps, as in the block above, ends as stopped.
    c.stop();
    while (c.step(platform_step)) {
    }
    EXPECT_EQ(c.outcome().ending, Ending::stopped_before_r);
  }
  expect_earlier_pictures();
}

}  // namespace
