// Files written whole or not at all, never through a link someone left at
// their name, hidden names that fit the folder, and locks that say a file
// is being worked on and hold their holder's record.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// The folder that holds `path`: "/d" for "/d/x.txt", "/" for "/x.txt",
// "." for a bare name.
std::string folder_of(const std::string& path);

// The bytes free to this user in the folder that holds `path`; -1 when
// unknown.
long long free_bytes_beside(const std::string& path);

// The longest name, in bytes, the folder that holds `path` takes.
size_t longest_name_beside(const std::string& path);

// Writes `text` to `path`: first to a hidden name beside it, made anew for
// this write (so that neither a second writer nor anything left at a name
// stands in its way, and no link is followed), then renamed over `path`,
// so that no one ever sees half of it; with `replace` false, never over
// a file that stands at `path` (EEXIST). 0, or the errno of the step that
// failed, the hidden file then removed.
int write_whole_file(const std::string& path, const std::string& text, bool replace = true);

// A hidden name beside `path`: "/d/x.txt" and ".partial" give
// "/d/.x.txt.partial". A name too long for the folder keeps its start and
// `suffix`, with a mark of the whole name between them, so that every
// name gets a hidden name of its own that fits.
std::string hidden_beside(const std::string& path, const std::string& suffix);

// An exclusive lock on the file `lock_path` (beside::lock of the file worked
// on), taken without waiting; held until release, which also removes the
// lock file. Its holder may keep a record in it, for whoever takes it
// after a holder that was killed.
class FileLock {
 public:
  explicit FileLock(const std::string& lock_path);
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // Why it is not held: another process holds it (0) or errno.
  int error() const { return error_; }
  const std::string& path() const { return lock_path_; }
  // What the lock file holds; its record replaced whole (true when written).
  std::string record() const;
  bool keep_record(const std::string& record);
  void release();
  // Lets the lock go, and its file stay.
  void let_go();

 private:
  std::string lock_path_;
  int fd_ = -1;
  int error_ = 0;
};

// A regular file opened for reading, without ever waiting on what is
// not one: a named pipe or a device is refused before it is opened (an
// open would hold the program), as is a folder. `error` is the errno of
// the step that failed (ELOOP for a link that loops, EACCES, ENOENT...),
// and `type` the kind of file that is not a regular one (S_IFDIR,
// S_IFIFO...); `fd` is -1 then. The caller closes `fd`.
struct OpenedFile {
  int fd = -1;
  int error = 0;
  unsigned type = 0;
};
OpenedFile open_regular(const std::string& path);

// The whole text of the regular file at `path`, read only when it holds
// at most `limit` bytes; false, with why, when it cannot be had.
bool read_small_file(const std::string& path, long long limit, std::string* text,
                     std::string* why);

// What tells one version of a file from the next: which file it is, its
// size and the time it last changed. `size` is -1 for no file.
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  long long size = -1;
  long long changed_ns = 0;
  bool operator==(const FileStamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && changed_ns == o.changed_ns;
  }
  bool operator!=(const FileStamp& o) const { return !(*this == o); }
};
FileStamp stamp_of(const std::string& path);
FileStamp stamp_of_open(int fd);

}  // namespace platform
