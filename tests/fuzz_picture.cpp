// Fuzzes the reading of pictures the viewer shows: JPEG and PNG bytes, as
// the gallery may hold any, and TIFF, as R saves its lossless copy,
// decoded within a budget as the viewer does.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "decode/jpeg.h"
#include "decode/png.h"
#include "decode/tiff.h"

namespace {

const long long budget = 64LL << 20;

struct Discard : RowSink {
  void row(const unsigned char*) override {}
};

// The bytes as a file of their own, for the readers, which take a path.
std::string file_of(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_picture." + std::to_string(getpid());
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = file_of(data, size);
  {
    JpegFile jpeg(path, budget);
    const long long pixels = static_cast<long long>(jpeg.width()) * jpeg.height();
    if (jpeg.ok() && jpeg.decoder_bytes() + pixels / 64 * 3 < budget) {
      Discard discard;
      jpeg.decode_rows(1, discard);
    }
  }
  {
    PngFile png(path);
    const long long pixels = static_cast<long long>(png.width()) * png.height();
    if (png.ok() && png.decoder_bytes() < budget && pixels < (1LL << 24)) {
      Discard discard;
      png.decode_rows(discard);
    }
  }
  {
    TiffFile tiff(path, budget);
    if (tiff.ok()) {
      Pixels region;
      tiff.decode_region(tiff.width() / 4, tiff.height() / 4, std::min(tiff.width() / 2 + 1, 64),
                         std::min(tiff.height() / 2 + 1, 64), &region);
    }
  }
  return 0;
}
