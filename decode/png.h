// PNG pictures read with libpng, row by row, as 8-bit RGB (any transparency
// laid on the viewer's grey), opened without waiting on what is no regular
// file and read only as far as a memory budget allows; and made, in memory.
#pragma once

#include <string>

#include "decode/picture_problem.h"
#include "decode/pixels.h"
#include "platform/files.h"

struct PngReader;

// Whether `head`, a file's first `n` bytes, begins with PNG's signature.
bool png_head(const unsigned char* head, size_t n);

// One PNG file: its header is read on opening, its pixels by one decode.
// Damage fails the decode and is said by problem(), never fatal.
class PngFile {
 public:
  explicit PngFile(const std::string& path);
  // The file `opened`, whose descriptor it takes, read from its start.
  explicit PngFile(const platform::OpenedFile& opened);
  ~PngFile();
  PngFile(const PngFile&) = delete;
  PngFile& operator=(const PngFile&) = delete;

  bool ok() const;
  int width() const;
  int height() const;

  // What libpng needs besides a row: an interlaced picture comes whole.
  long long decoder_bytes() const;

  // Why it could not be read (see JpegFile).
  DataProblem problem() const;

  // Every row, top to bottom, width() pixels of 3 bytes, to `sink`; false
  // when the data are damaged or cut short.
  bool decode_rows(RowSink& sink);

 private:
  PngReader* reader_;
};

// `pixels` (three bytes a pixel) as the bytes of a PNG file; empty when
// libpng cannot make it.
std::string png_bytes(const Pixels& pixels);
