// The viewer window: shows one picture file, scaled down smoothly to fit a
// 1000 by 1000 area when it is larger, or says which file could not be shown.
#include "viewer/viewer.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Shared_Image.H>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "viewer/jpeg.h"
#include "viewer/message.h"
#include "viewer/picture_view.h"

namespace {

const int box_w = 1000;
const int box_h = 1000;

// How one destination cell of an axis covers the source: `taps` pixels from
// `first` on, each with the part of it that falls inside the cell. Every
// cell gets the same number of taps (zero-weighted where it covers less),
// so that the loops over them run a fixed length.
struct Cells {
  int taps;
  std::vector<int> first;
  std::vector<float> weight;  // taps per cell, in source pixels covered
};

Cells cells(int s, int n) {
  const double scale = static_cast<double>(s) / n;
  Cells c;
  c.taps = std::min(static_cast<int>(std::ceil(scale)) + 1, s);
  c.first.resize(n);
  c.weight.assign(static_cast<size_t>(n) * c.taps, 0.0f);
  for (int i = 0; i < n; ++i) {
    const double a = i * scale, b = std::min((i + 1) * scale, static_cast<double>(s));
    const int first = std::min(static_cast<int>(a), s - c.taps);
    c.first[i] = first;
    for (int t = 0; t < c.taps; ++t) {
      const double lo = std::max(a, static_cast<double>(first + t));
      const double hi = std::min(b, static_cast<double>(first + t + 1));
      if (hi > lo) c.weight[static_cast<size_t>(i) * c.taps + t] = static_cast<float>(hi - lo);
    }
  }
  return c;
}

// Area averaging: each destination cell is the mean of the source area it
// covers, pixels at its edges counted in part. The source rows of one output
// row are summed first, in fixed point, in a plain loop that vectorises; that
// sum is then reduced along the row.
template <int D>
void reduce(const unsigned char* src, int sw, int sh, int ld, int dw, int dh, unsigned char* dst) {
  const float one = 256.0f;  // fixed-point weight of a whole source row
  const Cells xs = cells(sw, dw), ys = cells(sh, dh);
  const size_t width = static_cast<size_t>(sw) * D;
  std::vector<uint32_t> sum(width);
  const float norm =
      static_cast<float>(static_cast<double>(dw) * dh / (static_cast<double>(sw) * sh * one));

  for (int r = 0; r < dh; ++r) {
    std::fill(sum.begin(), sum.end(), 0u);
    for (int t = 0; t < ys.taps; ++t) {
      const uint32_t w =
          static_cast<uint32_t>(ys.weight[static_cast<size_t>(r) * ys.taps + t] * one + 0.5f);
      if (w == 0) continue;
      const unsigned char* in = src + static_cast<size_t>(ys.first[r] + t) * ld;
      for (size_t k = 0; k < width; ++k) sum[k] += w * in[k];
    }

    unsigned char* out = dst + static_cast<size_t>(r) * dw * D;
    for (int i = 0; i < dw; ++i) {
      const uint32_t* in = &sum[static_cast<size_t>(xs.first[i]) * D];
      const float* w = &xs.weight[static_cast<size_t>(i) * xs.taps];
      float v[D] = {};
      for (int t = 0; t < xs.taps; ++t)
        for (int k = 0; k < D; ++k) v[k] += w[t] * static_cast<float>(in[t * D + k]);
      for (int k = 0; k < D; ++k)
        out[i * D + k] = static_cast<unsigned char>(std::min(255.0f, v[k] * norm + 0.5f));
    }
  }
}

// The toolkit's picture over pixels of its own.
Fl_Image* rgb_image(std::vector<unsigned char> pixels, int w, int h, int d) {
  unsigned char* owned = new unsigned char[pixels.size()];
  std::copy(pixels.begin(), pixels.end(), owned);
  Fl_RGB_Image* rgb = new Fl_RGB_Image(owned, w, h, d);
  rgb->alloc_array = 1;
  return rgb;
}

}  // namespace

PictureSize fit_size(int iw, int ih, int bw, int bh) {
  if (iw <= bw && ih <= bh) return {iw, ih};
  if (iw > ih) return {bw, bh * ih / iw};
  return {bw * iw / ih, bh};
}

