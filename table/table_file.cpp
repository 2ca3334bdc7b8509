// A data file's text as R's read.table opens it: plain, or compressed by
// gzip, bzip2 or xz, which R unpacks by itself.
#include "table/table_file.h"

#include <bzlib.h>
#include <fcntl.h>
#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const size_t chunk = 1 << 16;

bool gunzip(const std::string& in, std::string* out) {
  z_stream z = {};
  if (inflateInit2(&z, 15 + 16) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char buf[chunk];
  int rc = Z_OK;
  while (rc == Z_OK || (rc == Z_STREAM_END && z.avail_in > 0)) {
    if (rc == Z_STREAM_END) inflateReset(&z);  // the next member
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    out->append(buf, chunk - z.avail_out);
    if (out->size() > table_text_limit) break;
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // cut short
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

bool bunzip2(const std::string& in, std::string* out) {
  bz_stream b = {};
  if (BZ2_bzDecompressInit(&b, 0, 0) != BZ_OK) return false;
  b.next_in = const_cast<char*>(in.data());
  b.avail_in = static_cast<unsigned>(in.size());
  char buf[chunk];
  int rc = BZ_OK;
  while (rc == BZ_OK || (rc == BZ_STREAM_END && b.avail_in > 0)) {
    if (rc == BZ_STREAM_END) {  // the next stream
      BZ2_bzDecompressEnd(&b);
      char* next = b.next_in;
      const unsigned left = b.avail_in;
      b = {};
      if (BZ2_bzDecompressInit(&b, 0, 0) != BZ_OK) return false;
      b.next_in = next;
      b.avail_in = left;
    }
    b.next_out = buf;
    b.avail_out = chunk;
    rc = BZ2_bzDecompress(&b);
    out->append(buf, chunk - b.avail_out);
    if (out->size() > table_text_limit) break;
    if (rc == BZ_OK && b.avail_in == 0 && b.avail_out == chunk) break;  // cut short
  }
  BZ2_bzDecompressEnd(&b);
  return rc == BZ_STREAM_END;
}

bool unxz(const std::string& in, std::string* out) {
  lzma_stream x = LZMA_STREAM_INIT;
  if (lzma_stream_decoder(&x, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK) return false;
  x.next_in = reinterpret_cast<const uint8_t*>(in.data());
  x.avail_in = in.size();
  uint8_t buf[chunk];
  lzma_ret rc = LZMA_OK;
  while (rc == LZMA_OK) {
    x.next_out = buf;
    x.avail_out = chunk;
    rc = lzma_code(&x, x.avail_in == 0 ? LZMA_FINISH : LZMA_RUN);
    out->append(reinterpret_cast<char*>(buf), chunk - x.avail_out);
    if (out->size() > table_text_limit) break;
  }
  lzma_end(&x);
  return rc == LZMA_STREAM_END;
}

}  // namespace

Packing packing_of(const std::string& b) {
  if (b.compare(0, 2, "\x1f\x8b") == 0) return Packing::gzip;
  if (b.compare(0, 3, "BZh") == 0) return Packing::bzip2;
  if (b.compare(0, 6,
                std::string("\xfd"
                            "7zXZ\0",
                            6)) == 0)
    return Packing::xz;
  if (b.compare(0, 4, "PK\x03\x04") == 0) return Packing::zip;
  return Packing::plain;
}

const char* packing_name(Packing p) {
  switch (p) {
    case Packing::gzip:
      return "gzip";
    case Packing::bzip2:
      return "bzip2";
    case Packing::xz:
      return "xz";
    case Packing::zip:
      return "zip";
    case Packing::plain:
      break;
  }
  return "plain";
}

ReadFault unpack(const std::string& bytes, Packing p, std::string* text, std::string* error) {
  text->clear();
  const bool done = p == Packing::gzip    ? gunzip(bytes, text)
                    : p == Packing::bzip2 ? bunzip2(bytes, text)
                    : p == Packing::xz    ? unxz(bytes, text)
                                          : false;
  if (text->size() > table_text_limit) {
    *error = "it unpacks to more than " + limit_text() + " of text, more than this program reads";
    text->clear();
    return ReadFault::too_big;
  }
  if (done) return ReadFault::none;
  *error = std::string("its ") + packing_name(p) + " data are damaged or cut short";
  return ReadFault::damaged;
}

std::string limit_text() { return std::to_string(table_text_limit >> 30) + " GB"; }

bool read_table_text(const std::string& path, std::string* text, std::string* error,
                     Packing* packing, ReadFault* fault) {
  Packing ignored_packing;
  Packing& p = packing != nullptr ? *packing : ignored_packing;
  ReadFault ignored_fault;
  ReadFault& f = fault != nullptr ? *fault : ignored_fault;
  p = Packing::plain;
  f = ReadFault::unreadable;
  // Only a regular file: a named pipe would hold the window in open(), and a
  // device such as /dev/zero never ends.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    f = ReadFault::not_a_file;
    *error = S_ISDIR(st.st_mode)    ? "it is a folder, not a file"
             : S_ISFIFO(st.st_mode) ? "it is a named pipe (FIFO), not a file"
                                    : "it is a device or socket, not a file";
    return false;
  }
  const auto too_big = [&](double bytes) {
    char size[32];
    std::snprintf(size, sizeof size, "%.1f GB", bytes / double(1 << 30));
    f = ReadFault::too_big;
    *error = "it holds " + std::string(size) + " of text, more than the " + limit_text() +
             " this program reads";
    return false;
  };
  if (static_cast<unsigned long long>(st.st_size) > table_text_limit) return too_big(st.st_size);
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  text->clear();
  text->reserve(static_cast<size_t>(st.st_size));
  char buf[chunk];
  int err = 0;
  bool over = false;  // it grew while being read
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    if ((over = text->size() + static_cast<size_t>(n) > table_text_limit)) break;
    text->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  if (err != 0) {
    *error = std::strerror(err);
    return false;
  }
  if (over) return too_big(static_cast<double>(table_text_limit));
  p = packing_of(*text);
  if (p == Packing::plain || p == Packing::zip) return f = ReadFault::none, true;
  std::string unpacked;
  if ((f = unpack(*text, p, &unpacked, error)) != ReadFault::none) return false;
  *text = std::move(unpacked);
  return true;
}
