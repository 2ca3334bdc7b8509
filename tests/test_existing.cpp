// The gallery: the directory it lists, the entries it keeps, the choice a
// click records, and the picture Choose from Existing Heatmaps opens.
#include <gtest/gtest.h>

#include <sstream>

#include "existing/existing.h"
#include "harness/gui.h"

namespace {

using gui::seconds;

// Both kinds of slash separate, whichever comes last: "/a/b\c" is cut at its backslash. The
// separator itself is dropped, and a path without one comes back whole.
TEST(DirectoryOf, CutsAtTheLastSeparator) {
  const struct {
    const char *path, *dir;
  } cases[] = {
      {"/Apps/Tool/Brindlewoodcraft5", "/Apps/Tool"},
      {"/Apps/Tool/bwc", "/Apps/Tool"},
      {"C:\\Apps\\Tool\\Brindlewoodcraft5.exe", "C:\\Apps\\Tool"},
      {"/a/b\\c", "/a/b"},
      {"/Brindlewoodcraft5", ""},
      {"Brindlewoodcraft5", "Brindlewoodcraft5"},
  };
  for (const auto& c : cases) EXPECT_EQ(directory_of(c.path), c.dir) << c.path;
}

// The text ".jpg" counts anywhere in the name, not just at its end, and the file's content plays
// no part.
TEST(ListsAsPicture, IsACaseSensitiveSubstringTest) {
  const struct {
    const char* name;
    bool listed;
  } cases[] = {
      {"a.jpg", true},  {"a.jpg.bak", true}, {"x.jpgs", true}, {".jpg", true},
      {"A.JPG", false}, {"a.jpeg", false},   {"a.png", false}, {"jpg", false},
  };
  for (const auto& c : cases) EXPECT_EQ(lists_as_picture(c.name), c.listed) << c.name;
}

// A copy of the program in a gallery directory of its own, started from
// another working directory.
class Gallery : public ::testing::Test {
 protected:
  // Call this first in a test: the other helpers use the program and window it sets. The files are
  // put in place before the launch because the program prints its directory's names as it starts.
  // A failed ASSERT leaves this function only, not the test that called it.
  void start(const std::string& exe_name, const std::vector<std::string>& pictures,
             const std::vector<std::string>& others) {
    exe = gallery.path() / exe_name;
    gui::fs::copy_file(PROGRAM_PATH, exe);
    // The "jpg:" prefix makes convert write a JPEG whatever the name ends in, so "b.jpg.old" is a
    // real picture too.
    for (const std::string& p : pictures)
      gui::sh("/usr/bin/convert -size 60x40 xc:navy jpg:'" + (gallery.path() / p).string() + "'");
    for (const std::string& o : others) gui::write_text(gallery.path() / o, "not a picture\n");
    gui::Launch launch;
    launch.exe = exe;
    // With the working directory elsewhere, the gallery can be found only from the path of the
    // executable.
    launch.cwd = cwd.path();
    program = std::make_unique<gui::Program>(launch);
    main = gui::wait_window("Brindlewoodcraft5");
    ASSERT_TRUE(program->wait_err("past loading\n", seconds(5)));
  }

  // Names the program printed for the gallery directory, in its order.
  std::vector<std::string> listed_names() const {
    std::vector<std::string> names;
    std::istringstream out(program->out());
    std::string line;
    // Skips the two "size is" lines and the "path is : " line. Whatever follows on stdout is taken
    // for a name, so a further line printed there would upset the tests that use this list.
    for (int header = 0; header < 3; ++header) std::getline(out, line);
    while (std::getline(out, line)) names.push_back(line);
    return names;
  }

  // Rows are 16 pixels apart: entry 1 is clicked at y 146, entry 2 at 162.
  static int row_y(int entry) { return 146 + 16 * (entry - 1); }  // entry counts from 1
  // Measures the 11 by 11 box at the row's left, which a mark darkens; for entry 1 it covers y 139
  // to 149.
  bool row_checked(int entry) { return gui::brightness(main, 30, row_y(entry) - 7, 11, 11) < 0.85; }

  // Presses Choose from Existing Heatmaps; returns the new stderr text.
  std::string choose_existing() {
    // Taken before the click, or a quick answer could be counted as old text. The wait ends at the
    // first new line end, so a caller expecting later lines must wait for them itself.
    const size_t before = program->err().size();
    gui::click(main, 130, 315);
    EXPECT_TRUE(gui::eventually(
        [&] { return program->err().find('\n', before) != std::string::npos; }, seconds(10)));
    return program->err().substr(before);
  }

