// The program's desktop identity: every kind of window it opens carries the
// class Brindlewoodcraft5, which its desktop entry names, and its icon.
#include <gtest/gtest.h>

#include "harness/gui.h"

namespace {

TEST(DesktopIdentity, EveryWindowHasTheProgramsClassAndIcon) {
  gui::XServer x;
  gui::TempDir gallery, cwd;
  gui::fs::copy_file(PROGRAM_PATH, gallery.path() / "Brindlewoodcraft5");
  gui::sh("/usr/bin/convert -size 60x40 xc:navy '" + (gallery.path() / "a.jpg").string() + "'");
  gui::Launch launch;
  launch.exe = gallery.path() / "Brindlewoodcraft5";
  launch.cwd = cwd.path();
  gui::Program program(launch);
  const gui::Window main = gui::wait_window("Brindlewoodcraft5");
  gui::click(main, 130, 315);  // nothing picked yet: a message
  const auto messages = gui::wait_messages(1);
  ASSERT_EQ(messages.size(), 1u);
  gui::click(main, 100, 146);
  gui::click(main, 130, 315);  // a.jpg: a viewer
  const auto viewers = gui::wait_windows_of_size(1000, 1000, 1);
  ASSERT_EQ(viewers.size(), 1u);

  for (const gui::Window& w : {main, messages[0], viewers[0]}) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(gui::sh("xprop -id " + w.id + " WM_CLASS"),
              "WM_CLASS(STRING) = \"Brindlewoodcraft5\", \"Brindlewoodcraft5\"\n");
    EXPECT_NE(gui::sh("xprop -id " + w.id + " _NET_WM_ICON").find("Icon (64 x 64)"),
              std::string::npos);
  }
}

}  // namespace
