// JPEG pictures read with libjpeg at a reduced scale, its DCT decoding a
// picture at k/8 of its size for little more than the cost of the result;
// within a memory budget and a number of scans, and damage never shown.
#pragma once

#include <string>

#include "decode/picture_problem.h"
#include "decode/pixels.h"
#include "platform/files.h"
#include "platform/tunables.h"

// Whether `head`, a file's first `n` bytes, begins as a JPEG does.
bool jpeg_head(const unsigned char* head, size_t n);

// The size libjpeg gives a `size` pixel side decoded at `eighths`/8.
int scaled_side(int size, int eighths);

// The smallest k in 1..8 whose k/8 decode of an `iw` by `ih` picture is at
// least `w` by `h`.
int eighths_for(int iw, int ih, int w, int h);

struct JpegReader;

// One JPEG file, opened without waiting on what is no regular file: its
// header is read on opening, its pixels by one decode. Whatever is wrong
// with it (damage, a cut, any of libjpeg's warnings of corrupt data, more
// than tunables::jpeg_scan_limit scans, more memory than `budget` bytes) fails the
// decode and is said by problem(), never fatal. CMYK and YCCK pictures
// (Adobe's inverted CMYK too) come out as RGB, as every picture does.
class JpegFile {
 public:
  explicit JpegFile(const std::string& path, long long budget = 1LL << 30);
  // The file `opened` (see platform::open_regular), whose descriptor it
  // takes, read from its start.
  JpegFile(const platform::OpenedFile& opened, long long budget);
  ~JpegFile();
  JpegFile(const JpegFile&) = delete;
  JpegFile& operator=(const JpegFile&) = delete;

  // Whether the header was read; the natural size.
  bool ok() const;
  int width() const;
  int height() const;

  // What libjpeg itself holds to decode the picture, whatever the scale: a
  // progressive picture's coefficients, all of them at once.
  long long decoder_bytes() const;

  // Why the file could not be opened, or its header or the last decode's
  // data read; empty when nothing went wrong.
  DataProblem problem() const;

  // The picture at `eighths`/8 of its size, as RGB; false when the data
  // are damaged or cut short.
  bool decode(int eighths, Pixels* out);

  // Of the picture at `eighths`/8 of its size, the rows from `y`, `h` high,
  // and the columns from `*x`, `*w` wide, as RGB; libjpeg widens the
  // columns to whole blocks, and `*x` and `*w` say which it gave. Only
  // those rows are decoded in full (the ones above are skipped, the ones
  // below not read); false when the data are damaged or cut short there.
  // A pixel within 16 of the region's edge may differ from a full decode's.
  bool decode_region(int eighths, int* x, int y, int* w, int h, Pixels* out);

  // The same handed row by row to `sink` (scaled_side of the natural
  // size wide and high, 3 bytes a pixel) and not kept.
  bool decode_rows(int eighths, RowSink& sink);

 private:
  JpegReader* reader_;
};
