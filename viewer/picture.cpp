// Loading a picture file for the viewer: fitted to a box, or at a DCT
// scale of its natural size, and the plain pixels of a toolkit picture.
#include "viewer/picture.h"

#include <FL/Fl_Image.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Shared_Image.H>

#include <algorithm>
#include <memory>

#include "viewer/area_average.h"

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

// Decoded rows reduced as they come.
class Reducing : public RowSink {
 public:
  Reducing(int sw, int sh, int dw, int dh, unsigned char* dst) : reducer_(sw, sh, 3, dw, dh, dst) {}
  void row(const unsigned char* pixels) override { reducer_.add_row(pixels); }

 private:
  AreaReducer reducer_;
};

}  // namespace

PictureSize fit_size(int iw, int ih, int bw, int bh) {
  if (iw <= bw && ih <= bh) return {iw, ih};
  if (iw > ih) return {bw, bh * ih / iw};
  return {bw * iw / ih, bh};
}

namespace {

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

// The picture as today's toolkit reads it, at natural size, through the
// shared-image cache; a picture that fits stays cached.
FittedPicture load_through_cache(const std::string& path, int bw, int bh) {
  Fl_Shared_Image* picture = Fl_Shared_Image::get(path.c_str(), 0, 0);
  if (picture == nullptr) return {};
  // A corrupt file can still give an image, but an empty or failed one.
  if (picture->w() <= 0 || picture->h() <= 0 || picture->fail() < 0) {
    picture->release();
    return {};
  }
  const FittedPicture natural{picture, picture->w(), picture->h()};
  if (fits(picture->w(), picture->h(), bw, bh)) return natural;
  const PictureSize fit = shown_size(picture->w(), picture->h(), bw, bh);

  Fl_Image* scaled;
  const int d = picture->d();
  if (picture->count() == 1 && d >= 1 && d <= 4) {
    scaled = rgb_image(area_average(reinterpret_cast<const unsigned char*>(picture->data()[0]),
                                    picture->w(), picture->h(), d, picture->ld(), fit.w, fit.h),
                       fit.w, fit.h, d);
  } else {
    scaled = picture->copy(fit.w, fit.h);  // pictures kept as pixmaps or bitmaps
  }
  picture->release();
  return {scaled, natural.natural_w, natural.natural_h};
}

}  // namespace

FittedPicture load_fitted_picture(const std::string& path, int bw, int bh) {
  fl_register_images();
  // A cached picture (one that fitted) is shown as it was read.
  if (Fl_Shared_Image* cached = Fl_Shared_Image::find(path.c_str())) {
    cached->release();
    return load_through_cache(path, bw, bh);
  }
  if (!is_jpeg_file(path)) return load_through_cache(path, bw, bh);

  // A JPEG larger than the box is decoded at the smallest DCT scale that
  // still covers the fitted size, then reduced to that size exactly.
  JpegFile jpeg(path);
  if (!jpeg.ok()) return {};
  const int iw = jpeg.width(), ih = jpeg.height();
  if (fits(iw, ih, bw, bh)) return load_through_cache(path, bw, bh);
  const PictureSize fit = shown_size(iw, ih, bw, bh);
  const int eighths = eighths_for(iw, ih, fit.w, fit.h);
  std::unique_ptr<unsigned char[]> pixels(
      new unsigned char[static_cast<size_t>(fit.w) * fit.h * 3]);
  Reducing reducing(scaled_side(iw, eighths), scaled_side(ih, eighths), fit.w, fit.h, pixels.get());
  if (!jpeg.decode_rows(eighths, reducing)) return {};
  return {rgb_image(pixels.release(), fit.w, fit.h, 3), iw, ih};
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

bool load_picture_at(const std::string& path, int eighths, Pixels* out) {
  if (is_jpeg_file(path)) return JpegFile(path).decode(eighths, out);
  fl_register_images();
  Fl_Shared_Image* picture = Fl_Shared_Image::get(path.c_str(), 0, 0);
  if (picture == nullptr) return false;
  const bool read = picture->w() > 0 && picture->h() > 0 && picture->fail() >= 0 &&
                    pixels_of(picture, eighths, out);
  picture->release();
  return read;
}

