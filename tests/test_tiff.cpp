// TIFF pictures read a region at a time as RGB: the kinds R and most
// programs write give ImageMagick's own pixels (transparency on the
// viewer's grey), and other kinds, damage, a cut or a named pipe fail fast
// with a reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "decode/picture_file.h"
#include "decode/tiff.h"
#include "harness/support.h"

namespace {

class Tiff : public ::testing::Test {
 protected:
  std::string make(const std::string& name, const std::string& options) {
    const std::string path = (dir.path() / name).string();
    gui::sh("/usr/bin/convert -size 90x60 xc: +noise Random " + options + " " + gui::quote(path));
    return path;
  }
  gui::TempDir dir;
};

TEST_F(Tiff, ARegionGivesImageMagicksPixels) {
  const struct {
    const char* name;
    const char* options;
  } kinds[] = {
      {"plain, one strip, as R writes it", "-depth 8 -compress none"},
      {"strips of 7 rows", "-depth 8 -compress none -define tiff:rows-per-strip=7"},
      {"LZW", "-depth 8 -compress lzw"},
      {"transparent", "-depth 8 -alpha set -channel A -fx 0.5 +channel -compress zip"},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const std::string path = make("t.tif", k.options);
    ASSERT_TRUE(PictureFile(path).format() == PictureFile::Format::tiff);
    TiffFile tiff(path);
    ASSERT_TRUE(tiff.ok()) << tiff.problem().what;
    EXPECT_EQ(tiff.width(), 90);
    EXPECT_EQ(tiff.height(), 60);
    Pixels region;
    ASSERT_TRUE(tiff.decode_region(30, 20, 40, 25, &region)) << tiff.problem().what;
    const std::string theirs =
        gui::sh("/usr/bin/convert " + gui::quote(path) +
                " -background 'rgb(192,192,192)' -flatten -crop 40x25+30+20 -depth 8 rgb:-");
    ASSERT_EQ(region.data.size(), theirs.size());
    size_t far = 0;
    for (size_t i = 0; i < theirs.size(); ++i)
      far += std::abs(region.data[i] - static_cast<unsigned char>(theirs[i])) > 1;
    EXPECT_EQ(far, 0u);
  }
}

TEST_F(Tiff, OtherKindsDamageAndPipesFailWithAReason) {
  const std::string deep = make("deep.tif", "-depth 16 -compress none");
  EXPECT_FALSE(TiffFile(deep).ok());
  EXPECT_NE(TiffFile(deep).problem().what.find("kind of TIFF"), std::string::npos);
  // A codec R does not write, some of which take memory by the size the
  // file declares.
  const std::string coded = make("jpeg.tif", "-depth 8 -compress jpeg");
  EXPECT_FALSE(TiffFile(coded).ok());
  EXPECT_NE(TiffFile(coded).problem().what.find("kind of TIFF"), std::string::npos);
  // Cut in its data: the rows before the cut read, the region past it fails.
  const std::string whole = gui::read_text(make("cut.tif", "-depth 8 -compress none"));
  gui::write_text(dir.path() / "cut.tif", whole.substr(0, whole.size() / 2));
  TiffFile cut((dir.path() / "cut.tif").string());
  Pixels region;
  EXPECT_FALSE(cut.ok() && cut.decode_region(0, 50, 90, 10, &region));
  EXPECT_FALSE(TiffFile((dir.path() / "gone.tif").string()).ok());
  mkfifo((dir.path() / "pipe.tif").c_str(), 0600);
  EXPECT_FALSE(PictureFile((dir.path() / "pipe.tif").string()).format() ==
               PictureFile::Format::tiff);  // and no wait
  EXPECT_FALSE(TiffFile((dir.path() / "pipe.tif").string()).ok());
  // Within the budget only.
  TiffFile small(make("b.tif", "-depth 8 -compress none"), 1000);
  EXPECT_FALSE(small.decode_region(0, 0, 90, 60, &region));
}

}  // namespace
