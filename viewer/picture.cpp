// Loading a picture file for the viewer, safely: a JPEG or PNG that is a
// regular file, its declared size checked against a memory budget before
// a byte of it is decoded; fitted to a box, or at a DCT scale.
#include "viewer/picture.h"

#include <FL/Fl_Image.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "decode/area_average.h"
#include "decode/jpeg.h"
#include "decode/png.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/text.h"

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

// Decoded rows reduced as they come; the caller told a few times a second
// (a heat map's display picture decodes in less than that, untold).
class Reducing : public RowSink {
 public:
  Reducing(int sw, int sh, int dw, int dh, unsigned char* dst, std::function<void()> tick)
      : reducer_(sw, sh, 3, dw, dh, dst), tick_(std::move(tick)) {}
  void row(const unsigned char* pixels) override {
    reducer_.add_row(pixels);
    if (!tick_ || ++rows_ % 16 != 0 || Clock::now() - told_ < std::chrono::milliseconds(100))
      return;
    tick_();
    told_ = Clock::now();
  }

 private:
  using Clock = std::chrono::steady_clock;
  AreaReducer reducer_;
  const std::function<void()> tick_;
  int rows_ = 0;
  Clock::time_point told_ = Clock::now();
};

// One picture file opened, its header read: its reader, which decodes the
// very file that was measured (a new picture written at its name meanwhile
// cannot overrun room sized for the old one), its size and what its
// decoder needs; or why it cannot be read.
struct OpenPicture {
  std::unique_ptr<JpegFile> jpeg;
  std::unique_ptr<PngFile> png;
  int w = 0, h = 0;
  long long decoder_bytes = 0;
  DataProblem problem;

  // Its rows at `eighths`/8 (a PNG only whole) to `sink`, or why not.
  DataProblem decode_rows(int eighths, RowSink& sink) {
    if (jpeg) return jpeg->decode_rows(eighths, sink) ? DataProblem{} : failure_of(*jpeg);
    return png->decode_rows(sink) ? DataProblem{} : failure_of(*png);
  }
};

template <typename File>
void read_header(std::unique_ptr<File>& file, OpenPicture* p) {
  if (!file->ok()) return void(p->problem = failure_of(*file));
  p->w = file->width();
  p->h = file->height();
  p->decoder_bytes = file->decoder_bytes();
}

OpenPicture open_picture(const std::string& path) {
  OpenPicture p;
  const platform::OpenedFile f = platform::open_regular(path);
  if (f.fd < 0) {
    p.problem = picture_open_problem(f.error, f.type);
    return p;
  }
  close(f.fd);
  if (is_jpeg_file(path)) {
    p.jpeg = std::make_unique<JpegFile>(path, picture_budget());
    read_header(p.jpeg, &p);
  } else if (is_png_file(path)) {
    p.png = std::make_unique<PngFile>(path);
    read_header(p.png, &p);
  } else {
    p.problem = {"is not a JPEG or PNG picture", "save it as JPEG or PNG to show it here"};
  }
  return p;
}

// What showing a picture costs: its decoder, and the pixels kept.
DataProblem over_budget(const OpenPicture& p, long long kept) {
  const long long need = p.decoder_bytes + kept;
  if (need <= picture_budget()) return {};
  return {"is " + platform::with_thousands(p.w) + " by " + platform::with_thousands(p.h) +
              " pixels: showing it needs about " + platform::memory_text(need) + " of memory",
          "open it in a program made for very large pictures, or make a smaller one"};
}

// The whole picture at its natural size, within the budget; or why not.
DataProblem decode_whole(OpenPicture& p, Pixels* out) {
  if (p.problem) return p.problem;
  if (const DataProblem over = over_budget(p, 3LL * p.w * p.h)) return over;
  *out = {p.w, p.h, 3, std::vector<unsigned char>(3 * size_t(p.w) * size_t(p.h))};
  KeptRows kept(out);
  return p.decode_rows(8, kept);
}

// The one reader the shared-image cache has (the toolkit's own, for every
// format, are never registered): small JPEG and PNG pictures, whole. It
// measures what it reads itself: the file may have changed since the
// caller looked.
Fl_Image* read_for_cache(const char* name, uchar*, int) {
  OpenPicture p = open_picture(name);
  if (!p.jpeg && !p.png) return nullptr;  // not a picture of ours
  Pixels pixels;
  if (decode_whole(p, &pixels)) return nullptr;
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
    OpenPicture again = open_picture(path);
    Pixels pixels;
    const DataProblem why = decode_whole(again, &pixels);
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

long long picture_budget() {
  const long long gigabyte = 1LL << 30;
  const platform::Memory m = platform::memory();
  return m.total > 0 ? std::min(gigabyte, m.available / 2) : gigabyte;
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
  OpenPicture p = open_picture(path);
  if (p.problem) return fitted.problem = p.problem, fitted;
  if (fits(p.w, p.h, bw, bh)) {
    if ((fitted.problem = over_budget(p, 3LL * p.w * p.h))) return fitted;
    p = OpenPicture();  // the cache reads it anew, and measures it again
    return load_through_cache(path);
  }
  // A larger one is decoded row by row into its fitted size (a JPEG at the
  // smallest DCT scale that still covers it), and reduced as it comes.
  const PictureSize fit = shown_size(p.w, p.h, bw, bh);
  const long long kept = 3LL * fit.w * fit.h;
  if ((fitted.problem = over_budget(p, kept))) return fitted;
  const int eighths = p.jpeg ? eighths_for(p.w, p.h, fit.w, fit.h) : 8;
  std::unique_ptr<unsigned char[]> pixels(new unsigned char[static_cast<size_t>(kept)]);
  Reducing reducing(scaled_side(p.w, eighths), scaled_side(p.h, eighths), fit.w, fit.h,
                    pixels.get(), tick);
  if ((fitted.problem = p.decode_rows(eighths, reducing))) return fitted;
  return {rgb_image(pixels.release(), fit.w, fit.h, 3), p.w, p.h, {}, {}};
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

DataProblem load_picture_at(const std::string& path, int eighths, Pixels* out) {
  OpenPicture p = open_picture(path);
  if (p.problem) return p.problem;
  if (eighths == 8) return decode_whole(p, out);
  *out = {scaled_side(p.w, eighths), scaled_side(p.h, eighths), 3, {}};
  if (DataProblem over = over_budget(p, 3LL * out->w * out->h)) return over;
  out->data.resize(static_cast<size_t>(out->w) * out->h * 3);
  if (p.jpeg) {
    KeptRows kept(out);
    return p.decode_rows(eighths, kept);
  }
  Reducing reducing(p.w, p.h, out->w, out->h, out->data.data(), nullptr);
  return p.decode_rows(8, reducing);
}
