// Whether a picture R wrote is whole, for each format it saves in, and the
// room the pictures of a run take.
#include <gtest/gtest.h>

#include "harness/support.h"
#include "r/picture_check.h"

namespace {

TEST(IncompletePicture, TellsAWholePictureFromOneCutShort) {
  gui::TempDir dir;
  const struct {
    const char* ext;
    SaveFormat format;
  } formats[] = {{".jpg", SaveFormat::jpeg}, {".png", SaveFormat::png}, {".tif", SaveFormat::tiff}};
  for (const auto& [ext, format] : formats) {
    SCOPED_TRACE(ext);
    const std::string whole = (dir.path() / (std::string("whole") + ext)).string();
    // Noise, as a heat map's cells are not: every byte of the file counts.
    gui::sh("/usr/bin/convert -size 600x400 xc: +noise Random -compress none '" + whole + "'");
    EXPECT_FALSE(incomplete_picture(whole, format));
    const std::string bytes = gui::read_text(whole);
    for (const size_t kept : {bytes.size() / 2, bytes.size() - 12, size_t{0}}) {
      const std::string cut = (dir.path() / (std::string("cut") + ext)).string();
      gui::write_text(cut, bytes.substr(0, kept));
      EXPECT_TRUE(incomplete_picture(cut, format)) << kept << " of " << bytes.size() << " bytes";
    }
  }
  EXPECT_TRUE(incomplete_picture((dir.path() / "gone.tif").string(), SaveFormat::tiff));
}

TEST(PicturesBytes, CountsAnUncompressedTiffAndTheDisplayJpeg) {
  EXPECT_GT(pictures_bytes(SaveFormat::tiff), 67'000'000);
  EXPECT_LT(pictures_bytes(SaveFormat::jpeg), pictures_bytes(SaveFormat::png));
}

}  // namespace
