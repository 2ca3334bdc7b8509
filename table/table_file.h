// A data file's text as R's read.table opens it: plain, or compressed by
// gzip, bzip2 or xz, which R unpacks by itself.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/problem.h"
#include "platform/tunables.h"
#include "table/table.h"

enum class Packing { plain, gzip, bzip2, xz, zip };

// The most text a table may hold (see tunables.h); limit_text says it
// ("1 GB").
const size_t table_text_limit = tunables::table_text_limit;
std::string limit_text();

// What the file's first bytes say it is. A zip archive (an .xlsx workbook
// is one) is no table R reads.
Packing packing_of(const std::string& bytes);

// The name people know the packing by: "gzip", "bzip2", "xz", "zip".
const char* packing_name(Packing p);

// The text inside gzip, bzip2 or xz bytes, every stream of them in turn,
// unpacked up to `limit` bytes and never held beyond them: the bytes are
// unpacked once to count them, and only a text within the limit a second
// time, into `text`. A problem when they are damaged or unpack to more.
DataProblem unpack(const std::string& bytes, Packing p, std::string* text,
                   size_t limit = table_text_limit);

// The file's text, unpacked where R would unpack it; a problem (worded to
// follow "the data file") when it cannot be had: a file that is not a
// regular one (found without opening it), one that cannot be read, more
// text than table_text_limit, damaged packing. A zip archive comes back
// as its bytes. `stamp`, if given, tells the version of the file read;
// `progress` is told how far the reading has come (to reading_share of
// the work, the check being the rest).
extern const double reading_share;
DataProblem read_table_text(const std::string& path, std::string* text,
                            platform::FileStamp* stamp = nullptr,
                            const Progress& progress = nullptr);

// The same reading a step at a time (some 4 MB read or unpacked), so that
// a large file is read while the windows go on answering.
class TableReading {
 public:
  explicit TableReading(const std::string& path);
  ~TableReading();
  TableReading(const TableReading&) = delete;
  TableReading& operator=(const TableReading&) = delete;

  // Reads on; false once the reading is done.
  bool step();
  // The share of the reading done, 0 to 1.
  double share() const;
  // Once done: why there is no text, or the text and the version of the
  // file it was read from.
  const DataProblem& problem() const { return problem_; }
  const platform::FileStamp& stamp() const { return stamp_; }
  std::string take_text() { return std::move(text_); }

  struct Unpacking;
  static bool unpack_step(Unpacking& u);
  static DataProblem unpacked(const Unpacking& u);

 private:
  static DataProblem too_big(double bytes);
  bool end_reading();

  int fd_ = -1;
  long long size_ = 0;
  std::string bytes_, text_;
  std::unique_ptr<Unpacking> unpacking_;
  platform::FileStamp stamp_;
  DataProblem problem_;
  bool done_ = false;
};
