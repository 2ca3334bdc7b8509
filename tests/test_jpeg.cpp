// JPEG decoding at the DCT's scales: the scale picked for a fit, the very
// pixels of a full decode, and files that are damaged or cut short.
#include <FL/Fl_JPEG_Image.H>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>

#include "decode/jpeg.h"
#include "decode/picture_file.h"
#include "harness/support.h"

namespace {

TEST(EighthsFor, PicksTheSmallestDctScaleThatCoversTheFit) {
  const struct {
    int iw, ih, w, h, eighths;
  } cases[] = {
      {4724, 4724, 1000, 1000, 2},  // 1181 by 1181
      {8000, 8000, 1000, 1000, 1},  // 1000 by 1000 exactly
      {8001, 8001, 1000, 1000, 1},  // rounded up to 1001
      {2000, 1000, 1000, 500, 4},  {1500, 800, 1000, 533, 6},
      {1001, 1001, 1000, 1000, 8}, {3000, 7, 1000, 2, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(eighths_for(c.iw, c.ih, c.w, c.h), c.eighths) << c.iw;
  EXPECT_EQ(scaled_side(4724, 2), 1181);
  EXPECT_EQ(scaled_side(8001, 1), 1001);
}

class Decode : public ::testing::Test {
 protected:
  void SetUp() override {
    // Noise, so that every pixel counts.
    gui::sh("/usr/bin/convert -size 1200x900 xc: +noise Random -quality 90 '" + path + "'");
  }
  gui::TempDir dir;
  const std::string path = (dir.path() / "noise.jpg").string();
};

TEST_F(Decode, AtFullScaleGivesTheToolkitsPixels) {
  JpegFile jpeg(path);
  ASSERT_TRUE(jpeg.ok());
  EXPECT_EQ(jpeg.width(), 1200);
  EXPECT_EQ(jpeg.height(), 900);
  Pixels pixels;
  ASSERT_TRUE(jpeg.decode(8, &pixels));
  EXPECT_FALSE(jpeg.decode(8, &pixels));  // once only
  Fl_JPEG_Image full(path.c_str());
  ASSERT_EQ(full.w() * full.h() * full.d(), static_cast<int>(pixels.data.size()));
  EXPECT_TRUE(std::equal(pixels.data.begin(), pixels.data.end(),
                         reinterpret_cast<const unsigned char*>(full.data()[0])));
}

TEST_F(Decode, AtAReducedScaleGivesItsSize) {
  for (int k : {1, 2, 3, 4}) {
    Pixels pixels;
    ASSERT_TRUE(JpegFile(path).decode(k, &pixels)) << k;
    EXPECT_EQ(pixels.w, scaled_side(1200, k));
    EXPECT_EQ(pixels.h, scaled_side(900, k));
    EXPECT_EQ(pixels.data.size(), static_cast<size_t>(pixels.w) * pixels.h * 3);
  }
}

// A region holds the full decode's pixels, but within 16 of an edge inside
// the picture; at the picture's own edges, to the last pixel.
TEST_F(Decode, ARegionHoldsTheFullDecodesPixels) {
  const struct {
    int eighths, x, y, w, h;
  } regions[] = {
      {8, 300, 200, 400, 300}, {8, 0, 0, 250, 180},   {8, 1000, 700, 200, 200},
      {8, 517, 0, 61, 900},    {2, 40, 30, 150, 120}, {2, 0, 150, 300, 75},
  };
  for (const auto& r : regions) {
    SCOPED_TRACE(std::to_string(r.eighths) + ": " + std::to_string(r.x) + "," +
                 std::to_string(r.y));
    Pixels full, region;
    ASSERT_TRUE(JpegFile(path).decode(r.eighths, &full));
    int x = r.x, w = r.w;
    ASSERT_TRUE(JpegFile(path).decode_region(r.eighths, &x, r.y, &w, r.h, &region));
    EXPECT_LE(x, r.x);
    EXPECT_GE(x + w, r.x + r.w);
    ASSERT_EQ(region.w, w);
    ASSERT_EQ(region.h, r.h);
    const auto inner = [](int at, int edge, int side) { return at == edge ? 0 : side * 16; };
    const int i0 = x + inner(x, 0, 1), i1 = x + w + inner(x + w, full.w, -1);
    const int j0 = r.y + inner(r.y, 0, 1), j1 = r.y + r.h + inner(r.y + r.h, full.h, -1);
    int differing = 0;
    for (int j = j0; j < j1; ++j)
      differing += std::memcmp(&region.data[(static_cast<size_t>(j - r.y) * w + (i0 - x)) * 3],
                               &full.data[(static_cast<size_t>(j) * full.w + i0) * 3],
                               static_cast<size_t>(i1 - i0) * 3) != 0;
    EXPECT_EQ(differing, 0);
  }
  Pixels none;
  int x = 1100, w = 200;
  EXPECT_FALSE(JpegFile(path).decode_region(8, &x, 0, &w, 10, &none)) << "beyond the picture";
}

TEST_F(Decode, RefusesFilesDamagedOrCutShort) {
  const std::string bytes = gui::read_text(path);
  const struct {
    const char* name;
    std::string text;
    bool header;
  } cases[] = {
      {"cut in its data", bytes.substr(0, bytes.size() / 3), true},
      {"cut in its header", bytes.substr(0, 30), false},
      {"not a JPEG", "not a picture at all", false},
      {"data overwritten", bytes.substr(0, 700) + std::string(bytes.size() - 700, '\xff'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (dir.path() / "damaged.jpg").string();
    gui::write_text(file, c.text);
    JpegFile jpeg(file);
    EXPECT_EQ(jpeg.ok(), c.header);
    Pixels pixels;
    EXPECT_FALSE(jpeg.decode(2, &pixels));
  }
  EXPECT_FALSE(JpegFile((dir.path() / "missing.jpg").string()).ok());
  EXPECT_TRUE(PictureFile(path).format() == PictureFile::Format::jpeg);
  gui::write_text(dir.path() / "text.jpg", "\xff\xd8 but no more");
  EXPECT_FALSE(PictureFile((dir.path() / "text.jpg").string()).format() ==
               PictureFile::Format::jpeg);
}

// Damage libjpeg only warns of (data cut short but ending in an end
// marker, corrupt data) fails the decode, as does a picture of ever more
// scans, quickly; whatever stands in for a file is never waited on.
TEST_F(Decode, RefusesWhatLibjpegOnlyWarnsOfAndEndlessScans) {
  gui::sh("/usr/bin/convert -size 400x300 xc: +noise Random -interlace JPEG '" +
          (dir.path() / "progressive.jpg").string() + "'");
  const std::string progressive = gui::read_text(dir.path() / "progressive.jpg");
  const std::string bytes = gui::read_text(path);
  gui::write_text(dir.path() / "ends.jpg", bytes.substr(0, bytes.size() / 2) + "\xff\xd9");
  gui::write_text(dir.path() / "scans.jpg", gui::jpeg_with_empty_scans(progressive, 10000));
  ASSERT_EQ(mkfifo((dir.path() / "pipe.jpg").c_str(), 0644), 0);
  const struct {
    const char* name;
    const char* fault;
  } cases[] = {
      {"ends.jpg", "Corrupt JPEG data"},
      {"scans.jpg", "it holds more than 500 scans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JpegFile jpeg((dir.path() / c.name).string());
    ASSERT_TRUE(jpeg.ok());
    Pixels pixels;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(jpeg.decode(8, &pixels));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(jpeg.problem().what.find(std::string("is damaged: ") + c.fault), 0u)
        << jpeg.problem().what;
  }
  JpegFile pipe((dir.path() / "pipe.jpg").string());
  EXPECT_FALSE(pipe.ok());
  EXPECT_EQ(pipe.problem().what, "is a named pipe (FIFO), not a file");
}

// What a decode costs is known from the header alone: a progressive
// picture holds all its coefficients. One declaring 65,000 by 65,000 is
// not decoded past the memory it is given.
TEST_F(Decode, KnowsWhatADecodeCostsAndKeepsToItsBudget) {
  gui::sh(
      "/usr/bin/convert -size 400x300 xc: +noise Random -interlace JPEG -sampling-factor 1x1 '" +
      (dir.path() / "p.jpg").string() + "'");
  EXPECT_EQ(JpegFile(path).decoder_bytes(), 0);  // baseline: row by row
  EXPECT_EQ(JpegFile((dir.path() / "p.jpg").string()).decoder_bytes(), 3LL * 400 * 304 * 2);
  gui::write_text(dir.path() / "claims.jpg",
                  gui::jpeg_claiming(gui::read_text(dir.path() / "p.jpg"), 65000, 65000));
  JpegFile claims((dir.path() / "claims.jpg").string(), 100'000'000);
  ASSERT_TRUE(claims.ok());
  EXPECT_EQ(claims.width(), 65000);
  EXPECT_GT(claims.decoder_bytes(), 25'000'000'000LL);
  Pixels none;
  EXPECT_FALSE(claims.decode(1, &none));
  EXPECT_EQ(claims.problem().what,
            "is damaged: decoding it needs more memory than this program gives a picture");
}

// CMYK, as publishing tools save it (Adobe's, with its inks inverted),
// comes out as the RGB it stands for.
TEST(CmykJpeg, ComesOutAsItsRgb) {
  gui::TempDir dir;
  const std::string path = (dir.path() / "cmyk.jpg").string();
  gui::sh("/usr/bin/convert -size 64x48 xc:'rgb(30,120,200)' -colorspace CMYK -quality 100 '" +
          path + "'");
  ASSERT_NE(gui::sh("/usr/bin/identify -format %[colorspace] '" + path + "'").find("CMYK"),
            std::string::npos);
  JpegFile jpeg(path);
  Pixels pixels;
  ASSERT_TRUE(jpeg.decode(8, &pixels)) << jpeg.problem().what;
  EXPECT_NEAR(pixels.data[0], 30, 3);
  EXPECT_NEAR(pixels.data[1], 120, 3);
  EXPECT_NEAR(pixels.data[2], 200, 3);
}

}  // namespace
