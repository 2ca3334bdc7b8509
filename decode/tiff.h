// TIFF pictures read with libtiff, a region at a time, as 8-bit RGB: the
// lossless copy R saves of a heat map, which the viewer shows from natural
// size on; opened without waiting on what is no regular file, and read
// only within a memory budget.
#pragma once

#include <string>

#include "decode/picture_problem.h"
#include "decode/pixels.h"
#include "platform/files.h"

struct TiffReader;

// Whether `head`, a file's first `n` bytes, begins as a TIFF does.
bool tiff_head(const unsigned char* head, size_t n);

// One TIFF file, its header read on opening. Only what R's devices and
// most programs write is read: 8-bit RGB or RGBA, its samples together, in
// strips; anything else, damage, a cut or more memory than `budget` fails
// the decode and is said by problem(), never fatal.
class TiffFile {
 public:
  explicit TiffFile(const std::string& path, long long budget = 1LL << 30);
  // The file `opened` at `path`, whose descriptor it takes, read from its
  // start.
  TiffFile(const platform::OpenedFile& opened, const std::string& path, long long budget);
  ~TiffFile();
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;

  bool ok() const;
  int width() const;
  int height() const;
  // Why it could not be read (see JpegFile).
  DataProblem problem() const;

  // The rows from `y`, `h` high, and the columns from `x`, `w` wide, of the
  // picture at its natural size, as RGB (any transparency on the viewer's
  // grey); false when they cannot be had.
  bool decode_region(int x, int y, int w, int h, Pixels* out);
  // Every row, top to bottom, in one pass over the strips, to `sink`.
  bool decode_rows(RowSink& sink);

 private:
  TiffReader* reader_;
};
