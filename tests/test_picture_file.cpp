// The one picture loader: the same picture saved as PNG and as TIFF gives
// the same pixels by every road (whole, scaled, fitted, by parts, by
// regions), and what cannot be read says why.
#include <gtest/gtest.h>

#include <vector>

#include "decode/picture_file.h"
#include "harness/support.h"

namespace {

class Loader : public ::testing::Test {
 protected:
  // A 300 by 200 picture of noise, one file per format; 200 rows cross
  // several of the bands a TIFF's rows are read in.
  Loader() {
    gui::sh("/usr/bin/convert -size 300x200 xc: +noise Random -depth 8 " +
            gui::quote(path("x.png")));
    for (const char* kind : {"-compress none", "-compress lzw -define tiff:rows-per-strip=9",
                             "-compress zip -define tiff:rows-per-strip=200"}) {
      tiffs_.push_back(path("x" + std::to_string(tiffs_.size()) + ".tif"));
      gui::sh("/usr/bin/convert " + gui::quote(path("x.png")) + " " + kind + " " +
              gui::quote(tiffs_.back()));
    }
  }
  std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

  gui::TempDir dir_;
  std::vector<std::string> tiffs_;
};

Pixels crop(const Pixels& p, int x, int y, int w, int h) {
  Pixels c{w, h, 3, {}};
  for (int r = 0; r < h; ++r) {
    const auto from = p.data.begin() + (static_cast<size_t>(y + r) * p.w + x) * 3;
    c.data.insert(c.data.end(), from, from + 3 * w);
  }
  return c;
}

TEST_F(Loader, APngAndItsTiffsGiveTheSamePixelsByEveryRoad) {
  PictureFile png(path("x.png"));
  ASSERT_FALSE(png.problem()) << png.problem().what;
  EXPECT_EQ(png.format(), PictureFile::Format::png);
  Pixels whole;
  ASSERT_FALSE(png.decode_scaled(8, &whole));
  ASSERT_EQ(whole.data.size(), 300u * 200 * 3);
  auto fitted = [](const std::string& p) {
    std::vector<unsigned char> out(3 * 75 * 50);
    EXPECT_FALSE(PictureFile(p).decode_fitted(75, 50, out.data()));
    return out;
  };
  auto quarter = [](const std::string& p) {
    Pixels out;
    EXPECT_FALSE(PictureFile(p).decode_scaled(2, &out));
    return out.data;
  };
  auto region = [](const std::string& p) {
    int x = 37, w = 100;
    Pixels out;
    EXPECT_FALSE(PictureFile(p).decode_region(&x, 65, &w, 70, &out));
    EXPECT_EQ(x, 37);
    return out.data;
  };
  EXPECT_EQ(region(path("x.png")), crop(whole, 37, 65, 100, 70).data);
  for (const std::string& tiff : tiffs_) {
    SCOPED_TRACE(tiff);
    PictureFile file(tiff);
    ASSERT_FALSE(file.problem()) << file.problem().what;
    EXPECT_EQ(file.format(), PictureFile::Format::tiff);
    Pixels all;
    ASSERT_FALSE(file.decode_scaled(8, &all));
    EXPECT_EQ(all.data, whole.data);
    EXPECT_EQ(fitted(tiff), fitted(path("x.png")));
    EXPECT_EQ(quarter(tiff), quarter(path("x.png")));
    EXPECT_EQ(region(tiff), crop(whole, 37, 65, 100, 70).data);
  }
}

TEST_F(Loader, WhatCannotBeReadSaysWhy) {
  gui::write_text(path("notes.jpg"), "not a picture\n");
  EXPECT_EQ(PictureFile(path("notes.jpg")).problem().what, "is not a JPEG or PNG picture");
  EXPECT_EQ(PictureFile(dir_.path().string()).problem().what, "is a folder");
  EXPECT_EQ(PictureFile(path("gone.png")).problem().what, "does not exist");
  // A region past the picture's edge, and a budget too small for it.
  int x = 250, w = 100;
  Pixels out;
  EXPECT_TRUE(PictureFile(path("x.png")).decode_region(&x, 0, &w, 10, &out));
  EXPECT_EQ(PictureFile(path("x.png"), 100'000)
                .decode_scaled(8, &out)
                .what.find("is 300 by 200 pixels: showing it needs about "),
            0u);
  EXPECT_TRUE(PictureFile(tiffs_[0], 100'000).decode_scaled(8, &out));
}

}  // namespace
