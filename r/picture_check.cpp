// Whether the pictures a run of R wrote are whole on disk, and whether the
// disk has room for them.
#include "r/picture_check.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>

#include "decode/jpeg.h"
#include "platform/tunables.h"

namespace {

const int side = tunables::picture_side;

// Reads a file's bytes where asked, without holding it all: a TIFF of a
// heat map is 67 MB.
class Bytes {
 public:
  explicit Bytes(const std::string& path) : in_(path, std::ios::binary) {
    if (in_) size_ = static_cast<uint64_t>(in_.seekg(0, std::ios::end).tellg());
  }
  uint64_t size() const { return size_; }
  bool opens_with(const std::string& magic) { return text(0, magic.size()) == magic; }
  std::string text(uint64_t at, size_t n) {
    if (at + n > size_) return {};
    std::string t(n, '\0');
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(at));
    in_.read(&t[0], static_cast<std::streamsize>(n));
    return in_ ? t : std::string();
  }
  // An unsigned number of `n` bytes at `at`, in the file's byte order.
  bool number(uint64_t at, int n, uint64_t* v) {
    const std::string t = text(at, static_cast<size_t>(n));
    if (t.empty()) return false;
    *v = 0;
    for (int i = 0; i < n; ++i)
      *v = *v << 8 | static_cast<unsigned char>(t[static_cast<size_t>(little ? n - 1 - i : i)]);
    return true;
  }
  bool little = false;

 private:
  std::ifstream in_;
  uint64_t size_ = 0;
};

// PNG: its chunks, each length, type, data and CRC, up to IEND.
std::string incomplete_png(Bytes& b) {
  if (!b.opens_with("\x89PNG\r\n\x1a\n")) return "it is not a PNG picture";
  uint64_t length;
  for (uint64_t at = 8; b.number(at, 4, &length); at += 12 + length)
    if (b.text(at + 4, 4) == "IEND") return {};
  return "it is cut short (no end chunk)";
}

// TIFF: the first directory, and its strips' offsets and byte counts, all
// within the file.
std::string incomplete_tiff(Bytes& b) {
  b.little = b.opens_with(std::string("II*\0", 4));
  if (!b.little && !b.opens_with(std::string("MM\0*", 4))) return "it is not a TIFF picture";
  const std::string cut = "it is cut short (its strips or directory lie past its end)";
  uint64_t ifd, entries;
  if (!b.number(4, 4, &ifd) || ifd == 0 || !b.number(ifd, 2, &entries)) return cut;
  // Tag 273 holds the strips' offsets, 279 their byte counts.
  uint64_t offsets_at = 0, counts_at = 0, strips = 0;
  int offset_size = 4, count_size = 4;
  for (uint64_t e = 0; e < entries; ++e) {
    const uint64_t at = ifd + 2 + 12 * e;
    uint64_t tag, type, count;
    if (!b.number(at, 2, &tag) || !b.number(at + 2, 2, &type) || !b.number(at + 4, 4, &count))
      return cut;
    // Every entry's values lie within the file: in the entry when they fit
    // in 4 bytes, else where it points.
    static const int type_sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    const uint64_t size = type < 13 ? static_cast<uint64_t>(type_sizes[type]) : 1;
    uint64_t where = at + 8;
    if (count * size > 4 && (!b.number(at + 8, 4, &where) || where + count * size > b.size()))
      return cut;
    if (tag != 273 && tag != 279) continue;
    (tag == 273 ? offsets_at : counts_at) = where;
    (tag == 273 ? offset_size : count_size) = static_cast<int>(size);
    strips = count;
  }
  if (offsets_at == 0 || counts_at == 0) return cut;
  for (uint64_t i = 0; i < strips; ++i) {
    uint64_t offset, count;
    if (!b.number(offsets_at + i * static_cast<uint64_t>(offset_size), offset_size, &offset) ||
        !b.number(counts_at + i * static_cast<uint64_t>(count_size), count_size, &count) ||
        offset + count > b.size())
      return cut;
  }
  return {};
}

}  // namespace

DataProblem incomplete_picture(const std::string& path, SaveFormat format) {
  if (format == SaveFormat::jpeg) {
    JpegFile jpeg(path);
    Pixels smallest;
    if (jpeg.ok() && jpeg.decode(1, &smallest)) return {};
    return {"it does not decode to its end", ""};
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    return {"R wrote none there: it ended without drawing (a quit() in an R profile, say)", ""};
  Bytes bytes(path);
  if (bytes.size() == 0) return {"it is empty", ""};
  return {format == SaveFormat::png ? incomplete_png(bytes) : incomplete_tiff(bytes), ""};
}

long long pictures_bytes(SaveFormat format) {
  const long long jpeg = 10'000'000;  // a heat map's JPEG is a few MB
  const long long tiff = 3LL * side * side + 100'000;
  return jpeg + (format == SaveFormat::tiff ? tiff : format == SaveFormat::png ? jpeg : 0);
}
