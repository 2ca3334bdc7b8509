// The names beside a data file: each made here from the data file's (or
// the picture's) path, so that what the program writes where has one answer.
#include "platform/beside.h"

#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "platform/text.h"

namespace beside {

namespace {
// Shared by lock and is_lock, so a changed suffix still matches in both.
const char* const lock_suffix = ".heatmap-lock";
}  // namespace

std::string display_picture(const std::string& data_path) { return data_path + ".jpg"; }

std::string saved_picture(const std::string& data_path, const std::string& extension) {
  return data_path + extension;
}

std::string order_table(const std::string& data_path) { return data_path + ".order.txt"; }
std::string cdt(const std::string& data_path) { return data_path + ".cdt"; }
std::string gtr(const std::string& data_path) { return data_path + ".gtr"; }
std::string atr(const std::string& data_path) { return data_path + ".atr"; }

// The count is part of the name, so tables of 50 and 100 rows stand side by side: ".top50.txt",
// ".top100.txt".
std::string top_rows(const std::string& data_path, size_t n) {
  return data_path + ".top" + std::to_string(n) + ".txt";
}
std::string varying_rows(const std::string& data_path) { return data_path + ".varying.txt"; }
std::string named_header(const std::string& data_path) { return data_path + ".named.txt"; }

// hidden_beside shortens a long name but never the suffix, so is_lock still knows the result.
std::string lock(const std::string& path) { return platform::hidden_beside(path, lock_suffix); }

// Takes a bare file name, not a path: the first character must be the dot. At least one character
// must stand between that dot and the suffix, so ".heatmap-lock" itself is no lock.
bool is_lock(const std::string& name) {
  return name.size() > 1 + std::strlen(lock_suffix) && name[0] == '.' &&
         platform::ends_with(name, lock_suffix);
}

std::string own_record(const std::string& data_path) {
  return platform::hidden_beside(data_path, ".heatmap-written");
}

std::string kept_picture(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string extension = p.extension().string();  // ".jpg", or empty
  // No extension, or a lone dot as in "x.", leaves nothing to put after "kept-".
  if (extension.size() < 2) return platform::hidden_beside(path, ".kept");
  // With the format in the suffix, "x.jpg" and "x.tif" wait under different names.
  return platform::hidden_beside((p.parent_path() / p.stem()).string(),
                                 ".kept-" + extension.substr(1));
}

// Only builds the name; kept_name counts `n` up from 1 until one is free.
std::string yours(const std::string& path, int n) {
  const std::filesystem::path p(path);
  return (p.parent_path() / p.stem()).string() + ".yours" +
         (n == 1 ? std::string() : "-" + std::to_string(n)) + p.extension().string();
}

}  // namespace beside
