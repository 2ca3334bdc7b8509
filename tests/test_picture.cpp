// The viewer's pictures: the fit arithmetic, the reduced decode of a real
// heat map, the shared-image cache, and pictures that cannot be read.
#include <FL/Fl_Image.H>
#include <FL/Fl_JPEG_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "harness/gui.h"
#include "decode/area_average.h"
#include "decode/jpeg.h"
#include "viewer/picture.h"

namespace {

// A loaded picture given back as the viewer gives it back: the cache's
// released, a reduced copy deleted.
struct LetGo {
  void operator()(Fl_Image* image) const {
    if (auto* shared = dynamic_cast<Fl_Shared_Image*>(image))
      shared->release();
    else
      delete image;
  }
};
using Loaded = std::unique_ptr<Fl_Image, LetGo>;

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

// Mean absolute difference of two pictures of one size, 0 to 1.
double mean_difference(const unsigned char* a, const unsigned char* b, size_t n) {
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += std::abs(a[i] - b[i]);
  return sum / n / 255;
}

// The same for a region of two 1000-wide RGB pictures.
double region_difference(const unsigned char* a, const unsigned char* b, int x, int y, int w,
                         int h) {
  double sum = 0;
  for (int r = y; r < y + h; ++r)
    for (int i = x * 3; i < (x + w) * 3; ++i) sum += std::abs(a[r * 3000 + i] - b[r * 3000 + i]);
  return sum / (w * h * 3.0) / 255;
}

// A heat map as R draws one for the program, with a few hundred rows whose
// labels are small, against the full-size decode reduced by area averaging.
TEST(ReducedDecode, MatchesTheFullSizeReductionOnARealHeatMap) {
  gui::TempDir dir;
  const std::string path = (dir.path() / "rows.txt.jpg").string();
  const std::string r =
      "suppressMessages(library(gplots)); set.seed(1);"
      "m <- matrix(rnorm(300 * 26), 300, dimnames = list(paste0('gene_', 1:300),"
      " paste0('s', 1:26)));"
      "jpeg('" +
      path +
      "', width = 20, height = 20, units = 'cm', res = 600);"
      "heatmap.2(m, trace = 'none', col = colorpanel(256, low = 'green', high = 'red'),"
      " margins = c(15, 15)); invisible(dev.off())";
  ASSERT_EQ(gui::sh("Rscript -e \"" + r + "\" 2>&1"), "");

  const Loaded reduced(load_fitted_picture(path, 1000, 1000).image);
  ASSERT_NE(reduced.get(), nullptr);
  ASSERT_EQ(reduced->w(), 1000);
  ASSERT_EQ(reduced->h(), 1000);
  Fl_JPEG_Image full(path.c_str());
  ASSERT_EQ(full.w(), 4724);
  const std::vector<unsigned char> reference = area_average(
      reinterpret_cast<const unsigned char*>(full.data()[0]), 4724, 4724, 3, 0, 1000, 1000);
  const auto* shown = reinterpret_cast<const unsigned char*>(reduced->data()[0]);
  EXPECT_LE(mean_difference(shown, reference.data(), reference.size()), 0.02);
  // The row labels, right of the heat map, and the column labels below it.
  // The row labels and the column labels: the strokes come out a little
  // softer (about 4%), where a nearest-neighbour pick differs by 15%.
  EXPECT_LE(region_difference(shown, reference.data(), 700, 270, 60, 420), 0.06);
  EXPECT_LE(region_difference(shown, reference.data(), 270, 712, 415, 50), 0.06);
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
  const Loaded first(load_fitted_picture(path, 1000, 1000).image);
  ASSERT_NE(first.get(), nullptr);
  EXPECT_EQ(first->w(), 800);
  make("small.png", 700, 500);
  const Loaded second(load_fitted_picture(path, 1000, 1000).image);
  EXPECT_EQ(second.get(), first.get());
  EXPECT_EQ(second->w(), 800);
}

TEST_F(Pictures, AScaledPictureIsReadAgainFromItsFile) {
  const std::string path = make("wide.png", 2000, 1000);
  const Loaded first(load_fitted_picture(path, 1000, 1000).image);
  ASSERT_NE(first.get(), nullptr);
  EXPECT_EQ(first->w(), 1000);
  EXPECT_EQ(first->h(), 500);
  EXPECT_EQ(Fl_Shared_Image::find(path.c_str()), nullptr);  // the original was released

  make("wide.png", 3000, 1000, "blue");
  const Loaded second(load_fitted_picture(path, 1000, 1000).image);
  ASSERT_NE(second.get(), nullptr);
  EXPECT_EQ(second->h(), 333);
  const unsigned char* px = reinterpret_cast<const unsigned char*>(second->data()[0]);
  EXPECT_EQ(px[0], 0);  // blue, the new file's colour
  EXPECT_EQ(px[2], 255);
}

TEST_F(Pictures, AHairlinePictureKeepsAPixelOfHeight) {
  const Loaded line(load_fitted_picture(make("line.png", 3000, 2), 1000, 1000).image);
  ASSERT_NE(line.get(), nullptr);
  EXPECT_EQ(line->w(), 1000);
  EXPECT_EQ(line->h(), 1);
}

TEST_F(Pictures, JpegsAreKnownByTheirBytesAndRefusedWhenCutShort) {
  const std::string big = make("big.jpg", 2400, 1800, "blue");
  gui::fs::copy_file(big, dir.path() / "named.png");
  const Loaded named(load_fitted_picture((dir.path() / "named.png").string(), 1000, 1000).image);
  ASSERT_NE(named.get(), nullptr);
  EXPECT_EQ(named->w(), 1000);
  EXPECT_EQ(named->h(), 750);
  const auto* px = reinterpret_cast<const unsigned char*>(named->data()[0]);
  EXPECT_LT(px[0], 10);
  EXPECT_GT(px[2], 245);

  const std::string bytes = gui::read_text(big);
  gui::write_text(dir.path() / "cut.jpg", bytes.substr(0, bytes.size() / 2));
  EXPECT_EQ(load_fitted_picture((dir.path() / "cut.jpg").string(), 1000, 1000).image, nullptr);
}

// Every file that is no picture to show is told as what it is, before a
// byte of it is decoded: odd formats, sizes no memory holds, damage, and
// what is no file at all.
TEST_F(Pictures, FilesThatCannotBeShownSayWhy) {
  const gui::fs::path d = dir.path();
  const std::string small = gui::read_text(make("small.jpg", 300, 200));
  const std::string big = gui::read_text(make("big.jpg", 2400, 1800));
  gui::sh("/usr/bin/convert -size 400x300 xc: +noise Random -interlace JPEG '" +
          (d / "p.jpg").string() + "'");
  std::string bmp(54, '\0');
  bmp[0] = 'B', bmp[1] = 'M', bmp[14] = 40, bmp[18] = '\x40', bmp[19] = '\x9c', bmp[22] = '\x40',
  bmp[23] = '\x9c', bmp[26] = 1, bmp[28] = 24;
  const std::map<std::string, std::string> files = {
      {"ppm.jpg", "P6\n40000 40000\n255\n"},
      {"bmp.jpg", bmp},
      {"gif.jpg", std::string("GIF89a\xff\xff\xff\xff\0\0\0", 13)},
      {"wide.png", gui::png_claiming(65000, 65000, true, 1)},
      {"rows.png", gui::png_claiming(37838, 37838, false, 10)},
      {"claims.jpg", gui::jpeg_claiming(gui::read_text(d / "p.jpg"), 65000, 65000)},
      {"scans.jpg", gui::jpeg_with_empty_scans(gui::read_text(d / "p.jpg"), 10000)},
      {"cut small.jpg", small.substr(0, small.size() / 2)},
      {"cut ending.jpg", big.substr(0, big.size() / 2) + "\xff\xd9"},
  };
  for (const auto& [name, bytes] : files) gui::write_text(d / name, bytes);
  gui::fs::create_directory(d / "folder.jpg");
  gui::fs::create_symlink(d / "loop.jpg", d / "loop.jpg");
  ASSERT_EQ(mkfifo((d / "pipe.jpg").c_str(), 0644), 0);
  const struct {
    const char* name;
    const char* what;
  } cases[] = {
      {"ppm.jpg", "is not a JPEG or PNG picture"},
      {"bmp.jpg", "is not a JPEG or PNG picture"},
      {"gif.jpg", "is not a JPEG or PNG picture"},
      {"wide.png", "is 65,000 by 65,000 pixels: showing it needs about 12.7 GB of memory"},
      {"rows.png", "is damaged: its data end early"},
      {"claims.jpg", "is 65,000 by 65,000 pixels: showing it needs about"},
      {"scans.jpg", "is damaged: it holds more than 500 scans"},
      {"cut small.jpg", "is damaged:"},
      {"cut ending.jpg", "is damaged: Corrupt JPEG data"},
      {"folder.jpg", "is a folder"},
      {"loop.jpg", "cannot be opened: too many levels of symbolic links"},
      {"pipe.jpg", "is a named pipe (FIFO), not a file"},
      {"missing.jpg", "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    const FittedPicture p = load_fitted_picture((d / c.name).string(), 1000, 1000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(p.image, nullptr);
    EXPECT_EQ(p.problem.what.find(c.what), 0u) << p.problem.what;
    EXPECT_FALSE(p.problem.fix.empty());
  }
}

// CMYK, as publishing tools save it, is shown in its colours.
TEST_F(Pictures, ACmykJpegIsShown) {
  const std::string path = (dir.path() / "cmyk.jpg").string();
  gui::sh("/usr/bin/convert -size 1600x900 xc:'rgb(200,40,40)' -colorspace CMYK '" + path + "'");
  const FittedPicture p = load_fitted_picture(path, 1000, 1000);
  const Loaded image(p.image);
  ASSERT_NE(image.get(), nullptr) << p.problem.what;
  const auto* px = reinterpret_cast<const unsigned char*>(image->data()[0]);
  EXPECT_NEAR(px[0], 200, 4);
  EXPECT_NEAR(px[1], 40, 4);
}

}  // namespace
