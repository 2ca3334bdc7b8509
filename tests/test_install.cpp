// The installed folder: everything a user needs in one place, and a desktop
// entry that starts the program there, launched as a desktop would.
#include <gtest/gtest.h>
#include <signal.h>

#include "harness/gui.h"

namespace {

using gui::seconds;

TEST(Install, GivesAFolderThatRunsFromItsDesktopEntry) {
  gui::XServer x;
  gui::TempDir root;
  // A folder name with a space and a dollar sign, both quoted in the entry.
  const gui::fs::path prefix = root.path() / "Brindlewood craft $HOME";
  ASSERT_EQ(
      std::system(("cmake --install '" BUILD_DIR "' --prefix '" + prefix.string() + "' > /dev/null")
                      .c_str()),
      0);
  for (const char* name : {"Brindlewoodcraft5", "EXAMPLE.txt", "MANUAL.md", "LICENSE",
                           "CITATION.cff", "CHANGELOG.md", "Brindlewoodcraft5.desktop",
                           "Brindlewoodcraft5.png"})
    EXPECT_TRUE(gui::fs::exists(prefix / name)) << name;
  // The version set in the build is the one the folder's papers carry.
  const std::string version = PROGRAM_VERSION;
  const std::string manual = gui::read_text(prefix / "MANUAL.md");
  EXPECT_EQ(manual.substr(0, manual.find('\n')), "# Brindlewoodcraft5 Manual, version " + version);
  EXPECT_NE(gui::read_text(prefix / "CITATION.cff").find("\nversion: " + version + "\n"),
            std::string::npos);
  EXPECT_NE(gui::read_text(prefix / "CHANGELOG.md").find("\n## " + version + " ("),
            std::string::npos);
  // The entry names the installed icon and the class of the windows.
  const std::string entry = gui::read_text(prefix / "Brindlewoodcraft5.desktop");
  EXPECT_NE(entry.find("\nIcon=" + (prefix / "Brindlewoodcraft5.png").string() + "\n"),
            std::string::npos)
      << entry;
  EXPECT_NE(entry.find("\nStartupWMClass=Brindlewoodcraft5\n"), std::string::npos);

  gui::TempDir elsewhere;
  gui::ScopedCwd cwd(elsewhere.path());
  // The program outlives gio; its output must not hold our pipe open.
  gui::sh("gio launch '" + (prefix / "Brindlewoodcraft5.desktop").string() + "' >/dev/null 2>&1");
  const gui::Window main = gui::wait_window("Brindlewoodcraft5");
  EXPECT_NE(gui::sh("xprop -id " + main.id + " WM_CLASS").find("\"Brindlewoodcraft5\""),
            std::string::npos);
  // It runs inside its folder: the probe's file lands there, not here.
  EXPECT_TRUE(gui::eventually([&] { return gui::fs::exists(prefix / "config"); }, seconds(5)));
  EXPECT_FALSE(gui::fs::exists(elsewhere.path() / "config"));
  // Ended by the process its window names.
  const pid_t pid = std::atoi(gui::sh("xdotool getwindowpid " + main.id).c_str());
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
}

}  // namespace
