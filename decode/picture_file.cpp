// One picture file as the program reads it, whatever its format: opened by
// its first bytes, its header and version read once, decoded in a budget.
#include "decode/picture_file.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "decode/area_average.h"
#include "decode/jpeg.h"
#include "decode/png.h"
#include "decode/tiff.h"
#include "platform/memory.h"
#include "platform/text.h"

namespace {

// Decoded rows reduced as they come; the caller told a few times a second
// (a heat map's display picture decodes in less than that, untold).
class Reducing : public RowSink {
 public:
  // The source size given here must be that of the rows as decoded, after any JPEG scaling, and
  // each row must be 3 bytes a pixel. `dst` is borrowed and needs 3 * dw * dh bytes.
  Reducing(int sw, int sh, int dw, int dh, unsigned char* dst, std::function<void()> tick)
      : reducer_(sw, sh, 3, dw, dh, dst), tick_(std::move(tick)) {}
  void row(const unsigned char* pixels) override {
    reducer_.add_row(pixels);
    // The order keeps the check cheap: the clock is read on every 16th row only, and not at all
    // without a `tick`.
    if (!tick_ || ++rows_ % 16 != 0 || Clock::now() - told_ < std::chrono::milliseconds(100))
      return;
    tick_();
    // Read again after the call, so that the time the caller spent in it doesn't count towards the
    // next 100 ms.
    told_ = Clock::now();
  }

 private:
  using Clock = std::chrono::steady_clock;
  AreaReducer reducer_;
  const std::function<void()> tick_;
  int rows_ = 0;
  Clock::time_point told_ = Clock::now();
};

// Rows of which only a region is kept.
class RegionRows : public RowSink {
 public:
  RegionRows(int x, int y, int w, int h, Pixels* out) : x_(x), y_(y), w_(w), h_(h), out_(out) {
    out->w = w, out->h = h, out->d = 3;
    // Filled with zeros, so rows that never arrive, as after a failed decode, stay black.
    out->data.assign(static_cast<size_t>(3) * w * h, 0);
  }
  void row(const unsigned char* pixels) override {
    // With y_ 10 and h_ 5, rows 10 to 14 land in rows 0 to 4 of the result; the others are only
    // counted.
    if (row_ >= y_ && row_ < y_ + h_)
      std::memcpy(&out_->data[static_cast<size_t>(row_ - y_) * w_ * 3], pixels + 3 * x_,
                  static_cast<size_t>(3) * w_);
    ++row_;
  }

 private:
  int x_, y_, w_, h_, row_ = 0;
  Pixels* out_;
};

}  // namespace

long long picture_budget() {
  const long long gigabyte = 1LL << 30;
  const platform::Memory m = platform::memory();
  // With 1.2 GB available the budget is 0.6 GB, with 6 GB it stops at 1 GB; a total of 0 gives the
  // full gigabyte.
  return m.total > 0 ? std::min(gigabyte, m.available / 2) : gigabyte;
}

PictureFile::PictureFile(const std::string& path, long long budget) : budget_(budget) {
  // Opened once: the version, the format and the decoder all of the one
  // file, whatever is written at its name meanwhile.
  const platform::OpenedFile f = platform::open_regular(path);
  if (f.fd < 0) {
    problem_ = picture_open_problem(f.error, f.type);
    return;
  }
  stamp_ = platform::stamp_of_open(f.fd);
  unsigned char head[8] = {};
  // pread leaves the descriptor's offset alone, so the decoder that takes it over still reads from
  // the first byte.
  const ssize_t got = pread(f.fd, head, sizeof head, 0);
  const size_t n = got > 0 ? static_cast<size_t>(got) : 0;
  // A header that fails leaves its reason in `problem_`, which makes each decode method return at
  // once.
  auto header = [this](const auto& file) {
    if (!file->ok()) return void(problem_ = failure_of(*file));
    w_ = file->width();
    h_ = file->height();
  };
  if (jpeg_head(head, n)) {
    format_ = Format::jpeg;
    jpeg_ = std::make_unique<JpegFile>(f, budget);
    header(jpeg_);
    // Not 0 only for a progressive JPEG: 4000 by 3000 with three unsubsampled components is 500 *
    // 375 * 3 blocks of 128 bytes, 72,000,000 in all.
    decoder_bytes_ = jpeg_->decoder_bytes();
  } else if (png_head(head, n)) {
    format_ = Format::png;
    png_ = std::make_unique<PngFile>(f);
    header(png_);
    decoder_bytes_ = png_->decoder_bytes();
  } else if (tiff_head(head, n)) {
    format_ = Format::tiff;
    tiff_ = std::make_unique<TiffFile>(f, path, budget);
    header(tiff_);
  } else {
    // No decoder has taken the descriptor on this path, so it is closed here; JpegFile closes the
    // one it is given.
    close(f.fd);
    problem_ = picture_not_shown();
  }
}

