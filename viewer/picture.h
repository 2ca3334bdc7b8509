// Loading a picture file for the viewer, safely (see PictureFile): a JPEG
// or PNG fitted to a box, through the toolkit's shared-image cache when it
// fits; and the plain pixels of a toolkit picture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "decode/pixels.h"
#include "platform/problem.h"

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
  Fl_Image* image = nullptr;  // null when the file cannot be shown
  int natural_w = 0, natural_h = 0;
  DataProblem problem;  // why not, worded to follow "the picture"
  // The same picture saved without losses (a TIFF or PNG R wrote beside
  // a display JPEG), which the viewer shows from natural size on; empty
  // for none.
  std::string lossless;
};

// The picture at `path`, fitted to a `bw` by `bh` box. Only JPEG and PNG
// are read; what is not a regular file is never opened in a way that
// waits. A picture that fits is the cached shared image; a larger one is a
// fresh reduced copy, and nothing of it stays cached. A JPEG is decoded at
// the smallest DCT scale that covers the fitted size, not at its natural
// size. `tick`, if given, is called now and then while a large picture is
// decoded, so that the windows go on answering.
FittedPicture load_fitted_picture(const std::string& path, int bw, int bh,
                                  const std::function<void()>& tick = nullptr);

// The plain pixels of a toolkit picture at `eighths`/8 of its size (a
// copy, or an area-averaged reduction); false for a pixmap or bitmap.
bool pixels_of(const Fl_Image* image, int eighths, Pixels* out);
