// Zooming and panning in the real program's viewer, as a person does it:
// natural size shows the very pixels of a full decode under the pointer, a
// drag or an arrow key moves them, and the first view always comes back.
#include <FL/Fl_JPEG_Image.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "harness/gui.h"

namespace {

using Pixels = std::vector<unsigned char>;

class Zooming : public ::testing::Test {
 protected:
  void SetUp() override {
    // Noise, so that a block of pixels is found in one place only.
    gui::sh("/usr/bin/convert -size 2400x1800 xc: +noise Random -quality 92 '" + picture + "'");
    gui::fs::copy_file(PROGRAM_PATH, gallery.path() / "Brindlewoodcraft5");
    gui::Launch launch;
    launch.exe = gallery.path() / "Brindlewoodcraft5";
    launch.cwd = cwd.path();
    // Under AddressSanitizer, memory freed is held a while before it goes
    // back: not here, where a test counts what the program holds.
    launch.env["ASAN_OPTIONS"] = "quarantine_size_mb=0";
    program = std::make_unique<gui::Program>(launch);
    main = gui::wait_window("Brindlewoodcraft5");
    gui::click(main, 100, 146);  // the one entry of the list
    gui::click(main, 130, 315);  // Choose from Existing Heatmaps
    const auto viewers = gui::wait_windows_of_size(1000, 1000, 1);
    ASSERT_EQ(viewers.size(), 1u) << program->err();
    viewer = viewers[0];
    // The run's first viewer says where its keys are until one is used
    // (OCR reads its F1 as "Fl").
    std::string hint;
    gui::eventually(
        [&] {
          hint = gui::ocr_line(viewer, 5, 967, 990, 32);
          return hint.find(": keys and mouse") != std::string::npos;
        },
        gui::seconds(10));
    ASSERT_NE(hint.find(": keys and mouse"), std::string::npos) << hint;
    gui::key_at(viewer, 500, 500, "0");
    // Mapped is not yet drawn: the first view is the one that stays.
    first = settled();
    ASSERT_LT(std::count(first.begin(), first.end(), first[0]), 1000000) << "nothing drawn";
    ASSERT_EQ(first.size(), 1000u * 1000 * 3);
  }

  // The viewer's pixels once two looks in a row agree: what a person sees
  // when the program has finished drawing, however busy the machine.
  Pixels settled() {
    Pixels now = gui::window_pixels(viewer), before;
    gui::eventually(
        [&] {
          before.swap(now);
          now = gui::window_pixels(viewer);
          return now == before;
        },
        gui::seconds(10));
    return now;
  }

  // Whether the w by h block at (x, y) of `a` equals `b`'s at (x + dx, y + dy).
  static bool same_block(const Pixels& a, const Pixels& b, int x, int y, int w, int h, int dx,
                         int dy, int b_width = 1000) {
    for (int r = y; r < y + h; ++r)
      for (int c = x * 3; c < (x + w) * 3; ++c)
        if (a[r * 3000 + c] != b[(static_cast<size_t>(r) + dy) * b_width * 3 + c + dx * 3])
          return false;
    return true;
  }

