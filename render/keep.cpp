// The pictures a run of R is about to replace, moved aside under hidden
// names first, so that a run that does not succeed leaves the folder as it was.
#include "render/keep.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string hidden_name(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = path.substr(dir.size());
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return dir + "." + name + ".kept";
  return dir + "." + name.substr(0, dot) + ".kept-" + name.substr(dot + 1);
}

std::vector<KeptPicture> keep_pictures(const std::vector<std::string>& paths) {
  std::vector<KeptPicture> kept;
  for (const std::string& path : paths) {
    if (std::any_of(kept.begin(), kept.end(), [&](const KeptPicture& k) { return k.path == path; }))
      continue;
    KeptPicture k{path, hidden_name(path), exists(path), false};
    if (k.was_there) k.moved = std::rename(path.c_str(), k.hidden.c_str()) == 0;
    kept.push_back(k);
  }
  return kept;
}

void restore_pictures(const std::vector<KeptPicture>& kept) {
  for (const KeptPicture& k : kept) {
    if (k.was_there && !k.moved) continue;  // never moved, so never harmed by a move
    // Also the copy a run the program did not see end left, when there is
    // no picture under the name itself.
    if (exists(k.hidden))
      std::rename(k.hidden.c_str(), k.path.c_str());
    else if (!k.was_there)
      std::remove(k.path.c_str());
  }
}

void drop_kept_pictures(const std::vector<KeptPicture>& kept) {
  for (const KeptPicture& k : kept) std::remove(k.hidden.c_str());
}