  // Members are destroyed in reverse order, so the program goes before the directories and the X
  // server it runs on.
  gui::XServer x;
  gui::TempDir gallery, cwd;
  gui::fs::path exe;
  std::unique_ptr<gui::Program> program;
  gui::Window main;
};

TEST_F(Gallery, ListsTheJpegNamesOfTheExecutablesDirectory) {
  start("Brindlewoodcraft5", {"a.jpg", "b.jpg.old", "A.JPG"}, {"notes.txt"});
  const std::string dir = gallery.path().string();
  // The first "size is" gives the length of the executable's whole path; the second gives the
  // directory itself.
  EXPECT_EQ(program->out().substr(0, program->out().find("path is : ")),
            "size is " + std::to_string(exe.string().size()) + "\nsize is " + dir + "\n");
  EXPECT_NE(program->out().find("path is : " + exe.string() + "\n"), std::string::npos);
  EXPECT_NE(program->err().find("working directory is " + cwd.path().string() +
                                "\nwithin main dp loop\npast loading\n"),
            std::string::npos);

  std::vector<std::string> names = listed_names();
  // Directory order is not fixed, so a sorted copy is compared and the original order kept for the
  // entries below. Capitals sort before small letters.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{".", "..", "A.JPG", "Brindlewoodcraft5", "a.jpg",
                                              "b.jpg.old", "notes.txt"}));

  // The list holds the ".jpg" names in directory order: choosing entry k
  // opens the k-th of them, after a click that toggles its mark.
  std::vector<std::string> jpgs;
  for (const std::string& n : names)
    if (n.find(".jpg") != std::string::npos) jpgs.push_back(n);
  ASSERT_EQ(jpgs.size(), 2u);
  // The viewers stay open, so the count expected is the entry's number: one after the first
  // choice, two after the second.
  for (int entry = 1; entry <= 2; ++entry) {
    SCOPED_TRACE(entry);
    EXPECT_FALSE(row_checked(entry));
    gui::click(main, 100, row_y(entry));
    EXPECT_TRUE(row_checked(entry));
    const std::string picture = dir + "/" + jpgs[entry - 1];
    // The "*** debug ERROR : " line is printed for a picture that opens as well, so it tells which
    // path was chosen, not that something failed.
    EXPECT_EQ(choose_existing(), "path is " + exe.string() + "*** debug ERROR : " + picture + "\n");
    EXPECT_EQ(gui::wait_windows_of_size(1000, 1000, entry).size(), size_t(entry));
  }

  // Clicking the chosen entry again clears its mark and keeps the choice.
  gui::click(main, 100, row_y(2));
  EXPECT_FALSE(row_checked(2));
  EXPECT_NE(choose_existing().find("*** debug ERROR : " + dir + "/" + jpgs[1] + "\n"),
            std::string::npos);
}

TEST_F(Gallery, ChoosingWithNothingPickedShowsAMessage) {
  start("Brindlewoodcraft5", {"a.jpg"}, {});
  // With no entry picked the path is the directory and its slash with no name after it, and trying
  // to show that brings up the message.
  EXPECT_NE(choose_existing().find("*** debug ERROR : " + gallery.path().string() + "/\n"),
            std::string::npos);
  ASSERT_EQ(gui::wait_messages(1).size(), 1u);
  EXPECT_TRUE(
      program->wait_err("cannot show picture " + gallery.path().string() + "/: ", seconds(5)));
  EXPECT_TRUE(program->running());
}

// The directory comes from the path the program was started by, whatever the executable is called.
TEST_F(Gallery, ARenamedCopyListsItsOwnDirectory) {
  start("bwc", {"c.jpg"}, {});
  EXPECT_NE(program->out().find("size is " + gallery.path().string() + "\n"), std::string::npos);
  gui::click(main, 100, row_y(1));
  EXPECT_NE(choose_existing().find("*** debug ERROR : " + gallery.path().string() + "/c.jpg\n"),
            std::string::npos);
  EXPECT_EQ(gui::wait_windows_of_size(1000, 1000, 1).size(), 1u);
}

// A name too long for the list shows its start and end about a mark, and
// choosing it opens the picture of its whole name.
TEST_F(Gallery, ALongNameIsShortenedInTheListAndOpenedWhole) {
  const std::string name = "GSE12345_bladder_cancer_samples_clustered_heatmap_2026-12-31.txt.jpg";
  start("Brindlewoodcraft5", {name}, {});
  // Its start and its end are in view: the list no longer cuts it at its edge.
  const std::string shown = gui::ocr_line(main, 40, row_y(1) - 9, 195, 18);
  EXPECT_NE(shown.find("GSE"), std::string::npos) << shown;
  EXPECT_NE(shown.find("jpg"), std::string::npos) << shown;
  gui::click(main, 100, row_y(1));
  const std::string said = choose_existing();
  EXPECT_NE(said.find("*** debug ERROR : " + gallery.path().string() + "/" + name + "\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(gui::wait_windows_of_size(1000, 1000, 1).size(), 1u) << program->err();
}

}  // namespace
