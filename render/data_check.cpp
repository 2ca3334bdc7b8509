// A first look at the data table before R reads it, for the faults R would
// not report but draw wrongly, or report only cryptically; the rest is R's.
#include "render/data_check.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);  // R's sep="": any run of white space
  for (std::string f; in >> f;) fields.push_back(f);
  return fields;
}

// R reads these as numbers, missing values or logicals, all of which
// data.matrix keeps as numbers.
bool numeric_for_r(const std::string& cell) {
  static const char* const words[] = {"NA",   "TRUE",  "FALSE", "T",    "F",
                                      "true", "false", "True",  "False"};
  for (const char* w : words)
    if (cell == w) return true;
  char* end = nullptr;
  std::strtod(cell.c_str(), &end);
  return end != cell.c_str() && *end == '\0';
}

// Whether R runs in a UTF-8 locale, judged as R does from LC_ALL, LC_CTYPE
// and LANG.
bool utf8_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string v = value;
    for (char& ch : v) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
  }
  return false;
}

}  // namespace

std::string data_table_problem(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> header;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // Quoting and comments change how R splits a line; R judges those.
    if (line.find_first_of("\"'#") != std::string::npos) return {};
    const std::vector<std::string> fields = fields_of(line);
    if (fields.empty()) continue;
    if (header.empty()) {
      header = fields;
      continue;
    }
    if (fields.size() != header.size())
      return "has " + std::to_string(fields.size()) + " fields on line " + std::to_string(number) +
             " but " + std::to_string(header.size()) + " in its header";
    for (size_t col = 1; col < fields.size(); ++col)
      if (!numeric_for_r(fields[col]))
        return "has a column that is not numeric: column " + std::to_string(col + 1) + " (" +
               header[col] + ") holds '" + fields[col] + "' on line " + std::to_string(number);
  }
  return {};
}

bool valid_utf8(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    // The sequence's length, and the range allowed for its second byte
    // (which rules out overlong forms and UTF-16 surrogates).
    size_t len = 1;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else if (c >= 0x80) {
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char b = s[i + k];
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
    }
    i += len;
  }
  return true;
}

std::string data_file_problem(const std::string& path) {
  if (utf8_locale() && !valid_utf8(path))
    return "has a name that is not valid UTF-8, which R cannot use in a UTF-8 locale; rename it";
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot be read: ") + std::strerror(errno);
  std::ostringstream text;
  text << in.rdbuf();
  return data_table_problem(text.str());
}
