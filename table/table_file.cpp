// A data file's text as R's read.table opens it: plain, or compressed by
// gzip, bzip2 or xz, which R unpacks by itself.
#include "table/table_file.h"

#include <bzlib.h>
#include <fcntl.h>
#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/tunables.h"

namespace {

// Bytes handled in one go: the size of the stack buffers in Pass::step and TableReading::step, and
// the room each `next` tells its library it has in `out`. A buffer passed to `next` must hold at
// least this many.
const size_t chunk = 1 << 16;

// One packed stream of each kind, unpacked a chunk at a time, every
// member (gzip) or stream (bzip2, xz) of it in turn: `next` gives the
// chunk's bytes, and says whether more follow, the end was whole, or the
// data are damaged or cut short.
enum class Unpacked { more, whole, broken };

// The packed bytes are pointed at, not copied, so the string given to a stream must stay alive and
// unchanged until the stream is destroyed.
class Stream {
 public:
  virtual ~Stream() = default;
  virtual Unpacked next(char* out, size_t* produced) = 0;
};

class Gzip : public Stream {
 public:
  explicit Gzip(const std::string& in) {
    // 15 is zlib's largest window, and adding 16 makes it accept a gzip header only, not a bare
    // zlib one.
    ok_ = inflateInit2(&z_, 15 + 16) == Z_OK;
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z_.avail_in = static_cast<uInt>(in.size());
  }
  ~Gzip() override {
    if (ok_) inflateEnd(&z_);
  }
  Unpacked next(char* out, size_t* produced) override {
    *produced = 0;
    if (!ok_) return Unpacked::broken;
    // inflateReset keeps next_in and avail_in, so decoding goes on right after the member that
    // ended.
    if (rc_ == Z_STREAM_END) inflateReset(&z_);  // the next member
    z_.next_out = reinterpret_cast<Bytef*>(out);
    z_.avail_out = chunk;
    rc_ = inflate(&z_, Z_NO_FLUSH);
    *produced = chunk - z_.avail_out;
    // The end of a member is the end of the data only when no input is left. Input that stops
    // inside a member makes inflate return Z_BUF_ERROR once it can do no more, which the next line
    // turns into broken.
    if (rc_ == Z_STREAM_END) return z_.avail_in > 0 ? Unpacked::more : Unpacked::whole;
    return rc_ == Z_OK ? Unpacked::more : Unpacked::broken;
  }

 private:
  z_stream z_ = {};
  bool ok_;
  int rc_ = Z_OK;
};

class Bzip2 : public Stream {
 public:
  explicit Bzip2(const std::string& in) {
    ok_ = BZ2_bzDecompressInit(&b_, 0, 0) == BZ_OK;
    b_.next_in = const_cast<char*>(in.data());
    b_.avail_in = static_cast<unsigned>(in.size());
  }
  ~Bzip2() override {
    if (ok_) BZ2_bzDecompressEnd(&b_);
  }
  Unpacked next(char* out, size_t* produced) override {
    *produced = 0;
    if (!ok_) return Unpacked::broken;
    if (rc_ == BZ_STREAM_END) {  // the next stream
      BZ2_bzDecompressEnd(&b_);
      // bzip2 has no reset, so the decoder is ended and made anew. Clearing b_ wipes the input
      // position, which is therefore saved first and put back after. If the new start fails, ok_
      // turns false and the destructor does not end the decoder a second time.
      char* in = b_.next_in;
      const unsigned left = b_.avail_in;
      b_ = {};
      if (!(ok_ = BZ2_bzDecompressInit(&b_, 0, 0) == BZ_OK)) return Unpacked::broken;
      b_.next_in = in;
      b_.avail_in = left;
    }
    b_.next_out = out;
    b_.avail_out = chunk;
    rc_ = BZ2_bzDecompress(&b_);
    *produced = chunk - b_.avail_out;
    if (rc_ == BZ_STREAM_END) return b_.avail_in > 0 ? Unpacked::more : Unpacked::whole;
    // BZ2_bzDecompress still answers BZ_OK when its input runs out in mid-stream. No input left
    // and nothing produced is thus the mark of cut data; without this test the caller would loop
    // forever.
    if (rc_ != BZ_OK || (b_.avail_in == 0 && *produced == 0)) return Unpacked::broken;
    return Unpacked::more;
  }