  gui::XServer x;
  gui::TempDir gallery, cwd;
  const std::string picture = (gallery.path() / "noise.jpg").string();
  std::unique_ptr<gui::Program> program;
  gui::Window main, viewer;
  Pixels first;
};

TEST_F(Zooming, NaturalSizeShowsThePicturesOwnPixelsUnderThePointer) {
  // Fitted, 2400 by 1800 is shown at 1000 by 750, centred in the box at
  // window point 10, 10: the picture point under window point (600, 400).
  const int wx = 600, wy = 400;
  const double px = (wx - 10 + 0.5) * 2400 / 1000, py = (wy - 10 - 125 + 0.5) * 1800 / 750;
  gui::key_at(viewer, wx, wy, "1");
  const Pixels natural = settled();

  Fl_JPEG_Image full(picture.c_str());
  ASSERT_EQ(full.w(), 2400);
  const Pixels decoded(reinterpret_cast<const unsigned char*>(full.data()[0]),
                       reinterpret_cast<const unsigned char*>(full.data()[0]) + 2400 * 1800 * 3);
  // The screen pixel (wx, wy) shows picture pixel (wx + dx, wy + dy).
  bool found = false;
  const int ex = static_cast<int>(px) - wx, ey = static_cast<int>(py) - wy;
  for (int dy = ey - 3; dy <= ey + 3 && !found; ++dy)
    for (int dx = ex - 3; dx <= ex + 3 && !found; ++dx)
      found = same_block(natural, decoded, wx - 100, wy - 100, 200, 200, dx, dy, 2400);
  EXPECT_TRUE(found) << "no block of the full decode at the pointer";

  // An arrow key pans by 100 pixels; a drag moves the picture with the
  // pointer.
  gui::key_at(viewer, wx, wy, "Right");
  const Pixels right = settled();
  // (The overview, top left, is left out.)
  EXPECT_TRUE(same_block(right, natural, 200, 200, 600, 600, 100, 0));
  gui::drag(viewer, 600, 400, 450, 300);
  const Pixels dragged = settled();
  EXPECT_TRUE(same_block(dragged, right, 200, 200, 600, 600, 150, 100));
}

// Panned far past the part decoded first, to the picture's bottom right
// corner: every pixel shown is the full decode's, with no seam between
// the parts decoded one after the other.
TEST_F(Zooming, PanningToTheCornerShowsTheFullDecodeWithoutASeam) {
  gui::key_at(viewer, 500, 500, "1");
  for (int i = 0; i < 4; ++i)
    gui::key_at(viewer, 500, 500, "Right Right Right Right Down Down Down");
  Fl_JPEG_Image full(picture.c_str());
  const Pixels decoded(reinterpret_cast<const unsigned char*>(full.data()[0]),
                       reinterpret_cast<const unsigned char*>(full.data()[0]) + 2400 * 1800 * 3);
  // The picture's last pixels lie at the window's far corner, once the
  // keys are all handled: on a loaded machine a frame can stand still
  // for a few looks while keys still wait.
  const auto corner_shown = [&] {
    const Pixels corner = gui::window_pixels(viewer);
    for (int right = 990; right <= 1000; ++right)
      for (int bottom = 990; bottom <= 1000; ++bottom)
        if (same_block(corner, decoded, right - 790, bottom - 790, 790, 790, 2400 - right,
                       1800 - bottom, 2400))  // right of and below the overview
          return true;
    return false;
  };
  EXPECT_TRUE(gui::eventually(corner_shown, gui::seconds(20)))
      << "the corner shown is not the full decode's";
}

TEST_F(Zooming, TheFirstViewComesBack) {
  const struct {
    const char* name;
    std::function<void()> there_and_back;
  } cases[] = {
      {"1 then 0",
       [&] {
         gui::key_at(viewer, 300, 700, "1");
         gui::drag(viewer, 300, 700, 500, 500);
         gui::key_at(viewer, 300, 700, "0");
       }},
      {"the wheel in, then out",
       [&] {
         gui::wheel(viewer, 700, 300, 2);
         gui::wheel(viewer, 400, 600, -2);
       }},
      {"+ and -", [&] { gui::key_at(viewer, 100, 100, "plus plus minus minus"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.there_and_back();
    // Once every key is handled (a frame may stand still while some wait).
    EXPECT_TRUE(
        gui::eventually([&] { return gui::window_pixels(viewer) == first; }, gui::seconds(20)));
  }
  // And zoomed it is not.
  gui::wheel(viewer, 700, 300, 1);
  EXPECT_FALSE(settled() == first);
  EXPECT_TRUE(program->running());
}

// Zoomed in, an overview of the whole picture in the view's corner shows
// the view's rectangle and the zoom; a click on it moves the view there;
// the fitted view has none.
TEST_F(Zooming, AnOverviewShowsWhereTheViewIsAndAClickMovesItThere) {
  // 2400 by 1800 in an overview 160 by 120, 10 pixels into the box.
  const int ox = 20, oy = 20, ow = 160, oh = 120;
  // The blue rectangle's bounds on the overview.
  const auto rectangle = [&](int* x0, int* y0, int* x1, int* y1) {
    const Pixels px = settled();
    *x0 = *y0 = 1000, *x1 = *y1 = -1;
    for (int y = oy - 2; y < oy + oh + 2; ++y)
      for (int x = ox - 2; x < ox + ow + 2; ++x) {
        const size_t at = (static_cast<size_t>(y) * 1000 + x) * 3;
        if (px[at] == 0 && px[at + 1] == 0 && px[at + 2] == 255)
          *x0 = std::min(*x0, x), *y0 = std::min(*y0, y), *x1 = std::max(*x1, x),
          *y1 = std::max(*y1, y);
      }
  };
  gui::key_at(viewer, 500, 500, "1");
  int x0, y0, x1, y1;
  rectangle(&x0, &y0, &x1, &y1);
  // 990 by 990 screen pixels of 2400 by 1800.
  EXPECT_NEAR(x1 - x0, 990.0 * ow / 2400, 3);
  EXPECT_NEAR(y1 - y0, 990.0 * oh / 1800, 3);
  EXPECT_NE(gui::ocr_line(viewer, ox - 3, oy + oh + 6, 28, 20).find("1x"), std::string::npos);
  // A click on the overview's top left corner: the view goes to the
  // picture's; on its middle, to the picture's middle.
  gui::click(viewer, ox + 5, oy + 5);
  rectangle(&x0, &y0, &x1, &y1);
  EXPECT_NEAR(x0, ox, 2);
  EXPECT_NEAR(y0, oy, 2);
  gui::click(viewer, ox + ow / 2, oy + oh / 2);
  rectangle(&x0, &y0, &x1, &y1);
  EXPECT_NEAR((x0 + x1) / 2.0, ox + ow / 2, 2);
  EXPECT_NEAR((y0 + y1) / 2.0, oy + oh / 2, 2);
  gui::key_at(viewer, 500, 500, "0");
  EXPECT_TRUE(
      gui::eventually([&] { return gui::window_pixels(viewer) == first; }, gui::seconds(20)))
      << "the fitted view is not the first";
}

// F1, or ?, shows the card of the viewer's keys, the version in its
// title; the picture stays as it is.
TEST_F(Zooming, F1OrAQuestionMarkShowsTheKeys) {
  const std::string title =
      std::string("Brindlewoodcraft5 ") + PROGRAM_VERSION + ": the viewer's keys";
  for (const char* keys : {"F1", "question"}) {
    SCOPED_TRACE(keys);
    gui::key_at(viewer, 500, 500, keys);
    const gui::Window card = gui::wait_window(title, gui::seconds(10));
    ASSERT_FALSE(card.id.empty()) << program->err();
    const std::string text = gui::wait_ocr(card, "finds a gene or a sample");
    EXPECT_NE(text.find("finds a gene or a sample"), std::string::npos) << text;
    gui::close_window(card);
    const auto gone = [&] {
      for (const gui::Window& w : gui::windows())
        if (w.name == title) return false;
      return true;
    };
    EXPECT_TRUE(gui::eventually(gone, gui::seconds(10)));
  }
  EXPECT_TRUE(settled() == first);
}

// A file replaced since it was shown (a new heat map of the same name) is
// not zoomed into: its pixels are not those of the picture in the window.
TEST_F(Zooming, APictureReplacedSinceItWasShownIsNotZoomed) {
  gui::sh("/usr/bin/convert -size 2400x1800 xc:red -quality 92 'jpg:" + picture + ".new' && mv '" +
          picture + ".new' '" + picture + "'");
  gui::key_at(viewer, 500, 500, "1");
  EXPECT_TRUE(program->wait_err(
      "cannot zoom picture " + picture + ": the file changed since it was shown\n",
      gui::seconds(5)));
  EXPECT_TRUE(settled() == first);
  EXPECT_TRUE(program->running());
}

// A closed viewer is deleted with all it holds: twenty opened, zoomed to
// natural size and closed leave the program within a few MB of where it
// was.
TEST_F(Zooming, ClosedViewersGiveTheirMemoryBack) {
  const auto resident_kb = [&] {
    const std::string status =
        gui::read_text("/proc/" + std::to_string(program->pid()) + "/status");
    return std::atol(status.c_str() + status.find("VmRSS:") + 6);
  };
  const auto open_zoom_close = [&] {
    gui::click(main, 130, 315);  // Choose from Existing Heatmaps, the entry still picked
    const auto viewers = gui::wait_windows_of_size(1000, 1000, 1);
    ASSERT_EQ(viewers.size(), 1u);
    gui::key_at(viewers[0], 500, 500, "1");
    gui::close_window(viewers[0]);
    ASSERT_TRUE(gui::eventually(
        [] { return gui::wait_windows_of_size(1000, 1000, 0, gui::seconds(0)).empty(); },
        gui::seconds(10)));
  };
  gui::close_window(viewer);
  open_zoom_close();  // what the first openings make once (fonts, caches, the heap)
  open_zoom_close();
  const long before = resident_kb();
  for (int i = 0; i < 20; ++i) open_zoom_close();
  EXPECT_LT(resident_kb() - before, 8 * 1024) << "kB more after twenty viewers";
}

}  // namespace
