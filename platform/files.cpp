// Files written whole or not at all, never through a link someone left at
// their name, hidden names that fit the folder, and locks (flock) that say
// a file is being worked on and hold their holder's record.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/text.h"

namespace platform {

namespace {

// A mark of a whole name in 16 hexadecimal digits (FNV-1a), the same on
// every run.
std::string mark_of(const std::string& name) {
  uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

bool write_all(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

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

size_t longest_name_beside(const std::string& path) {
  const long longest = pathconf(folder_of(path).c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<size_t>(longest) : 255;
}

std::string hidden_beside(const std::string& path, const std::string& suffix) {
  const std::filesystem::path p(path);
  std::string name = p.filename().string();
  const size_t longest = longest_name_beside(path);
  if (1 + name.size() + suffix.size() > longest) {
    // The start of the name, cut at a character's edge, then "~" and the mark.
    const std::string mark = "~" + mark_of(name);
    size_t keep =
        longest > 1 + mark.size() + suffix.size() ? longest - 1 - mark.size() - suffix.size() : 0;
    while (keep > 0 && utf8_continuation(static_cast<unsigned char>(name[keep]))) --keep;
    name = name.substr(0, keep) + mark;
  }
  return (p.parent_path() / ("." + name + suffix)).string();
}

namespace {

// A rename that fails (EEXIST) where something stands at `to`.
int rename_new(const std::string& from, const std::string& to) {
#if defined(__linux__)
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // Elsewhere (or on a filesystem without it), a link: made only where
  // nothing stands.
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

}  // namespace

int write_whole_file(const std::string& path, const std::string& text, bool replace) {
  std::string partial = hidden_beside(path, ".partial-XXXXXX");
  // A name of its own, created anew (O_EXCL): no one else's file, link or
  // folder can be at it.
  const int fd = mkostemp(partial.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  const mode_t mask = umask(0);
  umask(mask);
  int err = fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  if (err == 0 && !write_all(fd, text)) err = errno != 0 ? errno : EIO;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0)
    err = replace ? (std::rename(partial.c_str(), path.c_str()) == 0 ? 0 : errno)
                  : rename_new(partial, path);
  if (err != 0) unlink(partial.c_str());
  return err;
}

FileLock::FileLock(const std::string& lock_path) : lock_path_(lock_path) {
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

std::string FileLock::record() const {
  std::string text;
  if (fd_ < 0) return text;
  char buf[4096];
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd_, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
    at += n;
  }
  return text;
}

bool FileLock::keep_record(const std::string& record) {
  if (fd_ < 0 || ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0) return false;
  return write_all(fd_, record) && fdatasync(fd_) == 0;
}

void FileLock::release() {
  if (fd_ < 0) return;
  unlink(lock_path_.c_str());
  close(fd_);
  fd_ = -1;
}

void FileLock::let_go() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
}

OpenedFile open_regular(const std::string& path) {
  OpenedFile f;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    f.error = errno;
    return f;
  }
  if (!S_ISREG(st.st_mode)) {
    f.type = st.st_mode & S_IFMT;
    return f;
  }
  // Not blocking, should a pipe take the file's place meanwhile; checked
  // again once open.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    f.error = errno;
    return f;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    f.type = st.st_mode & S_IFMT;
    close(fd);
    return f;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  f.fd = fd;
  return f;
}

bool read_small_file(const std::string& path, long long limit, std::string* text,
                     std::string* why) {
  const OpenedFile f = open_regular(path);
  if (f.fd < 0) {
    *why = f.error != 0 ? std::strerror(f.error) : "it is not a file";
    return false;
  }
  struct stat st;
  if (fstat(f.fd, &st) != 0 || st.st_size > limit) {
    *why = "it holds more than " + std::to_string(limit) + " bytes";
    close(f.fd);
    return false;
  }
  text->assign(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < text->size()) {
    const ssize_t n = read(f.fd, &(*text)[got], text->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(f.fd);
  text->resize(got);  // a file cut meanwhile
  return true;
}

namespace {

FileStamp stamp_from(const struct stat& st) {
  FileStamp f;
  f.dev = st.st_dev;
  f.ino = st.st_ino;
  f.size = static_cast<long long>(st.st_size);
  f.changed_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return f;
}

}  // namespace

FileStamp stamp_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? stamp_from(st) : FileStamp();
}

FileStamp stamp_of_open(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? stamp_from(st) : FileStamp();
}

}  // namespace platform
