// The pictures a run of R is about to replace, moved aside under hidden
// names first, and the record of them in the data file's lock file.
#include "r/keep.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/beside.h"

namespace {

// The record: the mark, then for each hidden copy its state ("kept" or
// "dropped"), its name and its picture's name, each ended by a NUL, as
// names may hold any other byte. Names are of the lock file's folder.
const std::string mark = "Brindlewoodcraft5 hidden pictures\n";

struct Entry {
  std::string state, hidden, picture;
};

std::string name_of(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string record_of(const std::vector<KeptPicture>& kept, const char* state) {
  std::string r = mark;
  for (const KeptPicture& k : kept)
    if (k.was_there) {
      for (const std::string& field : {std::string(state), name_of(k.hidden), name_of(k.path)})
        r += field + '\0';
    }
  return r;
}

// The entries of a record; none when the text is not one of ours.
std::vector<Entry> entries_of(const std::string& record) {
  std::vector<Entry> entries;
  if (record.compare(0, mark.size(), mark) != 0) return entries;
  std::vector<std::string> fields;
  for (size_t at = mark.size(); at < record.size();) {
    const size_t end = record.find('\0', at);
    if (end == std::string::npos) break;  // cut short by a kill: the rest is not whole
    fields.push_back(record.substr(at, end - at));
    at = end + 1;
  }
  for (size_t i = 0; i + 2 < fields.size(); i += 3)
    entries.push_back({fields[i], fields[i + 1], fields[i + 2]});
  return entries;
}

// Whether anything (a file, a link) stands at `path`.
bool something_at(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool folder_at(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Carries out a record a killed run left in the folder `folder`: its kept
// copies back over what stands at their pictures' names, its dropped ones
// removed.
void carry_out(const std::string& folder, const std::string& record) {
  for (const Entry& e : entries_of(record)) {
    const std::string hidden = folder + "/" + e.hidden;
    if (!something_at(hidden)) continue;
    if (e.state == "kept")
      std::rename(hidden.c_str(), (folder + "/" + e.picture).c_str());
    else
      std::remove(hidden.c_str());
  }
}

}  // namespace

std::string empty_record() { return mark; }

std::vector<KeptPicture> keep_pictures(const std::vector<std::string>& paths,
                                       platform::FileLock& lock) {
  const std::string folder = platform::folder_of(lock.path());
  carry_out(folder, lock.record());
  std::vector<KeptPicture> kept;
  for (const std::string& path : paths) {
    if (std::any_of(kept.begin(), kept.end(), [&](const KeptPicture& k) { return k.path == path; }))
      continue;
    KeptPicture k{path, beside::kept_picture(path), something_at(path), false};
    // A name taken by a file of the user's is never written over.
    for (int n = 2; something_at(k.hidden) && n < 100; ++n)
      k.hidden = beside::kept_picture(path) + "-" + std::to_string(n);
    kept.push_back(k);
  }
  // Recorded before anything moves, so that a kill at any moment leaves a
  // record of all that may have moved.
  lock.keep_record(record_of(kept, "kept"));
  for (KeptPicture& k : kept)
    if (k.was_there && !folder_at(k.path) && !something_at(k.hidden))
      k.moved = std::rename(k.path.c_str(), k.hidden.c_str()) == 0;
  return kept;
}

std::vector<KeptPicture> restore_pictures(const std::vector<KeptPicture>& kept) {
  std::vector<KeptPicture> left;
  for (const KeptPicture& k : kept) {
    if (k.was_there && !k.moved) continue;  // never moved, so never harmed by a move
    if (k.moved) {
      if (std::rename(k.hidden.c_str(), k.path.c_str()) != 0) left.push_back(k);
    } else if (!folder_at(k.path)) {
      std::remove(k.path.c_str());
    }
  }
  return left;
}

void drop_kept_pictures(const std::vector<KeptPicture>& kept, platform::FileLock& lock) {
  std::vector<KeptPicture> moved;
  for (const KeptPicture& k : kept)
    if (k.moved) moved.push_back(k);
  lock.keep_record(record_of(moved, "dropped"));
}

void remove_dropped_pictures(const std::vector<KeptPicture>& kept) {
  for (const KeptPicture& k : kept)
    if (k.moved) std::remove(k.hidden.c_str());
}

void restore_leftovers(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* e = readdir(d)) names.push_back(e->d_name);
  closedir(d);
  for (const std::string& name : names) {
    if (!beside::is_lock(name)) continue;
    // Held, it is a live run's; taken, it is a killed program's, or
    // someone else's file, which has no record of ours and stays.
    platform::FileLock lock(dir + "/" + name);
    if (!lock.held()) continue;
    const std::string record = lock.record();
    if (record.compare(0, mark.size(), mark) != 0) {
      lock.let_go();
      continue;
    }
    carry_out(dir, record);
  }
}
