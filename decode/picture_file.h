// One picture file as the program reads it, whatever its format: opened by
// its first bytes, its header and version read once, decoded in a budget.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "decode/picture_problem.h"
#include "decode/pixels.h"
#include "platform/files.h"

class JpegFile;
class PngFile;
class TiffFile;

// The memory the decoding of one picture may take: a gigabyte, or half
// of what this machine has free when that is less.
long long picture_budget();

// A JPEG, PNG or TIFF file, known by its content whatever its name; what
// is no regular file is never opened in a way that waits. Its reader
// decodes the very file that was measured: a new picture written at its
// name meanwhile cannot overrun room sized for the old one. One decode
// each: a second needs a PictureFile of its own.
class PictureFile {
 public:
  enum class Format { none, jpeg, png, tiff };

  explicit PictureFile(const std::string& path, long long budget = picture_budget());
  ~PictureFile();
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  // Why it cannot be read; none once its header is.
  const DataProblem& problem() const { return problem_; }
  Format format() const { return format_; }
  int width() const { return w_; }
  int height() const { return h_; }
  // The version of the file that was opened.
  const platform::FileStamp& stamp() const { return stamp_; }

  // Why its decoder and `kept` bytes of pixels besides do not fit the
  // budget ("is 65,000 by 65,000 pixels: showing it needs about ...").
  DataProblem over_budget(long long kept) const;

  // The picture reduced to `w` by `h` into `dst` (3 bytes a pixel) as its
  // rows come: a JPEG's from the smallest DCT scale that covers that size.
  // `tick`, if given, is called now and then, so that the windows answer.
  DataProblem decode_fitted(int w, int h, unsigned char* dst,
                            const std::function<void()>& tick = nullptr);
  // The whole picture at `eighths`/8 of its natural size (k = 1, 2, 4 or
  // 8): a JPEG's by its DCT, another's area-averaged.
  DataProblem decode_scaled(int eighths, Pixels* out);
  // The part of the picture at `eighths`/8 around the region from `*x`,
  // `y`, `*w` wide and `h` high: a JPEG's region alone (widened to its
  // blocks: `*x` and `*w` say where it fell), another picture whole at
  // that scale (its rows come from the top).
  DataProblem decode_part(int eighths, int* x, int y, int* w, int h, Pixels* out);
  // The region at natural size alone, whatever the format (a JPEG's
  // widened, as above).
  DataProblem decode_region(int* x, int y, int* w, int h, Pixels* out);

 private:
  DataProblem decode_rows(int eighths, RowSink& sink);
  DataProblem failure() const;

  long long budget_;
  platform::FileStamp stamp_;
  Format format_ = Format::none;
  std::unique_ptr<JpegFile> jpeg_;
  std::unique_ptr<PngFile> png_;
  std::unique_ptr<TiffFile> tiff_;
  int w_ = 0, h_ = 0;
  long long decoder_bytes_ = 0;
  DataProblem problem_;
};
