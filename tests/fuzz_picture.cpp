// Fuzzes the reading of pictures the viewer shows, through its one loader:
// JPEG and PNG bytes, as the gallery may hold any, and TIFF, as R saves
// its lossless copy, decoded within a budget as the viewer does.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "decode/picture_file.h"

namespace {

const long long budget = 64LL << 20;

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
  // Each way the viewer decodes a picture, as its loader does: fitted,
  // whole at a scale, by parts and by regions. Rows stream from the top, so
  // a picture that only claims to be huge would take long, not memory:
  // those stop at the fitted decode.
  {
    PictureFile file(path, budget);
    const long long pixels = static_cast<long long>(file.width()) * file.height();
    if (file.problem() || pixels >= (1LL << 24)) return 0;
    std::vector<unsigned char> fitted(3 * 32 * 32);
    file.decode_fitted(std::min(file.width(), 32), std::min(file.height(), 32), fitted.data());
  }
  {
    PictureFile file(path, budget);
    Pixels out;
    file.decode_scaled(1, &out);
  }
  {
    PictureFile file(path, budget);
    int x = file.width() / 4, w = std::min(file.width() / 2 + 1, 64);
    Pixels out;
    file.decode_part(2, &x, file.height() / 8, &w, std::min(file.height() / 4 + 1, 64), &out);
  }
  {
    PictureFile file(path, budget);
    int x = file.width() / 4, w = std::min(file.width() / 2 + 1, 64);
    Pixels out;
    file.decode_region(&x, file.height() / 4, &w, std::min(file.height() / 2 + 1, 64), &out);
  }
  return 0;
}
