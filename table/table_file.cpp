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
const size_t progress_step = 16 << 20;  // the progress is told every 16 MB

// Where unpacked bytes go: counted, and kept in `text` when there is one,
// until they would pass `limit`.
struct Unpacked {
  std::string* text;
  size_t limit;
  const Progress& progress;
  double from, share;  // the part of the work this unpacking is
  size_t total = 0;
  bool over = false, stopped = false;
  // False once the bytes would pass the limit, or the work is stopped:
  // the unpacking stops there.
  bool add(const char* bytes, size_t n) {
    if (total + n > limit) return !(over = true);
    if (progress && (total + n) / progress_step != total / progress_step &&
        !progress(from + share * static_cast<double>(total) / static_cast<double>(limit)))
      return !(stopped = true);
    total += n;
    if (text != nullptr) text->append(bytes, n);
    return true;
  }
};

bool gunzip(const std::string& in, Unpacked& out) {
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
    if (!out.add(buf, chunk - z.avail_out)) break;
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // cut short
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END && !out.over;
}

bool bunzip2(const std::string& in, Unpacked& out) {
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
    if (!out.add(buf, chunk - b.avail_out)) break;
    if (rc == BZ_OK && b.avail_in == 0 && b.avail_out == chunk) break;  // cut short
  }
  BZ2_bzDecompressEnd(&b);
  return rc == BZ_STREAM_END && !out.over;
}

bool unxz(const std::string& in, Unpacked& out) {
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
    if (!out.add(reinterpret_cast<char*>(buf), chunk - x.avail_out)) break;
  }
  lzma_end(&x);
  return rc == LZMA_STREAM_END && !out.over;
}

bool unpack_into(const std::string& bytes, Packing p, Unpacked& out) {
  switch (p) {
    case Packing::gzip:
      return gunzip(bytes, out);
    case Packing::bzip2:
      return bunzip2(bytes, out);
    case Packing::xz:
      return unxz(bytes, out);
    default:
      return false;
  }
}

std::string gigabytes(double bytes) {
  char size[32];
  std::snprintf(size, sizeof size, "%.1f GB", bytes / double(1 << 30));
  return size;
}

const char* const fewer =
    "keep fewer rows or columns: R could not read so much in this computer's memory";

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

DataProblem unpack(const std::string& bytes, Packing p, std::string* text, size_t limit,
                   const Progress& progress) {
  text->clear();
  const std::string packed = "is " + std::string(packing_name(p)) + "-compressed, but ";
  Unpacked counted{nullptr, limit, progress, 0.1, 0.1};
  const bool whole = unpack_into(bytes, p, counted);
  if (counted.stopped) return {check_stopped, ""};
  if (counted.over)
    return {packed + "it unpacks to more than " + limit_text() +
                " of text, more than this program reads",
            fewer};
  if (!whole)
    return {packed + "its " + packing_name(p) + " data are damaged or cut short",
            "compress the table again, or unpack it and choose the text file"};
  text->reserve(counted.total);
  Unpacked kept{text, limit, progress, 0.2, 0.1};
  unpack_into(bytes, p, kept);
  if (kept.stopped) return {check_stopped, ""};
  return {};
}

std::string limit_text() { return std::to_string(table_text_limit >> 30) + " GB"; }

DataProblem read_table_text(const std::string& path, std::string* text, platform::FileStamp* stamp,
                            const Progress& progress) {
  const auto unreadable = [](int err) {
    return DataProblem{"cannot be read: " + std::string(std::strerror(err)),
                       "check that the file is still there and that you may read it"};
  };
  // Only a regular file: a named pipe would hold the window in open(), and a
  // device such as /dev/zero never ends.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return unreadable(errno);
  if (!S_ISREG(st.st_mode))
    return {S_ISDIR(st.st_mode)    ? "cannot be read: it is a folder, not a file"
            : S_ISFIFO(st.st_mode) ? "cannot be read: it is a named pipe (FIFO), not a file"
                                   : "cannot be read: it is a device or socket, not a file",
            "choose the file that holds the table"};
  const auto too_big = [](double bytes) {
    return DataProblem{"cannot be read: it holds " + gigabytes(bytes) + " of text, more than the " +
                           limit_text() + " this program reads",
                       fewer};
  };
  if (static_cast<unsigned long long>(st.st_size) > table_text_limit) return too_big(st.st_size);
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return unreadable(errno);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[chunk];
  int err = 0;
  bool over = false;  // it grew while being read
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    if ((over = bytes.size() + static_cast<size_t>(n) > table_text_limit)) break;
    bytes.append(buf, static_cast<size_t>(n));
    if (progress && bytes.size() % progress_step < static_cast<size_t>(n) &&
        !progress(0.1 * static_cast<double>(bytes.size()) / static_cast<double>(st.st_size + 1))) {
      close(fd);
      return {check_stopped, ""};
    }
  }
  if (stamp != nullptr) *stamp = platform::stamp_of_open(fd);
  close(fd);
  if (err != 0) return unreadable(err);
  if (over) return too_big(static_cast<double>(table_text_limit));
  const Packing p = packing_of(bytes);
  if (p == Packing::plain || p == Packing::zip) {
    *text = std::move(bytes);
    return {};
  }
  return unpack(bytes, p, text, table_text_limit, progress);
}