 private:
  bz_stream b_ = {};
  bool ok_;
  int rc_ = BZ_OK;
};

class Xz : public Stream {
 public:
  explicit Xz(const std::string& in) {
    // UINT64_MAX sets no memory limit, and LZMA_CONCATENATED makes the library go through joined
    // streams itself, so there is no restart here as in the other two classes.
    ok_ = lzma_stream_decoder(&x_, UINT64_MAX, LZMA_CONCATENATED) == LZMA_OK;
    x_.next_in = reinterpret_cast<const uint8_t*>(in.data());
    x_.avail_in = in.size();
  }
  ~Xz() override { lzma_end(&x_); }
  Unpacked next(char* out, size_t* produced) override {
    *produced = 0;
    if (!ok_) return Unpacked::broken;
    x_.next_out = reinterpret_cast<uint8_t*>(out);
    x_.avail_out = chunk;
    // With LZMA_CONCATENATED the decoder reports LZMA_STREAM_END only after LZMA_FINISH, which
    // tells it that no further stream will come.
    const lzma_ret rc = lzma_code(&x_, x_.avail_in == 0 ? LZMA_FINISH : LZMA_RUN);
    *produced = chunk - x_.avail_out;
    if (rc == LZMA_STREAM_END) return Unpacked::whole;
    return rc == LZMA_OK ? Unpacked::more : Unpacked::broken;
  }

 private:
  lzma_stream x_ = LZMA_STREAM_INIT;
  bool ok_;
};

// Null for plain and zip, which have no stream here; Pass::step then ends as broken at its first
// turn.
std::unique_ptr<Stream> stream_of(const std::string& bytes, Packing p) {
  switch (p) {
    case Packing::gzip:
      return std::make_unique<Gzip>(bytes);
    case Packing::bzip2:
      return std::make_unique<Bzip2>(bytes);
    case Packing::xz:
      return std::make_unique<Xz>(bytes);
    default:
      return nullptr;
  }
}

// One pass over packed bytes: counted, and kept in `text` when there is
// one, until they would pass `limit`.
class Pass {
 public:
  Pass(const std::string& bytes, Packing p, std::string* text, size_t limit)
      : stream_(stream_of(bytes, p)), text_(text), limit_(limit) {}
  // Unpacks about `bytes` more; false once the pass has ended.
  bool step(size_t bytes) {
    // Whole chunks are unpacked until `bytes` is reached, so a step may pass it by less than one
    // chunk.
    char buf[chunk];
    for (size_t produced = 0; ended_ == Unpacked::more && produced < bytes;) {
      size_t n = 0;
      ended_ = stream_ ? stream_->next(buf, &n) : Unpacked::broken;
      // Tested before the chunk is kept, so neither total_ nor the text ever passes the limit; a
      // total of exactly limit_ is still accepted. Ending as broken stops the pass, and over_
      // tells this case from damaged data.
      if (total_ + n > limit_) {
        over_ = true;
        ended_ = Unpacked::broken;
        break;
      }
      total_ += n;
      produced += n;
      if (text_ != nullptr) text_->append(buf, n);
    }
    return ended_ == Unpacked::more;
  }
  bool whole() const { return ended_ == Unpacked::whole && !over_; }
  bool over() const { return over_; }
  size_t total() const { return total_; }

 private:
  // Held by pointer so that a Pass can be moved while the stream stays at its address: zlib and
  // bzip2 keep a pointer back to their own stream struct and refuse one that has moved.
  std::unique_ptr<Stream> stream_;
  std::string* text_;
  size_t limit_;
  size_t total_ = 0;
  bool over_ = false;
  Unpacked ended_ = Unpacked::more;
};

const size_t slice = tunables::read_step_bytes;

}  // namespace

