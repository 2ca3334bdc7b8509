// Whether a picture R wrote is whole, for each format it saves in, and the
// room the pictures of a run take.
#include <gtest/gtest.h>

#include "harness/support.h"
#include "render/picture_check.h"

namespace {

TEST(IncompletePicture, TellsAWholePictureFromOneCutShort) {
  gui::TempDir dir;
  for (const char* ext : {".jpg", ".png", ".tif"}) {
    SCOPED_TRACE(ext);
    const std::string whole = (dir.path() / (std::string("whole") + ext)).string();
    // Noise, as a heat map's cells are not: every byte of the file counts.
    gui::sh("/usr/bin/convert -size 600x400 xc: +noise Random -compress none '" + whole + "'");
    EXPECT_EQ(incomplete_picture(whole), "");
    const std::string bytes = gui::read_text(whole);
    for (const size_t kept : {bytes.size() / 2, bytes.size() - 12, size_t{0}}) {
      const std::string cut = (dir.path() / (std::string("cut") + ext)).string();
      gui::write_text(cut, bytes.substr(0, kept));
      EXPECT_NE(incomplete_picture(cut), "") << kept << " of " << bytes.size() << " bytes";
    }
  }
  EXPECT_NE(incomplete_picture((dir.path() / "gone.tif").string()), "");
}

TEST(PicturesBytes, CountsAnUncompressedTiffAndTheDisplayJpeg) {
  EXPECT_GT(pictures_bytes("/d/x.txt.tif"), 67'000'000);
  EXPECT_LT(pictures_bytes("/d/x.txt.jpg"), pictures_bytes("/d/x.txt.png"));
  gui::TempDir dir;
  EXPECT_GT(free_bytes_beside((dir.path() / "x.txt").string()), 0);
  EXPECT_EQ(free_bytes_beside("/no/such/folder/x.txt"), -1);
}

}  // namespace
