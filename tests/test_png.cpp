// PNG pictures read row by row as RGB: every kind ImageMagick writes gives
// ImageMagick's own pixels, transparency lies on the viewer's grey, and
// damage, cut data or a named pipe fail fast with a reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "decode/picture_file.h"
#include "decode/png.h"
#include "harness/support.h"

namespace {

// Collects the rows a decode hands over into one flat run of RGB bytes, so a test can index them
// or compare them whole.
struct Keep : RowSink {
  explicit Keep(int w) : w(w) {}
  // Copies 3 * w bytes whatever the row really holds, so w must be the picture's own width: at 90
  // pixels a row adds 270 bytes, and 60 rows make 16,200.
  void row(const unsigned char* r) override { pixels.insert(pixels.end(), r, r + 3 * w); }
  int w;
  std::vector<unsigned char> pixels;
};

class Png : public ::testing::Test {
 protected:
  // The options must end in the format prefix: the quoted path is joined on directly, giving
  // PNG24:'...' as a single argument.
  std::string make(const std::string& name, const std::string& options) {
    const std::string path = (dir.path() / name).string();
    gui::sh("/usr/bin/convert -size 90x60 xc: +noise Random " + options + gui::quote(path));
    return path;
  }
  gui::TempDir dir;
};

TEST_F(Png, EveryKindGivesImageMagicksPixels) {
  const struct {
    const char* name;
    const char* options;  // ImageMagick's, ending in the PNG kind's prefix
  } kinds[] = {
      {"rgb", "-depth 8 PNG24:"},
      {"grey", "-colorspace Gray PNG8:"},
      {"palette", "-colors 16 PNG8:"},
      {"deep", "-depth 16 PNG48:"},
      {"interlaced", "-interlace PNG PNG24:"},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const std::string path = (dir.path() / (std::string(k.name) + ".png")).string();
    gui::sh("/usr/bin/convert -size 90x60 xc: +noise Random " + std::string(k.options) +
            gui::quote(path));
    PngFile png(path);
    ASSERT_TRUE(png.ok()) << png.problem().what;
    EXPECT_EQ(png.width(), 90);
    EXPECT_EQ(png.height(), 60);
    Keep keep(90);
    ASSERT_TRUE(png.decode_rows(keep)) << png.problem().what;
    // The reference is the same file decoded by ImageMagick to raw bytes. The noise differs from
    // run to run, so no fixed pixels could stand here.
    const std::string theirs = gui::sh("/usr/bin/convert " + gui::quote(path) + " -depth 8 rgb:-");
    // Must come before the loop, which indexes both buffers up to the length of this one.
    ASSERT_EQ(keep.pixels.size(), theirs.size());
    size_t far = 0;  // 16 bits cut to 8 may round otherwise
    // The cast matters where char is signed: a byte of 200 would read as -56 and count as far off.
    // A difference of 1 passes, 2 does not.
    for (size_t i = 0; i < theirs.size(); ++i)
      far += std::abs(keep.pixels[i] - static_cast<unsigned char>(theirs[i])) > 1;
    EXPECT_EQ(far, 0u);
  }
}

TEST_F(Png, TransparencyLiesOnTheViewersGrey) {
  const std::string path = (dir.path() / "clear.png").string();
  gui::sh("/usr/bin/convert -size 20x10 xc:none PNG32:" + gui::quote(path));
  PngFile png(path);
  Keep keep(20);
  ASSERT_TRUE(png.decode_rows(keep)) << png.problem().what;
  EXPECT_EQ(keep.pixels[0], 192);
  EXPECT_EQ(keep.pixels[2], 192);
}

TEST_F(Png, DamageAndWhatIsNoFileFailWithAReason) {
  const std::string whole = gui::read_text(make("whole.png", "PNG24:"));
  // The first half still holds the header, so opening succeeds and only the decoding can fail.
  gui::write_text(dir.path() / "cut.png", whole.substr(0, whole.size() / 2));
  gui::write_text(dir.path() / "claims.png", gui::png_claiming(37838, 37838, false, 10));
  // Nobody opens the writing end, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo((dir.path() / "pipe.png").c_str(), 0644), 0);
  const struct {
    const char* name;
    bool header;
    const char* fault;
  } cases[] = {
      {"cut.png", true, "its data end early"},
      {"claims.png", true, "its data end early"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PngFile png((dir.path() / c.name).string());
    EXPECT_EQ(png.ok(), c.header);
    Keep keep(png.width());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(png.decode_rows(keep));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(png.problem().what, std::string("is damaged: ") + c.fault);
  }
  // Interlaced, the whole picture is held: its size says how much.
  gui::write_text(dir.path() / "wide.png", gui::png_claiming(65000, 65000, true, 1));
  // The LL keeps the product out of int, which 65000 * 65000 already overflows; the result is
  // 12,675,000,000 bytes. Nothing is decoded first, so the answer comes before any row is read.
  EXPECT_EQ(PngFile((dir.path() / "wide.png").string()).decoder_bytes(), 3LL * 65000 * 65000);
  // Never opened in a way that waits on it.
  PngFile pipe((dir.path() / "pipe.png").string());
  EXPECT_FALSE(pipe.ok());
  EXPECT_EQ(pipe.problem().what, "is a named pipe (FIFO), not a file");
  EXPECT_TRUE(PictureFile((dir.path() / "whole.png").string()).format() ==
              PictureFile::Format::png);
  // The name ends in .png all the same, so the extension alone must not settle the format.
  EXPECT_FALSE(PictureFile((dir.path() / "pipe.png").string()).format() ==
               PictureFile::Format::png);
}

}  // namespace
