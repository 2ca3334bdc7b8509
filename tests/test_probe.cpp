// Start-up probe: the decision from the first line of `config`, and the
// real program's start-up with a stand-in `which` first on the search path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "app/probe.h"
#include "harness/gui.h"

namespace {

using gui::seconds;

// Positions count from 0, the first match wins and case matters: in "info INFO" the small letters
// are passed over and the answer is 5. No match gives -1.
TEST(InfoPosition, FindsTheFirstInfo) {
  const struct {
    const char* line;
    int position;
  } cases[] = {
      {"INFO: RScript not found", 0},
      {"no INFO here", 3},
      {"/usr/bin/RScript", -1},
      {"", -1},
      {"INFOINFO", 0},
      {"info INFO", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(info_position(c.line), c.position) << c.line;
}

// The line feed itself is dropped, and a missing file reads as an empty line, which
// `info_position` answers with -1.
TEST(ReadFirstLine, StopsAtTheFirstLineFeed) {
  gui::TempDir dir;
  gui::write_text(dir.path() / "two", "first\nINFO second\n");
  gui::write_text(dir.path() / "unended", "only");
  EXPECT_EQ(read_first_line((dir.path() / "two").string()), "first");
  EXPECT_EQ(read_first_line((dir.path() / "unended").string()), "only");
  EXPECT_EQ(read_first_line((dir.path() / "missing").string()), "");
}

// A `which` that prints fixed text, placed first on the program's PATH.
gui::Launch with_fake_which(const gui::TempDir& dir, const std::string& output) {
  gui::fs::create_directories(dir.path() / "bin");
  const gui::fs::path which = dir.path() / "bin/which";
  // `output` stands between single quotes in the script, so it must hold none itself; printf's
  // '%s' keeps any percent sign or backslash in it as it is.
  gui::write_text(which, "#!/bin/sh\nprintf '%s' '" + output + "'\n");
  chmod(which.c_str(), 0755);
  gui::Launch launch;
  launch.cwd = dir.path();
  // The old PATH follows, so other commands are still found.
  launch.env["PATH"] = (dir.path() / "bin").string() + ":" + std::getenv("PATH");
  return launch;
}

TEST(Startup, GoesOnUnlessTheFirstLineBeginsWithInfo) {
  gui::XServer x;
  const struct {
    const char* which_output;
    const char* printed;
    bool window;
  } cases[] = {
      {"INFO: RScript not found\n", "0\n", false},
      {"no INFO here\n", "3\n", true},
      {"", "-1\n", true},
      {"/usr/local/bin/RScript\nINFO: second line\n", "-1\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.which_output);
    gui::TempDir dir;
    // Declared after `dir`, so the program goes before the folder it runs in is removed.
    gui::Program program(with_fake_which(dir, c.which_output));
    if (c.window) {
      gui::wait_window("Brindlewoodcraft5");
      EXPECT_TRUE(program.running());
    } else {
      EXPECT_EQ(program.wait_exit(seconds(20)), 0);
      EXPECT_TRUE(gui::windows().empty());
    }
    ASSERT_TRUE(program.wait_err("\n", seconds(5)));
    // Only the first line of standard error is compared; whatever the program says later does not
    // matter.
    EXPECT_EQ(program.err().substr(0, program.err().find('\n') + 1), c.printed);
    // `config` holds the whole output, second line included, though only the first line decides.
    EXPECT_EQ(gui::read_text(dir.path() / "config"), c.which_output);
  }
}

}  // namespace
