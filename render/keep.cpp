// The pictures a run of R is about to replace, moved aside under hidden
// names first, so that a run that does not succeed leaves the folder as it was.
#include "render/keep.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/files.h"

namespace {

// ".x.txt.kept-jpg" as dropped: ".x.txt.dropped-jpg", and back.
std::string dropped_name(const std::string& hidden) {
  const size_t kept = hidden.rfind(".kept");
  return hidden.substr(0, kept) + ".dropped" + hidden.substr(kept + 5);
}
std::string kept_of_dropped(const std::string& name) {
  const size_t dropped = name.rfind(".dropped");
  if (dropped == std::string::npos) return {};
  return name.substr(0, dropped) + ".kept" + name.substr(dropped + 8);
}

// Whether anything (a file, a link) stands at `path`.
bool something_at(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string hidden_name(const std::string& path) {
  const size_t name = path.find_last_of('/') + 1;  // 0 when there is no folder
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot <= name) return platform::hidden_beside(path, ".kept");
  return platform::hidden_beside(path.substr(0, dot), ".kept-" + path.substr(dot + 1));
}

std::vector<KeptPicture> keep_pictures(const std::vector<std::string>& paths) {
  std::vector<KeptPicture> kept;
  for (const std::string& path : paths) {
    if (std::any_of(kept.begin(), kept.end(), [&](const KeptPicture& k) { return k.path == path; }))
      continue;
    // A hidden copy already there is the last picture a run finished, left
    // by a program that was killed: what stands at the name is the
    // leftover of the run nobody saw end, and gives way to it.
    const std::string hidden = hidden_name(path);
    if (something_at(hidden)) std::rename(hidden.c_str(), path.c_str());
    std::remove(dropped_name(hidden).c_str());  // the same program's, killed before removing it
    KeptPicture k{path, hidden, something_at(path), false};
    if (k.was_there) k.moved = std::rename(path.c_str(), k.hidden.c_str()) == 0;
    kept.push_back(k);
  }
  return kept;
}

void restore_pictures(const std::vector<KeptPicture>& kept) {
  for (const KeptPicture& k : kept) {
    if (k.was_there && !k.moved) continue;  // never moved, so never harmed by a move
    if (something_at(k.hidden))
      std::rename(k.hidden.c_str(), k.path.c_str());
    else if (!k.was_there)
      std::remove(k.path.c_str());
  }
}

void drop_kept_pictures(const std::vector<KeptPicture>& kept) {
  for (const KeptPicture& k : kept)
    if (std::rename(k.hidden.c_str(), dropped_name(k.hidden).c_str()) != 0)
      std::remove(k.hidden.c_str());
}

void remove_dropped_pictures(const std::vector<KeptPicture>& kept) {
  for (const KeptPicture& k : kept) std::remove(dropped_name(k.hidden).c_str());
}

std::string picture_of_hidden(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return {};
  const size_t kept = name.rfind(".kept");
  if (kept == std::string::npos || kept == 0) return {};
  const std::string rest = name.substr(kept + 5);
  if (rest.empty()) return name.substr(1, kept - 1);
  if (rest[0] != '-' || rest.size() < 2) return {};
  return name.substr(1, kept - 1) + "." + rest.substr(1);
}

void restore_leftovers(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* e = readdir(d)) names.push_back(e->d_name);
  closedir(d);
  const std::string folder = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  for (const std::string& name : names) {
    // A lock file no run holds is a killed program's too: taken and let
    // go, it is removed, and one a run holds stays.
    if (const std::string data = platform::file_of_lock(name); !data.empty()) {
      platform::FileLock stale(folder + data);
      continue;
    }
    if (!picture_of_hidden(kept_of_dropped(name)).empty()) {
      std::remove((folder + name).c_str());
      continue;
    }
    const std::string picture = picture_of_hidden(name);
    if (picture.empty()) continue;
    // The data file a picture is named after: the picture's name less its
    // extension. A run on it that still holds its lock is not over.
    const size_t dot = picture.find_last_of('.');
    if (dot == std::string::npos || platform::locked_elsewhere(folder + picture.substr(0, dot)))
      continue;
    std::rename((folder + name).c_str(), (folder + picture).c_str());
  }
}