// The reading's share of the work of reading and checking a table.
const double reading_share = 0.3;

namespace {

// In units of 2^30 bytes with one decimal: 1610612736 gives "1.5 GB".
std::string gigabytes(double bytes) {
  char size[32];
  std::snprintf(size, sizeof size, "%.1f GB", bytes / double(1 << 30));
  return size;
}

const char* const fewer =
    "keep fewer rows or columns: R could not read so much in this computer's memory";

}  // namespace

// Judged by the first bytes alone, not by the file's name. A text shorter than a mark cannot equal
// it, so an empty file is plain.
Packing packing_of(const std::string& b) {
  if (b.compare(0, 2, "\x1f\x8b") == 0) return Packing::gzip;
  if (b.compare(0, 3, "BZh") == 0) return Packing::bzip2;
  // The length 6 is given because the mark ends in a NUL, which a plain C string would drop. The
  // literal is in two parts because the 7 would otherwise be read as one more digit of the \xfd
  // escape.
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

// The shift drops any part of a GB, so only a limit of whole GB is shown exactly.
std::string limit_text() { return std::to_string(table_text_limit >> 30) + " GB"; }

// The unpacking: the bytes once to count them, and only a text within the
// limit a second time, into the text.
struct TableReading::Unpacking {
  Unpacking(const std::string& bytes, Packing p, std::string* text, size_t limit)
      : bytes(bytes), packing(p), text(text), limit(limit), pass(bytes, p, nullptr, limit) {}
  // A reference: in a TableReading it is bytes_, which must not change while an Unpacking exists.
  const std::string& bytes;
  Packing packing;
  std::string* text;
  size_t limit;
  Pass pass;
  // False during the counting pass, true during the one that fills `text`.
  bool keeping = false;
};

DataProblem unpack(const std::string& bytes, Packing p, std::string* text, size_t limit) {
  TableReading::Unpacking u(bytes, p, text, limit);
  text->clear();
  while (TableReading::unpack_step(u)) {
  }
  return TableReading::unpacked(u);
}

// When the counting pass ends whole, this sets up the keeping pass and answers true, as work
// remains. The total is known by then, so the text is reserved once and does not regrow. Damaged
// or oversized data end at the counting pass, before any text is stored.
bool TableReading::unpack_step(Unpacking& u) {
  if (u.pass.step(slice)) return true;
  if (u.keeping || !u.pass.whole()) return false;
  u.text->reserve(u.pass.total());
  u.pass = Pass(u.bytes, u.packing, u.text, u.limit);
  u.keeping = true;
  return true;
}

DataProblem TableReading::unpacked(const Unpacking& u) {
  const std::string packed = "is " + std::string(packing_name(u.packing)) + "-compressed, but ";
  // Asked before whole(), which is false for an oversized text too and would call it damaged.
  if (u.pass.over())
    return {packed + "it unpacks to more than " + limit_text() +
                " of text, more than this program reads",
            fewer};
  if (!u.pass.whole())
    return {packed + "its " + packing_name(u.packing) + " data are damaged or cut short",
            "compress the table again, or unpack it and choose the text file"};
  return {};
}

TableReading::TableReading(const std::string& path) {
  const auto unreadable = [](int err) {
    return DataProblem{"cannot be read: " + std::string(std::strerror(err)),
                       "check that the file is still there and that you may read it"};
  };
  // Set first so that each early return below leaves a finished reading: step() answers false at
  // once and problem_ says why. Only a successful open clears it.
  done_ = true;
  // Only a regular file: a named pipe would hold the window in open(), and a
  // device such as /dev/zero never ends.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    problem_ = unreadable(errno);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    problem_ = {S_ISDIR(st.st_mode)    ? "cannot be read: it is a folder, not a file"
                : S_ISFIFO(st.st_mode) ? "cannot be read: it is a named pipe (FIFO), not a file"
                                       : "cannot be read: it is a device or socket, not a file",
                "choose the file that holds the table"};
    return;
  }
  if (static_cast<unsigned long long>(st.st_size) > table_text_limit) {
    problem_ = too_big(static_cast<double>(st.st_size));
    return;
  }
  // O_NONBLOCK keeps open() from waiting for a writer should the path have become a pipe since
  // stat(); it does not change how a regular file is read.
  fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    problem_ = unreadable(errno);
    return;
  }
  size_ = st.st_size;
  bytes_.reserve(static_cast<size_t>(st.st_size));
  done_ = false;
}

