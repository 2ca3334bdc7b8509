// Files written whole, never through a link left at their name, and the
// lock that tells a second window of the program that a file is in use.
#include <gtest/gtest.h>

#include "harness/support.h"
#include "platform/files.h"

namespace {

TEST(WriteWholeFile, ReplacesTheFileAndNeverFollowsALink) {
  gui::TempDir dir;
  const std::string path = (dir.path() / "temp.R").string();
  gui::write_text(path, "an older, longer text\n\n\n");
  gui::write_text(dir.path() / "notes.txt", "mine");
  gui::fs::create_symlink(dir.path() / "notes.txt", platform::partial_name(path));
  EXPECT_EQ(platform::write_whole_file(path, "new\n"), 0);
  EXPECT_EQ(gui::read_text(path), "new\n");
  EXPECT_EQ(gui::read_text(dir.path() / "notes.txt"), "mine");
  EXPECT_FALSE(gui::fs::exists(gui::fs::symlink_status(platform::partial_name(path))));
  // A link at the name itself is replaced, and what it points to kept.
  gui::fs::remove(path);
  gui::fs::create_symlink(dir.path() / "notes.txt", path);
  EXPECT_EQ(platform::write_whole_file(path, "newer\n"), 0);
  EXPECT_EQ(gui::read_text(dir.path() / "notes.txt"), "mine");
  EXPECT_FALSE(gui::fs::is_symlink(path));
  EXPECT_EQ(platform::write_whole_file((dir.path() / "gone/x").string(), "x"), ENOENT);
}

TEST(Folders, AreFoundByTheFilesystemsRules) {
  EXPECT_EQ(platform::folder_of("/d/x.txt"), "/d");
  EXPECT_EQ(platform::folder_of("/x.txt"), "/");
  EXPECT_EQ(platform::folder_of("x.txt"), ".");
  EXPECT_EQ(platform::hidden_beside("/d.e/x.txt", ".partial"), "/d.e/.x.txt.partial");
  EXPECT_EQ(platform::hidden_beside("x.txt", ".partial"), ".x.txt.partial");
  gui::TempDir dir;
  EXPECT_GT(platform::free_bytes_beside((dir.path() / "x.txt").string()), 0);
  EXPECT_EQ(platform::free_bytes_beside("/no/such/folder/x.txt"), -1);
}

TEST(FileLock, IsHeldByOneAtATimeAndLeavesNoFileBehind) {
  gui::TempDir dir;
  const std::string data = (dir.path() / "x.txt").string();
  EXPECT_FALSE(platform::locked_elsewhere(data));
  const std::string lock = gui::fs::path(platform::lock_name(data)).filename().string();
  EXPECT_EQ(platform::file_of_lock(lock), "x.txt");
  EXPECT_EQ(platform::file_of_lock(".x.txt.lock"), "");
  {
    platform::FileLock first(data);
    ASSERT_TRUE(first.held());
    EXPECT_TRUE(platform::locked_elsewhere(data));
    platform::FileLock second(data);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.error(), 0);  // busy, not broken
  }
  EXPECT_FALSE(platform::locked_elsewhere(data));
  EXPECT_TRUE(gui::fs::is_empty(dir.path()));
  platform::FileLock again(data);
  EXPECT_TRUE(again.held());
  platform::FileLock nowhere((dir.path() / "gone/x.txt").string());
  EXPECT_FALSE(nowhere.held());
  EXPECT_EQ(nowhere.error(), ENOENT);
}

}  // namespace
