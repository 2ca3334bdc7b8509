// The files the program writes beside a data file, known again by a record
// of what it wrote, and anything else at their names kept.
#include "platform/own_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "platform/beside.h"
#include "platform/files.h"
#include "platform/terminal.h"

namespace platform {

namespace {

// A file as written: its size, its time of change and a hash of its bytes.
struct Written {
  long long size = -1, changed_ns = 0;
  uint64_t hash = 0;
};

// FNV-1a, 64 bits: enough to tell an edit from the bytes written.
uint64_t hash_of(const std::string& bytes) {
  uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
  return h;
}

// A line about a record, once a run of the program for each record.
void say_once(const std::string& record, const std::string& line) {
  static std::set<std::string> said;
  if (said.insert(record + "\n" + line).second) say(line);
}

// The record: a line a file, its name then what was written, tab-parted.
// One that cannot be read (damaged, cut, too long, not a file) is said:
// the files at its names then count as the user's, once, and it is made
// anew as they are written.
std::map<std::string, Written> read_record(const std::string& data_path) {
  std::map<std::string, Written> record;
  const std::string name = beside::own_record(data_path);
  struct stat st;
  if (lstat(name.c_str(), &st) != 0 && errno == ENOENT) return record;
  std::string text, why;
  bool whole = read_small_file(name, 1 << 20, &text, &why);
  std::istringstream lines(text);
  for (std::string line; whole && std::getline(lines, line);) {
    // The name, which may hold a tab, before the last three fields.
    size_t tab = line.size();
    for (int field = 0; field < 3 && tab != std::string::npos && tab > 0; ++field)
      tab = line.rfind('\t', tab - 1);
    Written w;
    if (tab != std::string::npos && tab > 0 &&
        std::sscanf(line.c_str() + tab + 1, "%lld\t%lld\t%" SCNx64, &w.size, &w.changed_ns,
                    &w.hash) == 3)
      record[line.substr(0, tab)] = w;
  }
  if (whole && record.empty() && !text.empty()) {
    whole = false;
    why = "it holds none of the lines the program writes";
  }
  if (!whole)
    say_once(name, "the record " + name + " of the files the program wrote beside " + data_path +
                       " cannot be read (" + why +
                       "): the files at their names are kept as yours, and the record is made "
                       "anew");
  return whole ? record : std::map<std::string, Written>();
}

void write_record(const std::string& data_path, const std::map<std::string, Written>& record) {
  std::string text;
  char line[96];
  for (const auto& [name, w] : record) {
    std::snprintf(line, sizeof line, "\t%lld\t%lld\t%" PRIx64 "\n", w.size, w.changed_ns, w.hash);
    text += name + line;
  }
  const std::string name = beside::own_record(data_path);
  if (const int err = write_whole_file(name, text))
    say_once(name, "cannot write the record " + name + ": " + std::strerror(err) +
                       "; the files the program writes beside " + data_path +
                       " will be kept as yours");
}

std::string name_of(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Whether anything stands at the name: a file, a folder, or a link, even
// one that points nowhere.
bool taken(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string kept_name(const std::string& path) {
  for (int n = 1;; ++n) {
    const std::string name = beside::yours(path, n);
    // A name that cannot be looked at (too long, a folder that cannot be
    // searched) is no better further on: the rename then says why.
    if (!taken(name)) return name;
  }
}

bool is_own_file(const std::string& data_path, const std::string& path) {
  const std::map<std::string, Written> record = read_record(data_path);
  const auto w = record.find(name_of(path));
  if (w == record.end()) return false;
  // A link the user put there, or a file they made read-only, is theirs.
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0)
    return false;
  const FileStamp now = stamp_of(path);
  if (now.size != w->second.size || now.changed_ns != w->second.changed_ns) return false;
  std::string bytes, why;
  return read_small_file(path, now.size, &bytes, &why) && hash_of(bytes) == w->second.hash;
}

int write_own_file(const std::string& data_path, const std::string& path, const std::string& text,
                   std::string* kept) {
  kept->clear();
  if (taken(path) && !is_own_file(data_path, path)) {
    const std::string other = kept_name(path);
    if (std::rename(path.c_str(), other.c_str()) != 0) return errno;
    *kept = other;
  }
  if (const int err = write_whole_file(path, text)) {
    // Nothing written: the file that stood there goes back to its name.
    if (!kept->empty() && std::rename(kept->c_str(), path.c_str()) == 0) kept->clear();
    return err;
  }
  std::map<std::string, Written> record = read_record(data_path);
  const FileStamp written = stamp_of(path);
  record[name_of(path)] = {written.size, written.changed_ns, hash_of(text)};
  write_record(data_path, record);
  return 0;
}

void remove_own_file(const std::string& data_path, const std::string& path) {
  if (is_own_file(data_path, path)) unlink(path.c_str());
}

}  // namespace platform
