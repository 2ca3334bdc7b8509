// Test helpers that need no display: temporary folders, files, shell
// commands and tables of expression values.
#include "harness/support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace gui {

fs::path make_temp_dir() {
  std::string pattern = (fs::temp_directory_path() / "bwc-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

TempDir::TempDir() : path_(make_temp_dir()) {}
TempDir::~TempDir() {
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string sh(const std::string& command) {
  std::string result;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) result.append(buf, n);
    pclose(p);
  }
  return result;
}

void give_to(const fs::path& path, const std::string& user) {
  const std::string command = "chown -R " + quote(user) + " " + quote(path.string()) +
                              " && chmod -R a+rX " + quote(path.string());
  (void)std::system(command.c_str());
}

std::string expression_table(int rows, int columns) {
  std::mt19937 random(1);
  std::uniform_real_distribution<double> level(4, 10);
  std::string text = "gene";
  for (int c = 1; c <= columns; ++c) text += " s" + std::to_string(c);
  text += "\n";
  char cell[32];
  for (int r = 1; r <= rows; ++r) {
    text += "g" + std::to_string(r);
    for (int c = 1; c <= columns; ++c) {
      std::snprintf(cell, sizeof cell, " %.3f", level(random) + (c > columns / 2 && r % 2 ? 3 : 0));
      text += cell;
    }
    text += "\n";
  }
  return text;
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_text(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::pair<int, int> picture_size(const fs::path& file) {
  int w = 0, h = 0;
  std::sscanf(
      sh("/usr/bin/identify -format '%w %h' " + quote(file.string()) + " 2>/dev/null").c_str(),
      "%d %d", &w, &h);
  return {w, h};
}

}  // namespace gui