TableReading::~TableReading() {
  // Closes the file when a reading is dropped halfway; end_reading() sets fd_ to -1, so it is not
  // closed twice.
  if (fd_ >= 0) close(fd_);
}

DataProblem TableReading::too_big(double bytes) {
  return {"cannot be read: it holds " + gigabytes(bytes) + " of text, more than the " +
              limit_text() + " this program reads",
          fewer};
}

// Does one slice of work, first reading and then, for packed data, unpacking. False means
// finished, well or not, so the caller looks at problem_ afterwards.
bool TableReading::step() {
  if (done_) return false;
  if (unpacking_) {
    if (unpack_step(*unpacking_)) return true;
    problem_ = unpacked(*unpacking_);
    // The Unpacking goes before bytes_ is cleared, because its stream still points into those
    // bytes.
    unpacking_.reset();
    bytes_.clear();
    done_ = true;
    return false;
  }
  char buf[chunk];
  for (size_t got = 0; got < slice;) {
    const ssize_t n = read(fd_, buf, sizeof buf);
    // A signal interrupted the read before any byte came, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem_ = {"cannot be read: " + std::string(std::strerror(errno)),
                  "check that the file is still there and that you may read it"};
      return end_reading();
    }
    if (n == 0) return end_reading();
    // It grew while being read.
    if (bytes_.size() + static_cast<size_t>(n) > table_text_limit) {
      problem_ = too_big(static_cast<double>(table_text_limit));
      return end_reading();
    }
    bytes_.append(buf, static_cast<size_t>(n));
    got += static_cast<size_t>(n);
  }
  return true;
}

bool TableReading::end_reading() {
  // Taken from the descriptor, so it must come before close().
  stamp_ = platform::stamp_of_open(fd_);
  close(fd_);
  fd_ = -1;
  const Packing p = packing_of(bytes_);
  // A zip file is not unpacked: its bytes become the text as they are. After a problem text_ is
  // left alone.
  if (problem_ || p == Packing::plain || p == Packing::zip) {
    if (!problem_) text_ = std::move(bytes_);
    done_ = true;
    return false;
  }
  unpacking_ = std::make_unique<Unpacking>(bytes_, p, &text_, table_text_limit);
  return true;
}

double TableReading::share() const {
  if (done_) return 1;
  // The reading is the first third, each pass of an unpacking a third.
  if (!unpacking_) return static_cast<double>(bytes_.size()) / static_cast<double>(size_ + 1) / 3;
  const double limit = static_cast<double>(table_text_limit);
  // Passes are measured against the limit because the unpacked size is not known beforehand. For a
  // text a quarter of the limit long, counting runs from 0.33 to 0.42, keeping from 0.67 to 0.75,
  // and the end jumps to 1.
  return (unpacking_->keeping ? 2 : 1) / 3.0 +
         std::min(1.0, static_cast<double>(unpacking_->pass.total()) / limit) / 3;
}

DataProblem read_table_text(const std::string& path, std::string* text, platform::FileStamp* stamp,
                            const Progress& progress) {
  // `*text` and `*stamp` are written only on success; a stop or a problem leaves both as they
  // were, and the destructor closes the file if it is still open.
  TableReading reading(path);
  while (reading.step())
    if (progress && !progress(reading_share * reading.share())) return {check_stopped, ""};
  if (reading.problem()) return reading.problem();
  if (stamp != nullptr) *stamp = reading.stamp();
  *text = reading.take_text();
  return {};
}
