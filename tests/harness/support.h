// Test helpers that need no display: temporary folders, files, shell
// commands, tables of expression values, and waiting for a condition.
#pragma once

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <utility>

namespace gui {

namespace fs = std::filesystem;
using std::chrono::seconds;

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A fresh directory that the caller removes.
fs::path make_temp_dir();

// Makes `dir` the working directory of the test process while it lives.
class ScopedCwd {
 public:
  explicit ScopedCwd(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~ScopedCwd() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// Output of a shell command line.
std::string sh(const std::string& command);
// `s` quoted for the shell.
std::string quote(const std::string& s);

// Hands the path to `user` (recursively) with everyone allowed to read it.
void give_to(const fs::path& path, const std::string& user);

// Whole text of a file; empty when it cannot be read.
std::string read_text(const fs::path& file);
void write_text(const fs::path& file, const std::string& text);
// A table of `rows` genes (g1, g2, ...) by `columns` samples (s1, ...) of
// expression-like values, two groups of samples apart in half the genes;
// the same for the same arguments.
std::string expression_table(int rows, int columns);

// A table of `rows` by `columns` as clustering meets them: values from a
// few levels (so that ties come), some missing, and a constant row, names
// quoted now and then.
std::string tied_table(int rows, int columns, std::mt19937& random);

// A table that OCR reads well: 20 genes and 6 organs by name, values with
// two decimals, tab-separated.
std::string named_table();

// Odd pictures, as a damaged disk, an attack or another tool may leave
// them: a PNG whose header says `w` by `h` (interlaced or not) holding
// `rows` rows of data; a JPEG's bytes with the size in its header changed;
// a progressive JPEG's bytes with `n` more, empty, scans before its end.
std::string png_claiming(int w, int h, bool interlaced, int rows);
std::string jpeg_claiming(std::string jpeg, int w, int h);
std::string jpeg_with_empty_scans(const std::string& jpeg, int n);

// Width and height of a picture file, as ImageMagick reads it.
std::pair<int, int> picture_size(const fs::path& file);

// Polls `done` until it is true or the limit passes.
template <typename F>
bool eventually(F done, seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace gui
