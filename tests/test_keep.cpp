// Pictures from before a run of R: moved aside, put back after a run that
// did not succeed, and gone from view after one that did.
#include <gtest/gtest.h>

#include "harness/support.h"
#include "platform/files.h"
#include "render/keep.h"

namespace {

TEST(HiddenName, IsBesideThePictureAndNotListedAsAJpeg) {
  EXPECT_EQ(hidden_name("/d/x.txt.jpg"), "/d/.x.txt.kept-jpg");
  EXPECT_EQ(hidden_name("/d/x.txt.tif"), "/d/.x.txt.kept-tif");
  EXPECT_EQ(hidden_name("x.txt.png"), ".x.txt.kept-png");
  EXPECT_EQ(hidden_name("/d.e/x"), "/d.e/.x.kept");
}

class Kept : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return (dir.path() / name).string(); }
  // The folder's names and contents.
  std::map<std::string, std::string> folder() const {
    std::map<std::string, std::string> files;
    for (const auto& e : gui::fs::directory_iterator(dir.path()))
      files[e.path().filename().string()] = gui::read_text(e.path());
    return files;
  }
  gui::TempDir dir;
};

TEST_F(Kept, AFailedRunLeavesTheFolderAsItWas) {
  gui::write_text(at("x.txt"), "table");
  gui::write_text(at("x.txt.jpg"), "old display picture");
  const auto before = folder();
  // The TIFF is new with this run; the JPEG replaces an older one.
  const std::vector<KeptPicture> kept = keep_pictures({at("x.txt.tif"), at("x.txt.jpg")});
  EXPECT_FALSE(gui::fs::exists(at("x.txt.jpg")));
  gui::write_text(at("x.txt.tif"), "half-drawn");
  gui::write_text(at("x.txt.jpg"), "half-drawn");
  restore_pictures(kept);
  EXPECT_EQ(folder(), before);
}

TEST_F(Kept, ASuccessfulRunLeavesOnlyItsOwnPictures) {
  gui::write_text(at("x.txt.jpg"), "old");
  const std::vector<KeptPicture> kept = keep_pictures({at("x.txt.jpg"), at("x.txt.jpg")});
  ASSERT_EQ(kept.size(), 1u);  // JPEG as the save format: one file, kept once
  gui::write_text(at("x.txt.jpg"), "new");
  drop_kept_pictures(kept);
  // Out of the way at once, never to be put back; removed a little later.
  EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"x.txt.jpg", "new"},
                                                          {".x.txt.dropped-jpg", "old"}}));
  remove_dropped_pictures(kept);
  EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"x.txt.jpg", "new"}}));
}

TEST_F(Kept, ACopyLeftByARunNeverSeenToEndIsPutBack) {
  // The program was killed during a run: the picture waits under its hidden
  // name, and the killed run's leftover stands at the name.
  for (const char* leftover : {"", "\xff\xd8 cut short"}) {
    SCOPED_TRACE(leftover);
    gui::write_text(at(".x.txt.kept-jpg"), "older");
    gui::write_text(at(".x.txt.dropped-jpg"), "oldest");
    gui::write_text(at("x.txt.jpg"), leftover);
    const std::vector<KeptPicture> kept = keep_pictures({at("x.txt.jpg")});
    gui::write_text(at("x.txt.jpg"), "half-drawn");
    restore_pictures(kept);
    EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"x.txt.jpg", "older"}}));
  }
}

TEST(PictureOfHidden, UndoesHiddenName) {
  for (const char* path : {"x.txt.jpg", "x.txt.top2000.txt.tif", "x"})
    EXPECT_EQ(picture_of_hidden(hidden_name(path)), path);
  for (const char* other : {".x.txt.partial", "x.txt.jpg", ".kept-jpg", ".x.txt.heatmap-lock"})
    EXPECT_EQ(picture_of_hidden(other), "") << other;
}

// At start-up: what a killed program hid is put back, and its lock files
// and dropped copies removed, unless a run on their data file (in another window of the
// program) still holds the file's lock.
TEST_F(Kept, LeftoversArePutBackUnlessTheirRunIsUnderWay) {
  gui::write_text(at(".a.txt.kept-jpg"), "a's picture");
  gui::write_text(at("a.txt.jpg"), "");
  gui::write_text(at(".b.txt.kept-tif"), "b's picture");
  gui::write_text(at(".c.txt.heatmap-lock"), "");  // a killed program's
  gui::write_text(at(".d.txt.dropped-jpg"), "dropped after a run");
  platform::FileLock running(at("b.txt"));
  ASSERT_TRUE(running.held());
  restore_leftovers(dir.path().string());
  EXPECT_EQ(folder(), (std::map<std::string, std::string>{{"a.txt.jpg", "a's picture"},
                                                          {".b.txt.kept-tif", "b's picture"},
                                                          {".b.txt.heatmap-lock", ""}}));
}

}  // namespace
