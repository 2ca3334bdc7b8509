// The Instructions and About windows: their exact texts, and one more
// window of the right size on every press.
#include <gtest/gtest.h>

#include "harness/gui.h"
#include "info/info.h"

namespace {

using gui::seconds;

TEST(InfoTexts, AreExactToTheSpace) {
  EXPECT_EQ(std::string(instructions_text),
            "Please read Brindlewoodcraft5 Manual downloaded with\n"
            "this program before use.\n"
            "\n"
            "                \n"
            " Please make sure that the file you choose is:\n"
            "\n"
            "    #1) Similar in style to EXAMPLE.txt (downloaded with this program) \n"
            "  #2) Feel free to try EXAMPLE.txt the first time you use this program\n"
            "\n");
  EXPECT_EQ(std::string(about_text),
            "Copyright (C) 2026 the Brindlewoodcraft5 developers\n"
            "\n"
            " " BRINDLEWOODCRAFT5_HOMEPAGE
            "\n"
            "\n"
            " \n    \n    \n    \n\n    \n \n    \n    \n\n    \n"
            "     <https://www.gnu.org/licenses/>.");
}

TEST(InfoWindows, EachPressOpensOneMore) {
  gui::XServer x;
  gui::TempDir dir;
  gui::Launch launch;
  launch.cwd = dir.path();
  gui::Program program(launch);
  const gui::Window main = gui::wait_window("Brindlewoodcraft5");

  for (int press = 1; press <= 3; ++press) {
    gui::click(main, 130, 43);
    EXPECT_EQ(gui::wait_windows_of_size(476, 262, press).size(), size_t(press));
  }
  gui::click(main, 370, 313);
  const auto about = gui::wait_windows_of_size(476, 362, 1);
  ASSERT_EQ(about.size(), 1u);
  // The licence line sits below the box; its glyphs darken the window there.
  EXPECT_LT(gui::brightness(about[0], 0, 250, 476, 112), gui::brightness(about[0], 0, 0, 476, 20));
  EXPECT_EQ(gui::wait_windows_of_size(476, 262, 3).size(), 3u);
  EXPECT_TRUE(program.running());
}

}  // namespace
