// Files written whole, never through a link left at their name, hidden
// names that fit their folder, and the lock that tells a second window of
// the program that a file is in use, with the record its holder keeps.
#include <gtest/gtest.h>

#include <set>

#include "harness/support.h"
#include "platform/beside.h"
#include "platform/files.h"

namespace {

std::set<std::string> names_in(const gui::fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : gui::fs::directory_iterator(dir)) names.insert(e.path().filename());
  return names;
}

TEST(WriteWholeFile, ReplacesTheFileAndNeverFollowsALink) {
  gui::TempDir dir;
  const std::string path = (dir.path() / "temp.R").string();
  gui::write_text(path, "an older, longer text\n\n\n");
  gui::write_text(dir.path() / "notes.txt", "mine");
  // What another writer, or the user, has at the hidden names is no matter.
  gui::fs::create_directory(dir.path() / ".temp.R.partial");
  EXPECT_EQ(platform::write_whole_file(path, "new\n"), 0);
  EXPECT_EQ(gui::read_text(path), "new\n");
  EXPECT_EQ(names_in(dir.path()),
            (std::set<std::string>{"temp.R", "notes.txt", ".temp.R.partial"}));
  // A link at the name itself is replaced, and what it points to kept.
  gui::fs::remove(path);
  gui::fs::create_symlink(dir.path() / "notes.txt", path);
  EXPECT_EQ(platform::write_whole_file(path, "newer\n"), 0);
  EXPECT_EQ(gui::read_text(dir.path() / "notes.txt"), "mine");
  EXPECT_FALSE(gui::fs::is_symlink(path));
  EXPECT_EQ(gui::fs::status(path).permissions() & gui::fs::perms::others_read,
            gui::fs::perms::others_read);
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
  EXPECT_EQ(platform::longest_name_beside((dir.path() / "x.txt").string()), 255u);
}

// A name near the folder's longest: every hidden name beside it still fits,
// is its own, and can be made.
TEST(HiddenBeside, FitsTheFolderAndTellsLongNamesApart) {
  gui::TempDir dir;
  const std::string start(240, 'x');
  std::set<std::string> seen;
  for (const char* tail : {"a.txt", "b.txt", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.txt"}) {
    const std::string path = (dir.path() / (start + tail)).string();
    for (const char* suffix : {".heatmap-lock", ".kept-jpg", ".partial-XXXXXX"}) {
      const std::string hidden = platform::hidden_beside(path, suffix);
      const std::string name = gui::fs::path(hidden).filename();
      EXPECT_LE(name.size(), 255u) << name;
      EXPECT_EQ(name[0], '.');
      EXPECT_EQ(name.substr(name.size() - std::string(suffix).size()), suffix);
      EXPECT_TRUE(seen.insert(hidden).second) << "two names share " << hidden;
      EXPECT_EQ(platform::hidden_beside(path, suffix), hidden) << "not the same every time";
    }
    gui::write_text(platform::hidden_beside(path, ".kept-jpg"), "fits");
  }
  // A cut never falls inside a character.
  for (const std::string& h : seen) EXPECT_EQ(h.find("\xc3~"), std::string::npos) << h;
}

TEST(FileLock, IsHeldByOneAtATimeAndLeavesNoFileBehind) {
  gui::TempDir dir;
  const std::string lock = beside::lock((dir.path() / "x.txt").string());
  EXPECT_EQ(gui::fs::path(lock).filename(), ".x.txt.heatmap-lock");
  EXPECT_TRUE(beside::is_lock(".x.txt.heatmap-lock"));
  EXPECT_FALSE(beside::is_lock("x.txt.heatmap-lock"));
  EXPECT_FALSE(beside::is_lock(".heatmap-lock"));
  {
    platform::FileLock first(lock);
    ASSERT_TRUE(first.held());
    EXPECT_TRUE(first.keep_record("what the holder did"));
    EXPECT_TRUE(first.keep_record("its record, replaced"));
    platform::FileLock second(lock);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.error(), 0);  // busy, not broken
    EXPECT_EQ(gui::read_text(lock), "its record, replaced");
  }
  EXPECT_TRUE(gui::fs::is_empty(dir.path()));
  // A holder that was killed leaves its record to the next.
  gui::write_text(lock, "a killed holder's record");
  platform::FileLock again(lock);
  ASSERT_TRUE(again.held());
  EXPECT_EQ(again.record(), "a killed holder's record");
  again.let_go();
  EXPECT_TRUE(gui::fs::exists(lock));
  platform::FileLock nowhere((dir.path() / "gone/.x.txt.heatmap-lock").string());
  EXPECT_FALSE(nowhere.held());
  EXPECT_EQ(nowhere.error(), ENOENT);
}

}  // namespace
