// TIFF pictures read with libtiff, a region at a time, as 8-bit RGB.
#include "decode/tiff.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/files.h"

struct TiffReader {
  TIFF* tiff = nullptr;
  platform::OpenedFile opened;
  long long budget = 0;
  int width = 0, height = 0, samples = 0;
  std::string fault;
};

namespace {

// libtiff says what is wrong through a handler of the whole program's: the
// reader at work keeps its first words. (One reader works at a time: the
// event loop's.)
thread_local TiffReader* working = nullptr;

void on_error(const char*, const char* format, va_list args) {
  if (working == nullptr || !working->fault.empty()) return;
  char message[256];
  std::vsnprintf(message, sizeof message, format, args);
  working->fault = message;
}

void on_warning(const char*, const char*, va_list) {}

// The reader at work while it lives, and the handlers on it.
struct Working {
  explicit Working(TiffReader* r) {
    working = r;
    TIFFSetErrorHandler(on_error);
    TIFFSetWarningHandler(on_warning);
  }
  ~Working() { working = nullptr; }
};

const unsigned char grey = 192;  // the viewer's background, under transparency

// `w` pixels of a row of `samples` (3, or 4 with transparency), as RGB.
void to_rgb(const unsigned char* from, int w, int samples, unsigned char* to) {
  for (int i = 0; i < w; ++i, from += samples, to += 3) {
    if (samples == 4) {
      const unsigned a = from[3];
      for (int c = 0; c < 3; ++c)
        to[c] = static_cast<unsigned char>((from[c] * a + grey * (255 - a) + 127) / 255);
    } else {
      to[0] = from[0], to[1] = from[1], to[2] = from[2];
    }
  }
}

}  // namespace

bool tiff_head(const unsigned char* m, size_t n) {
  return n >= 4 && ((m[0] == 'I' && m[1] == 'I' && m[2] == 42 && m[3] == 0) ||
                    (m[0] == 'M' && m[1] == 'M' && m[2] == 0 && m[3] == 42));
}

TiffFile::TiffFile(const std::string& path, long long budget)
    : TiffFile(platform::open_regular(path), path, budget) {}

TiffFile::TiffFile(const platform::OpenedFile& opened, const std::string& path, long long budget)
    : reader_(new TiffReader) {
  TiffReader& r = *reader_;
  r.budget = budget;
  r.opened = opened;
  if (r.opened.fd < 0) return;
  const Working w(&r);
  // No allocation of libtiff's past the budget, however large a size the
  // file declares; no memory-mapping of the file.
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(std::max(budget, 1LL)));
  r.tiff = TIFFFdOpenExt(r.opened.fd, path.c_str(), "rm", options);
  TIFFOpenOptionsFree(options);
  if (r.tiff == nullptr) {
    if (r.fault.empty()) r.fault = "it is no TIFF picture";
    close(r.opened.fd);
    r.opened.fd = -1;
    return;
  }
  uint32_t width = 0, height = 0;
  uint16_t bits = 0, samples = 0, planar = PLANARCONFIG_CONTIG, photometric = 0;
  TIFFGetField(r.tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(r.tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(r.tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(r.tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(r.tiff, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetField(r.tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  if (width == 0 || height == 0 || width > 1000000 || height > 1000000) {
    r.fault = "it declares no size a picture has";
    return;
  }
  // R writes its TIFF uncompressed (or LZW or Deflate when asked): other
  // codecs are not needed, and some take memory by the size declared.
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(r.tiff, TIFFTAG_COMPRESSION, &compression);
  if (bits != 8 || (samples != 3 && samples != 4) || planar != PLANARCONFIG_CONTIG ||
      photometric != PHOTOMETRIC_RGB || TIFFIsTiled(r.tiff) ||
      (compression != COMPRESSION_NONE && compression != COMPRESSION_LZW &&
       compression != COMPRESSION_ADOBE_DEFLATE && compression != COMPRESSION_DEFLATE)) {
    r.fault =
        "it is a kind of TIFF the viewer does not read (only 8-bit RGB in strips, uncompressed, "
        "LZW or Deflate)";
    return;
  }
  if (TIFFScanlineSize64(r.tiff) != static_cast<tmsize_t>(width) * samples) {
    r.fault = "its rows are not the size its header says";
    return;
  }
  r.width = static_cast<int>(width), r.height = static_cast<int>(height);
  r.samples = samples;
}

TiffFile::~TiffFile() {
  if (reader_->tiff != nullptr) TIFFClose(reader_->tiff);  // which closes the descriptor
  delete reader_;
}

bool TiffFile::ok() const { return reader_->width > 0; }
int TiffFile::width() const { return reader_->width; }
int TiffFile::height() const { return reader_->height; }
DataProblem TiffFile::problem() const {
  return reader_problem(reader_->opened, reader_->fault, ok());
}

bool TiffFile::decode_region(int x, int y, int w, int h, Pixels* out) {
  TiffReader& r = *reader_;
  if (!ok() || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > r.width || y + h > r.height)
    return false;
  const long long row_bytes = static_cast<long long>(r.width) * r.samples;
  if (3LL * w * h + row_bytes > r.budget) {
    r.fault = "it needs more memory than the viewer may take";
    return false;
  }
  const Working working(&r);
  std::vector<unsigned char> row(static_cast<size_t>(row_bytes));
  out->w = w, out->h = h, out->d = 3;
  out->data.assign(static_cast<size_t>(3) * w * h, 0);
  // An uncompressed strip is read from the region's first row at once; a
  // compressed one only from its own start, row after row.
  uint16_t compression = COMPRESSION_NONE;
  uint32_t strip_rows = static_cast<uint32_t>(r.height);
  TIFFGetFieldDefaulted(r.tiff, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(r.tiff, TIFFTAG_ROWSPERSTRIP, &strip_rows);
  strip_rows = std::max<uint32_t>(1, std::min<uint32_t>(strip_rows, r.height));
  const int first = compression == COMPRESSION_NONE ? y : y - y % static_cast<int>(strip_rows);
  for (int j = first; j < y + h; ++j) {
    if (TIFFReadScanline(r.tiff, row.data(), static_cast<uint32_t>(j)) != 1) {
      if (r.fault.empty()) r.fault = "its data end early, or are damaged";
      return false;
    }
    if (j < y) continue;
    to_rgb(&row[static_cast<size_t>(x) * r.samples], w, r.samples,
           &out->data[static_cast<size_t>(j - y) * w * 3]);
  }
  return true;
}

bool TiffFile::decode_rows(RowSink& sink) {
  TiffReader& r = *reader_;
  if (!ok()) return false;
  const long long row_bytes = static_cast<long long>(r.width) * r.samples;
  if (row_bytes + 3LL * r.width > r.budget) {
    r.fault = "it needs more memory than the viewer may take";
    return false;
  }
  const Working working(&r);
  std::vector<unsigned char> row(static_cast<size_t>(row_bytes));
  std::vector<unsigned char> rgb(static_cast<size_t>(3) * r.width);
  for (int j = 0; j < r.height; ++j) {
    if (TIFFReadScanline(r.tiff, row.data(), static_cast<uint32_t>(j)) != 1) {
      if (r.fault.empty()) r.fault = "its data end early, or are damaged";
      return false;
    }
    to_rgb(row.data(), r.width, r.samples, rgb.data());
    sink.row(rgb.data());
  }
  return true;
}
