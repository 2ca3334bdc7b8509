// Files written whole or not at all, never through a link someone left at
// their name, and locks that say a file is being worked on.
#pragma once

#include <string>

namespace platform {

// The folder that holds `path`: "/d" for "/d/x.txt", "/" for "/x.txt",
// "." for a bare name.
std::string folder_of(const std::string& path);

// The bytes free to this user in the folder that holds `path`; -1 when
// unknown.
long long free_bytes_beside(const std::string& path);

// Writes `text` to `path`: first to a hidden name beside it, created anew
// (a link or a file left at that name is removed, never followed), then
// renamed over `path`, so that no one ever sees half of it. 0, or the errno
// of the step that failed, the hidden file then removed.
int write_whole_file(const std::string& path, const std::string& text);

// A hidden name beside `path`: "/d/x.txt" and ".partial" give
// "/d/.x.txt.partial".
std::string hidden_beside(const std::string& path, const std::string& suffix);

// The hidden name beside `path` for a file being written: "/d/x.txt" gives
// "/d/.x.txt.partial".
std::string partial_name(const std::string& path);

// The hidden lock file beside `path`: "/d/x.txt" gives "/d/.x.txt.heatmap-lock".
std::string lock_name(const std::string& path);
// The file a lock file of that name stands for: "x.txt" for
// ".x.txt.heatmap-lock"; empty for any other name.
std::string file_of_lock(const std::string& name);

// An exclusive lock on the lock file of `path` (see lock_name), taken
// without waiting; held until release, which also removes the lock file.
// Taking and releasing one nobody holds removes a file left behind.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // Why it is not held: another process holds it (0) or errno.
  int error() const { return error_; }
  void release();

 private:
  std::string lock_path_;
  int fd_ = -1;
  int error_ = 0;
};

// Whether some process holds the lock of `path` now.
bool locked_elsewhere(const std::string& path);

}  // namespace platform
