// The viewer: the fit arithmetic, the smooth reduction, the shared-image
// cache, pictures that cannot be read, and the window the program opens.
#include <FL/Fl_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <gtest/gtest.h>

#include "harness/gui.h"
#include "viewer/viewer.h"

namespace {

TEST(FitSize, ScalesDownKeepingShapeWithTheRemainderDropped) {
  const struct {
    int iw, ih, w, h;
  } cases[] = {
      {4724, 4724, 1000, 1000}, {2000, 1000, 1000, 500},  {1000, 2000, 500, 1000},
      {1500, 800, 1000, 533},   {800, 600, 800, 600},     {1000, 1000, 1000, 1000},
      {800, 1500, 533, 1000},   {1001, 1001, 1000, 1000}, {3000, 7, 1000, 2},
  };
  for (const auto& c : cases) {
    const PictureSize s = fit_size(c.iw, c.ih, 1000, 1000);
    EXPECT_EQ(s.w, c.w) << c.iw << "x" << c.ih;
    EXPECT_EQ(s.h, c.h) << c.iw << "x" << c.ih;
  }
}

TEST(AreaAverage, AveragesTheCoveredPixels) {
  // 4 by 2 grey: columns 0,100 | 200,250 reduce to two cells of 50 and 225.
  const unsigned char grey[] = {0, 100, 200, 250, 0, 100, 200, 250};
  EXPECT_EQ(area_average(grey, 4, 2, 1, 0, 2, 1), (std::vector<unsigned char>{50, 225}));

  // 3 to 2 columns: each cell covers one and a half pixels.
  const unsigned char row[] = {0, 90, 180};
  EXPECT_EQ(area_average(row, 3, 1, 1, 0, 2, 1), (std::vector<unsigned char>{30, 150}));

  // Channels stay apart, and padded rows are read by their stride.
  const unsigned char rgb[] = {255, 0, 0, 255, 0, 0, 9, 9, 0, 0, 255, 0, 0, 255, 9, 9};
  EXPECT_EQ(area_average(rgb, 2, 2, 3, 8, 1, 1), (std::vector<unsigned char>{128, 0, 128}));
}

TEST(AreaAverage, KeepsThinLinesVisible) {
  // One black column in 8 white ones: a nearest-neighbour pick loses it
  // or keeps it whole; averaging leaves a clear grey line.
  std::vector<unsigned char> src(64, 255);
  for (int y = 0; y < 8; ++y) src[y * 8 + 3] = 0;
  const std::vector<unsigned char> out = area_average(src.data(), 8, 8, 1, 0, 2, 2);
  EXPECT_EQ(out[0], 191);
  EXPECT_EQ(out[1], 255);
}

class Pictures : public ::testing::Test {
 protected:
  std::string make(const std::string& name, int w, int h, const char* colour = "red") {
    const std::string path = (dir.path() / name).string();
    gui::sh("/usr/bin/convert -size " + std::to_string(w) + "x" + std::to_string(h) +
            " xc:" + colour + " '" + path + "'");
    return path;
  }
  gui::TempDir dir;
};

TEST_F(Pictures, APictureThatFitsComesFromTheCacheEvenAfterItsFileChanged) {
  const std::string path = make("small.png", 800, 600);
  Fl_Image* first = load_fitted_picture(path, 1000, 1000);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->w(), 800);
  make("small.png", 700, 500);
  Fl_Image* second = load_fitted_picture(path, 1000, 1000);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->w(), 800);
}

TEST_F(Pictures, AScaledPictureIsReadAgainFromItsFile) {
  const std::string path = make("wide.png", 2000, 1000);
  Fl_Image* first = load_fitted_picture(path, 1000, 1000);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->w(), 1000);
  EXPECT_EQ(first->h(), 500);
  EXPECT_EQ(Fl_Shared_Image::find(path.c_str()), nullptr);  // the original was released

  make("wide.png", 3000, 1000, "blue");
  Fl_Image* second = load_fitted_picture(path, 1000, 1000);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->h(), 333);
  const unsigned char* px = reinterpret_cast<const unsigned char*>(second->data()[0]);
  EXPECT_EQ(px[0], 0);  // blue, the new file's colour
  EXPECT_EQ(px[2], 255);
}

TEST_F(Pictures, AHairlinePictureKeepsAPixelOfHeight) {
  Fl_Image* line = load_fitted_picture(make("line.png", 3000, 2), 1000, 1000);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->w(), 1000);
  EXPECT_EQ(line->h(), 1);
}

TEST_F(Pictures, FilesThatAreNoPicturesGiveNothing) {
  const gui::fs::path corrupt = dir.path() / "corrupt.jpg";
  const std::string real = gui::read_text(make("real.jpg", 300, 300));
  gui::write_text(corrupt, real.substr(0, 40));  // a JPEG header, then nothing
  gui::write_text(dir.path() / "text.jpg", "not a picture\n");
  for (const gui::fs::path& p : {corrupt, dir.path() / "text.jpg", dir.path() / "missing.jpg"})
    EXPECT_EQ(load_fitted_picture(p.string(), 1000, 1000), nullptr) << p;
}

}  // namespace