std::vector<unsigned char> area_average(const unsigned char* src, int sw, int sh, int d, int ld,
                                        int dw, int dh) {
  if (ld == 0) ld = sw * d;
  if (dw < 1 || dh < 1 || dw > sw || dh > sh) return {};  // reduces only
  std::vector<unsigned char> result(static_cast<size_t>(dw) * dh * d);
  switch (d) {
    case 1:
      reduce<1>(src, sw, sh, ld, dw, dh, result.data());
      break;
    case 2:
      reduce<2>(src, sw, sh, ld, dw, dh, result.data());
      break;
    case 3:
      reduce<3>(src, sw, sh, ld, dw, dh, result.data());
      break;
    case 4:
      reduce<4>(src, sw, sh, ld, dw, dh, result.data());
      break;
  }
  return result;
}

namespace {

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
  PictureSize fit = fit_size(picture->w(), picture->h(), bw, bh);
  if (fit.w == picture->w() && fit.h == picture->h()) return natural;
  // A hairline picture's short side can round down to nothing; keep a pixel.
  fit = {std::max(fit.w, 1), std::max(fit.h, 1)};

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
  PictureSize fit = fit_size(iw, ih, bw, bh);
  if (fit.w == iw && fit.h == ih) return load_through_cache(path, bw, bh);
  fit = {std::max(fit.w, 1), std::max(fit.h, 1)};
  Pixels reduced;
  if (!jpeg.decode(eighths_for(iw, ih, fit.w, fit.h), &reduced)) return {};
  Fl_Image* image = reduced.w == fit.w && reduced.h == fit.h
                        ? rgb_image(std::move(reduced.data), fit.w, fit.h, reduced.d)
                        : rgb_image(area_average(reduced.data.data(), reduced.w, reduced.h,
                                                 reduced.d, 0, fit.w, fit.h),
                                    fit.w, fit.h, reduced.d);
  return {image, iw, ih};
}

bool load_picture_at(const std::string& path, int eighths, Pixels* out) {
  if (is_jpeg_file(path)) return JpegFile(path).decode(eighths, out);
  fl_register_images();
  Fl_Shared_Image* picture = Fl_Shared_Image::get(path.c_str(), 0, 0);
  if (picture == nullptr) return false;
  const int w = picture->w(), h = picture->h(), d = picture->d();
  const bool plain =
      w > 0 && h > 0 && picture->fail() >= 0 && picture->count() == 1 && d >= 1 && d <= 4;
  if (plain) {
    const auto* src = reinterpret_cast<const unsigned char*>(picture->data()[0]);
    const int ld = picture->ld() ? picture->ld() : w * d;
    out->w = scaled_side(w, eighths);
    out->h = scaled_side(h, eighths);
    out->d = d;
    if (eighths == 8) {
      out->data.resize(static_cast<size_t>(w) * h * d);
      for (int r = 0; r < h; ++r)
        std::copy(src + static_cast<size_t>(r) * ld, src + static_cast<size_t>(r) * ld + w * d,
                  out->data.begin() + static_cast<size_t>(r) * w * d);
    } else {
      out->data = area_average(src, w, h, d, ld, out->w, out->h);
    }
  }
  picture->release();
  return plain;
}

void show_image_window(const std::string& path) {
  const FittedPicture picture = load_fitted_picture(path, box_w, box_h);
  if (picture.image == nullptr) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    std::fprintf(stderr, "cannot show picture %s: %s\n", path.c_str(),
                 exists ? "not a readable picture" : "no such file");
    show_failure_window(
        {"Could not show the picture",
         path,
         exists ? "It is not a picture that can be read." : "The file does not exist.",
         {},
         exists ? "The file is damaged, or it is not a JPEG or PNG picture."
                : "It may have been moved or deleted since the program started."});
    return;
  }
  // The box reaches 10 pixels past the window's right and bottom edges.
  Fl_Double_Window* window = new Fl_Double_Window(1000, 1000);
  PictureView* view = new PictureView(10, 10, box_w, box_h, path, picture.image, picture.natural_w,
                                      picture.natural_h);
  view->redraw();
  window->end();
  window->show();
  view->take_focus();  // the keys zoom and pan from the start
}