// Defined where the decoders' headers are included, as unique_ptr can delete only a complete type.
PictureFile::~PictureFile() = default;

// The decoder is asked first because damage may show only while decoding, long after the
// constructor set `problem_`.
DataProblem PictureFile::failure() const {
  if (jpeg_) return failure_of(*jpeg_);
  if (png_) return failure_of(*png_);
  if (tiff_) return failure_of(*tiff_);
  return problem_;
}

// `kept` is what the result takes, on top of what the decoder itself holds; a need equal to the
// budget still passes.
DataProblem PictureFile::over_budget(long long kept) const {
  const long long need = decoder_bytes_ + kept;
  if (need <= budget_) return {};
  return {"is " + platform::with_thousands(w_) + " by " + platform::with_thousands(h_) +
              " pixels: showing it needs about " + platform::memory_text(need) + " of memory",
          "open it in a program made for very large pictures, or make a smaller one"};
}

// Its rows at `eighths`/8: a JPEG's at that scale, another's at natural
// size whatever it is asked.
DataProblem PictureFile::decode_rows(int eighths, RowSink& sink) {
  if (problem_) return problem_;
  bool done = false;
  if (jpeg_) {
    done = jpeg_->decode_rows(eighths, sink);
  } else if (png_) {
    done = png_->decode_rows(sink);
  } else if (tiff_) {
    done = tiff_->decode_rows(sink);
  }
  // The sink may have had some or even all rows by the time a failure is returned, so what it
  // holds counts only when the problem is empty.
  return done ? DataProblem{} : failure();
}

DataProblem PictureFile::decode_fitted(int w, int h, unsigned char* dst,
                                       const std::function<void()>& tick) {
  if (problem_) return problem_;
  if (const DataProblem over = over_budget(3LL * w * h)) return over;
  // A 4000 by 3000 JPEG wanted at 900 by 675 is decoded at 2/8, 1000 by 750, and averaged down
  // from there. The size wanted must not exceed the natural one, since AreaReducer only reduces.
  const int eighths = jpeg_ ? eighths_for(w_, h_, w, h) : 8;
  Reducing reducing(scaled_side(w_, eighths), scaled_side(h_, eighths), w, h, dst, tick);
  return decode_rows(eighths, reducing);
}

DataProblem PictureFile::decode_scaled(int eighths, Pixels* out) {
  if (problem_) return problem_;
  *out = {scaled_side(w_, eighths), scaled_side(h_, eighths), 3, {}};
  // The dimensions are already set, so a refusal leaves `out` with a size but no pixels.
  if (const DataProblem over = over_budget(3LL * out->w * out->h)) return over;
  out->data.resize(static_cast<size_t>(out->w) * out->h * 3);
  if (eighths == 8 || jpeg_) {
    KeptRows kept(out);
    return decode_rows(eighths, kept);
  }
  // Only a JPEG decodes at a scale; other formats come at natural size and are averaged down
  // without being kept whole.
  Reducing reducing(w_, h_, out->w, out->h, out->data.data(), nullptr);
  return decode_rows(8, reducing);
}

DataProblem PictureFile::decode_part(int eighths, int* x, int y, int* w, int h, Pixels* out) {
  if (problem_) return problem_;
  // Other formats give the whole scaled picture, with `*x` and `*w` left as they were.
  if (!jpeg_) return decode_scaled(eighths, out);
  // A progressive JPEG's coefficients count in full, however small the region.
  const long long need = decoder_bytes_ + 3LL * *w * h;
  if (need > budget_)
    return {"needs about " + platform::memory_text(need) + " of memory at this size", ""};
  if (jpeg_->decode_region(eighths, x, y, w, h, out)) return {};
  return failure();
}

DataProblem PictureFile::decode_region(int* x, int y, int* w, int h, Pixels* out) {
  if (problem_) return problem_;
  // Checked before any decode, because RegionRows copies from `*x` on without a check of its own.
  if (*x < 0 || y < 0 || *w <= 0 || h <= 0 || *x + *w > w_ || y + h > h_)
    return {"holds no such region", ""};
  if (tiff_) return tiff_->decode_region(*x, y, *w, h, out) ? DataProblem{} : failure();
  // At 8/8 the region is in natural pixels, but `*x` and `*w` may come back widened to whole
  // blocks.
  if (jpeg_) return decode_part(8, x, y, w, h, out);
  if (const DataProblem over = over_budget(3LL * *w * h)) return over;
  // What remains is PNG: its rows are all decoded, but only the region is stored, so only that is
  // counted above.
  RegionRows rows(*x, y, *w, h, out);
  return decode_rows(8, rows);
}
