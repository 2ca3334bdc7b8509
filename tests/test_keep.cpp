// Pictures from before a run of R: moved aside, put back after a run that
// did not succeed, gone from view after one that did; and the record that
// lets a later start put back what a killed program hid, and nothing else.
#include <gtest/gtest.h>

#include "harness/support.h"
#include "platform/beside.h"
#include "platform/files.h"
#include "r/keep.h"

namespace {

TEST(HiddenName, IsBesideThePictureAndNotListedAsAJpeg) {
  EXPECT_EQ(beside::kept_picture("/d/x.txt.jpg"), "/d/.x.txt.kept-jpg");
  EXPECT_EQ(beside::kept_picture("/d/x.txt.tif"), "/d/.x.txt.kept-tif");
  EXPECT_EQ(beside::kept_picture("x.txt.png"), ".x.txt.kept-png");
  EXPECT_EQ(beside::kept_picture("/d.e/x"), "/d.e/.x.kept");
}

class Kept : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return (dir.path() / name).string(); }
  // The folder's names and contents, the lock file's left out.
  std::map<std::string, std::string> folder() const {
    std::map<std::string, std::string> files;
    for (const auto& e : gui::fs::directory_iterator(dir.path()))
      if (e.path().filename() != ".x.txt.heatmap-lock")
        files[e.path().filename().string()] =
            e.is_directory() ? "(folder)" : gui::read_text(e.path());
    return files;
  }
  gui::TempDir dir;
};

TEST_F(Kept, AFailedRunLeavesTheFolderAsItWas) {
  gui::write_text(at("x.txt"), "table");
  gui::write_text(at("x.txt.jpg"), "old display picture");
  gui::write_text(at(".x.txt.kept-jpg"), "a file of the user's at the hidden name");
  const auto before = folder();
  platform::FileLock held(beside::lock(at("x.txt")));
  // The TIFF is new with this run; the JPEG replaces an older one.
  const std::vector<KeptPicture> kept = keep_pictures({at("x.txt.tif"), at("x.txt.jpg")}, held);
  EXPECT_FALSE(gui::fs::exists(at("x.txt.jpg")));
  gui::write_text(at("x.txt.tif"), "half-drawn");
  gui::write_text(at("x.txt.jpg"), "half-drawn");
  EXPECT_TRUE(restore_pictures(kept).empty());
  EXPECT_EQ(folder(), before);
}

TEST_F(Kept, ASuccessfulRunLeavesOnlyItsOwnPictures) {
  gui::write_text(at("x.txt.jpg"), "old");
  platform::FileLock held(beside::lock(at("x.txt")));
  const std::vector<KeptPicture> kept = keep_pictures({at("x.txt.jpg"), at("x.txt.jpg")}, held);
  ASSERT_EQ(kept.size(), 1u);  // JPEG as the save format: one file, kept once
  gui::write_text(at("x.txt.jpg"), "new");
  drop_kept_pictures(kept, held);
  remove_dropped_pictures(kept);
  held.release();
  EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"x.txt.jpg", "new"}}));
  EXPECT_FALSE(gui::fs::exists(at(".x.txt.heatmap-lock")));
}

// A folder standing at a picture's name is the user's: never moved.
TEST_F(Kept, AFolderAtAPicturesNameIsLeftAlone) {
  gui::fs::create_directories(at("x.txt.jpg/inside"));
  platform::FileLock held(beside::lock(at("x.txt")));
  const std::vector<KeptPicture> kept = keep_pictures({at("x.txt.jpg")}, held);
  EXPECT_TRUE(gui::fs::is_directory(at("x.txt.jpg/inside")));
  EXPECT_TRUE(restore_pictures(kept).empty());
  EXPECT_TRUE(gui::fs::is_directory(at("x.txt.jpg/inside")));
}

// The program was killed during a run, or just after it: the next run on
// the data file, or the next start, carries out the record it left.
TEST_F(Kept, WhatAKilledRunHidIsPutBackFromItsRecord) {
  const auto killed_during_a_run = [&] {
    gui::write_text(at("x.txt.jpg"), "older");
    platform::FileLock held(beside::lock(at("x.txt")));
    keep_pictures({at("x.txt.jpg")}, held);
    gui::write_text(at("x.txt.jpg"), "cut short by the kill");
    held.let_go();  // as a kill leaves it
  };
  killed_during_a_run();
  {
    platform::FileLock next(beside::lock(at("x.txt")));
    const std::vector<KeptPicture> kept = keep_pictures({at("x.txt.jpg")}, next);
    gui::write_text(at("x.txt.jpg"), "half-drawn");
    restore_pictures(kept);
  }
  EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"x.txt.jpg", "older"}}));

  killed_during_a_run();
  restore_leftovers(dir.path().string());
  EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"x.txt.jpg", "older"}}));
  EXPECT_FALSE(gui::fs::exists(at(".x.txt.heatmap-lock")));

  // Killed after a run that succeeded, before the earlier copy was removed.
  {
    platform::FileLock held(beside::lock(at("x.txt")));
    const std::vector<KeptPicture> kept = keep_pictures({at("x.txt.jpg")}, held);
    gui::write_text(at("x.txt.jpg"), "new");
    drop_kept_pictures(kept, held);
    held.let_go();
  }
  restore_leftovers(dir.path().string());
  EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"x.txt.jpg", "new"}}));
}

// At start-up: only what a record of the program's names is touched, and
// a record that a live run (another window) holds is left to it.
TEST_F(Kept, StartUpTouchesNothingButItsOwnRecords) {
  const std::map<std::string, std::string> theirs = {
      {".results.csv.kept", "mine"},       {"results.csv", "mine too"},
      {".thesis.tex.kept-v1", "a draft"},  {".notes.dropped", "notes"},
      {".draft.txt.dropped-old", "older"}, {".c.txt.heatmap-lock", ""},
      {".d.txt.heatmap-lock", "not ours"},
  };
  for (const auto& [name, text] : theirs) gui::write_text(at(name), text);
  gui::fs::create_directory(at(".photos.dropped"));
  gui::write_text(at("b.txt.tif"), "half-drawn");
  platform::FileLock running(beside::lock(at("b.txt")));
  keep_pictures({at("b.txt.tif")}, running);
  restore_leftovers(dir.path().string());
  std::map<std::string, std::string> expected = theirs;
  expected[".photos.dropped"] = "(folder)";
  expected[".b.txt.kept-tif"] = "half-drawn";  // its run goes on
  expected[".b.txt.heatmap-lock"] = gui::read_text(running.path());
  for (const auto& e : gui::fs::directory_iterator(dir.path()))
    EXPECT_EQ(expected.count(e.path().filename()), 1u) << e.path();
  for (const auto& [name, text] : expected)
    EXPECT_EQ(gui::fs::is_directory(at(name)) ? "(folder)" : gui::read_text(at(name)), text)
        << name;
}

}  // namespace
