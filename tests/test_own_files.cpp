// The files the program writes beside a data file: its own, unchanged,
// are replaced; a user's file at the name, or its own edited since, read-
// only or not, is kept under a name of its own; and the program's own
// removed when they no longer belong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <iterator>

#include "harness/support.h"
#include "platform/beside.h"
#include "platform/files.h"
#include "platform/own_files.h"

namespace {

TEST(OwnFiles, ReplaceOnlyWhatTheProgramWroteAndNobodyChanged) {
  gui::TempDir dir;
  const std::string data = (dir.path() / "x.txt").string(), order = data + ".order.txt";
  std::string kept;
  ASSERT_EQ(platform::write_own_file(data, order, "first\n", &kept), 0);
  EXPECT_EQ(kept, "");
  EXPECT_TRUE(platform::is_own_file(data, order));
  ASSERT_EQ(platform::write_own_file(data, order, "second\n", &kept), 0);  // its own: replaced
  EXPECT_EQ(kept, "");
  EXPECT_EQ(gui::read_text(order), "second\n");

  // Edited in place, as a spreadsheet saves, and made read-only.
  gui::write_text(order, "second, with my notes\n");
  gui::fs::permissions(order, gui::fs::perms::owner_read);
  EXPECT_FALSE(platform::is_own_file(data, order));
  ASSERT_EQ(platform::write_own_file(data, order, "third\n", &kept), 0);
  EXPECT_EQ(kept, data + ".order.yours.txt");
  EXPECT_EQ(gui::read_text(kept), "second, with my notes\n");
  EXPECT_EQ(gui::read_text(order), "third\n");
  // Another of the user's: the next free name.
  gui::write_text(order, "mine too\n");
  ASSERT_EQ(platform::write_own_file(data, order, "fourth\n", &kept), 0);
  EXPECT_EQ(kept, data + ".order.yours-2.txt");
  EXPECT_EQ(gui::read_text(kept), "mine too\n");

  // Same size, same time: the bytes tell an edit.
  const platform::FileStamp before = platform::stamp_of(order);
  gui::write_text(order, "FOURTH\n");
  const struct timespec times[2] = {
      {0, UTIME_OMIT}, {before.changed_ns / 1000000000, before.changed_ns % 1000000000}};
  utimensat(AT_FDCWD, order.c_str(), times, 0);
  EXPECT_FALSE(platform::is_own_file(data, order));

  // Removed only when it is the program's own, unchanged.
  platform::remove_own_file(data, order);
  EXPECT_TRUE(gui::fs::exists(order));
  ASSERT_EQ(platform::write_own_file(data, data + ".cdt", "tree\n", &kept), 0);
  platform::remove_own_file(data, data + ".cdt");
  EXPECT_FALSE(gui::fs::exists(data + ".cdt"));
}

// A link at a name the program writes, even one that points nowhere, and a
// read-only mark on the program's own table are the user's: kept, never
// replaced, and a link at a kept name is not written over either.
TEST(OwnFiles, LinksAndReadOnlyMarksAreTheUsers) {
  gui::TempDir dir;
  const std::string data = (dir.path() / "x.txt").string(), order = data + ".order.txt";
  const std::string yours = data + ".order.yours.txt";
  std::string kept;
  gui::fs::create_symlink("/nonexistent", order);
  gui::fs::create_symlink("/nowhere", yours);
  ASSERT_EQ(platform::write_own_file(data, order, "first\n", &kept), 0);
  EXPECT_EQ(kept, data + ".order.yours-2.txt");
  EXPECT_EQ(gui::fs::read_symlink(kept), "/nonexistent");
  EXPECT_EQ(gui::fs::read_symlink(yours), "/nowhere");
  EXPECT_EQ(gui::read_text(order), "first\n");

  // The program's own, unchanged but for the mark the user put on it.
  gui::fs::permissions(
      order, gui::fs::perms::owner_read | gui::fs::perms::group_read | gui::fs::perms::others_read);
  EXPECT_FALSE(platform::is_own_file(data, order));
  ASSERT_EQ(platform::write_own_file(data, order, "second\n", &kept), 0);
  EXPECT_EQ(kept, data + ".order.yours-3.txt");
  EXPECT_EQ(gui::read_text(kept), "first\n");
  EXPECT_EQ(gui::fs::status(kept).permissions() & gui::fs::perms::owner_write,
            gui::fs::perms::none);
  // Nor does the program remove a file of its own so marked.
  gui::fs::permissions(order, gui::fs::perms::owner_read);
  platform::remove_own_file(data, order);
  EXPECT_EQ(gui::read_text(order), "second\n");
}

// A record that cannot be read counts once: the program's file at its
// name is kept as the user's, a line says why, and the record is made
// anew, so that the next table replaces it; one that cannot be written
// (a folder at its name) is said.
TEST(OwnFiles, ADamagedRecordCountsOnceAndIsMadeAnew) {
  const struct {
    const char* name;
    std::string damage;  // the record's text; empty: a folder at its name
    const char* line;
  } cases[] = {
      {"garbage", "\x01\x02 not a record\n", "cannot be read"},
      {"cut", "x.txt.order.txt\t12", "cannot be read"},
      {"over a megabyte", std::string(2 << 20, 'x'), "cannot be read"},
      {"a folder", "", "cannot write the record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gui::TempDir dir;
    const std::string data = (dir.path() / "x.txt").string(), order = data + ".order.txt";
    const std::string record = beside::own_record(data);
    std::string kept;
    ASSERT_EQ(platform::write_own_file(data, order, "first\n", &kept), 0);
    gui::fs::remove(record);
    if (c.damage.empty())
      gui::fs::create_directory(record);
    else
      gui::write_text(record, c.damage);
    testing::internal::CaptureStderr();
    ASSERT_EQ(platform::write_own_file(data, order, "second\n", &kept), 0);
    ASSERT_EQ(platform::write_own_file(data, order, "third\n", &kept), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.line), std::string::npos) << said;
    EXPECT_EQ(gui::read_text(data + ".order.yours.txt"), "first\n");
    EXPECT_EQ(gui::read_text(order), "third\n");
    // Made anew, the record knows the table again; a folder stays.
    EXPECT_EQ(kept.empty(), !c.damage.empty()) << kept;
    EXPECT_EQ(platform::is_own_file(data, order), !c.damage.empty());
  }
}

// A name so near the file system's limit of 255 bytes that the name the
// user's file would be kept under cannot be had: nothing is written, and
// the user's file stays as and where it was.
TEST(OwnFiles, ANameTooLongToKeepLeavesTheUsersFileInPlace) {
  gui::TempDir dir;
  const std::string name(253 - std::string(".txt.order.txt").size(), 'g');
  const std::string data = (dir.path() / (name + ".txt")).string(), order = data + ".order.txt";
  gui::write_text(order, "my notes\n");
  std::string kept = "stale";
  EXPECT_EQ(platform::write_own_file(data, order, "drawn\n", &kept), ENAMETOOLONG);
  EXPECT_EQ(kept, "");
  EXPECT_EQ(gui::read_text(order), "my notes\n");
  EXPECT_EQ(std::distance(gui::fs::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
