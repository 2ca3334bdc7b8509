// Loading a picture file for the viewer, safely (see PictureFile): a JPEG
// or PNG fitted to a box, through the toolkit's shared-image cache when it fits.
#include "viewer/picture.h"

#include <FL/Fl_Image.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Shared_Image.H>

#include <algorithm>
#include <memory>
#include <utility>

#include "decode/area_average.h"
#include "decode/jpeg.h"
#include "decode/picture_file.h"

namespace {

// The toolkit's picture over pixels of its own.
Fl_Image* rgb_image(unsigned char* owned, int w, int h, int d) {
  Fl_RGB_Image* rgb = new Fl_RGB_Image(owned, w, h, d);
  rgb->alloc_array = 1;
  return rgb;
}

Fl_Image* rgb_image(const std::vector<unsigned char>& pixels, int w, int h, int d) {
  unsigned char* owned = new unsigned char[pixels.size()];
  std::copy(pixels.begin(), pixels.end(), owned);
  return rgb_image(owned, w, h, d);
}

// Why the picture cannot be shown: unreadable, or a TIFF (read only as
// the copy without losses of a display JPEG).
DataProblem not_shown(const PictureFile& file) {
  return file.format() == PictureFile::Format::tiff ? picture_not_shown() : file.problem();
}

// The one reader the shared-image cache has (the toolkit's own, for every
// format, are never registered): small JPEG and PNG pictures, whole. It
// measures what it reads itself: the file may have changed since the
// caller looked.
Fl_Image* read_for_cache(const char* name, uchar*, int) {
  PictureFile file(name);
  if (not_shown(file)) return nullptr;
  Pixels pixels;
  if (file.decode_scaled(8, &pixels)) return nullptr;
  return rgb_image(pixels.data, pixels.w, pixels.h, 3);
}

void use_own_readers() {
  static const bool added = (Fl_Shared_Image::add_handler(read_for_cache), true);
  (void)added;
}

// The picture as first read, at natural size, through the shared-image
// cache; a picture that fits stays cached. The cache's reader cannot say
// why it failed: the file is read again for that, as it is now.
FittedPicture load_through_cache(const std::string& path) {
  Fl_Shared_Image* picture = Fl_Shared_Image::get(path.c_str(), 0, 0);
  FittedPicture fitted;
  if (picture == nullptr || picture->w() <= 0 || picture->h() <= 0 || picture->fail() < 0) {
    if (picture != nullptr) picture->release();
    PictureFile again(path);
    Pixels pixels;
    DataProblem why = not_shown(again);
    if (!why) why = again.decode_scaled(8, &pixels);
    fitted.problem = {why ? why.what : "is damaged: it cannot be decoded",
                      "make the picture again, or copy it again from where it came"};
    return fitted;
  }
  return {picture, picture->w(), picture->h(), {}, {}};
}

bool fits(int iw, int ih, int bw, int bh) {
  const PictureSize fit = fit_size(iw, ih, bw, bh);
  return fit.w == iw && fit.h == ih;
}

// The size a picture too large for the box is reduced to. A hairline
// picture's short side can round down to nothing; it keeps a pixel.
PictureSize shown_size(int iw, int ih, int bw, int bh) {
  const PictureSize fit = fit_size(iw, ih, bw, bh);
  return {std::max(fit.w, 1), std::max(fit.h, 1)};
}

}  // namespace

PictureSize fit_size(int iw, int ih, int bw, int bh) {
  if (iw <= bw && ih <= bh) return {iw, ih};
  // In 64 bits: a declared size of tens of thousands times the box's
  // passes what an int holds.
  if (iw > ih) return {bw, static_cast<int>(static_cast<long long>(bh) * ih / iw)};
  return {static_cast<int>(static_cast<long long>(bw) * iw / ih), bh};
}

FittedPicture load_fitted_picture(const std::string& path, int bw, int bh,
                                  const std::function<void()>& tick) {
  use_own_readers();
  // A cached picture (one that fitted) is shown as it was read.
  if (Fl_Shared_Image* cached = Fl_Shared_Image::find(path.c_str())) {
    cached->release();
    return load_through_cache(path);
  }
  FittedPicture fitted;
  auto file = std::make_unique<PictureFile>(path);
  if ((fitted.problem = not_shown(*file))) return fitted;
  const int iw = file->width(), ih = file->height();
  if (fits(iw, ih, bw, bh)) {
    if ((fitted.problem = file->over_budget(3LL * iw * ih))) return fitted;
    file.reset();  // the cache reads it anew, and measures it again
    return load_through_cache(path);
  }
  // A larger one is decoded row by row into its fitted size, and reduced
  // as it comes.
  const PictureSize fit = shown_size(iw, ih, bw, bh);
  std::unique_ptr<unsigned char[]> pixels(new unsigned char[3 * size_t(fit.w) * size_t(fit.h)]);
  if ((fitted.problem = file->decode_fitted(fit.w, fit.h, pixels.get(), tick))) return fitted;
  return {rgb_image(pixels.release(), fit.w, fit.h, 3), iw, ih, {}, {}};
}

bool pixels_of(const Fl_Image* image, int eighths, Pixels* out) {
  const int w = image->w(), h = image->h(), d = image->d();
  if (image->count() != 1 || d < 1 || d > 4) return false;
  const auto* src = reinterpret_cast<const unsigned char*>(image->data()[0]);
  const int ld = image->ld() ? image->ld() : w * d;
  out->w = scaled_side(w, eighths);
  out->h = scaled_side(h, eighths);
  out->d = d;
  if (eighths < 8) {
    out->data = area_average(src, w, h, d, ld, out->w, out->h);
    return true;
  }
  out->data.resize(static_cast<size_t>(w) * h * d);
  for (int r = 0; r < h; ++r)
    std::copy(src + static_cast<size_t>(r) * ld, src + static_cast<size_t>(r) * ld + w * d,
              out->data.begin() + static_cast<size_t>(r) * w * d);
  return true;
}
