// Files written whole or not at all, never through a link someone left at
// their name, and locks (flock) that say a file is being worked on.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

const char* const lock_suffix = ".heatmap-lock";

}  // namespace

std::string folder_of(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

long long free_bytes_beside(const std::string& path) {
  struct statvfs fs;
  if (statvfs(folder_of(path).c_str(), &fs) != 0) return -1;
  return static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
}

std::string hidden_beside(const std::string& path, const std::string& suffix) {
  const std::filesystem::path p(path);
  return (p.parent_path() / ("." + p.filename().string() + suffix)).string();
}

std::string partial_name(const std::string& path) { return hidden_beside(path, ".partial"); }

std::string lock_name(const std::string& path) { return hidden_beside(path, lock_suffix); }

std::string file_of_lock(const std::string& name) {
  const size_t n = std::strlen(lock_suffix);
  if (name.size() <= n + 1 || name[0] != '.' || name.compare(name.size() - n, n, lock_suffix) != 0)
    return {};
  return name.substr(1, name.size() - 1 - n);
}

int write_whole_file(const std::string& path, const std::string& text) {
  const std::string partial = partial_name(path);
  unlink(partial.c_str());  // a leftover, or a link: removed, not followed
  const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int err = 0;
  for (size_t done = 0; done < text.size() && err == 0;) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(partial.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) unlink(partial.c_str());
  return err;
}

FileLock::FileLock(const std::string& path) : lock_path_(lock_name(path)) {
  // The lock file may be removed by its holder between our open and our
  // lock: then ours is on a file no longer there, and we try again.
  for (int tries = 0; tries < 5; ++tries) {
    const int fd = open(lock_path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      error_ = errno;
      return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      error_ = errno == EWOULDBLOCK ? 0 : errno;
      close(fd);
      return;
    }
    struct stat held, named;
    if (fstat(fd, &held) == 0 && stat(lock_path_.c_str(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
      fd_ = fd;
      return;
    }
    close(fd);
  }
  error_ = EAGAIN;
}

void FileLock::release() {
  if (fd_ < 0) return;
  unlink(lock_path_.c_str());
  close(fd_);
  fd_ = -1;
}

bool locked_elsewhere(const std::string& path) {
  const std::string lock_path = lock_name(path);
  const int fd = open(lock_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);  // a lock we took goes with it
  return held;
}

}  // namespace platform
