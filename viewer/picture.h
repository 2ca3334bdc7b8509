// Loading a picture file for the viewer: fitted to a box, or at a DCT
// scale of its natural size, and the plain pixels of a toolkit picture.
#pragma once

#include <string>
#include <vector>

#include "viewer/jpeg.h"

class Fl_Image;

struct PictureSize {
  int w;
  int h;
};

// The size a `iw` by `ih` picture is shown at in a `bw` by `bh` box: unchanged
// when it fits, else scaled down keeping its shape (integer arithmetic,
// remainder dropped).
PictureSize fit_size(int iw, int ih, int bw, int bh);

struct FittedPicture {
  Fl_Image* image = nullptr;  // null when the file cannot be read as a picture
  int natural_w = 0, natural_h = 0;
};

// The picture at `path`, fitted to a `bw` by `bh` box. A picture that fits is
// the cached shared image; a larger one is a fresh reduced copy, and nothing
// of it stays cached. A JPEG is decoded at the smallest DCT scale that
// covers the fitted size, not at its natural size.
FittedPicture load_fitted_picture(const std::string& path, int bw, int bh);

// The plain pixels of a toolkit picture at `eighths`/8 of its size (a
// copy, or an area-averaged reduction); false for a pixmap or bitmap.
bool pixels_of(const Fl_Image* image, int eighths, Pixels* out);

// The picture at `eighths`/8 of its natural size (k = 1, 2, 4 or 8), read
// anew from the file; false when it cannot be read.
bool load_picture_at(const std::string& path, int eighths, Pixels* out);

