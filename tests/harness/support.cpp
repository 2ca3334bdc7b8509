// Test helpers that need no display: temporary folders, files, shell
// commands and tables of expression values.
#include "harness/support.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace gui {

fs::path make_temp_dir() {
  std::string pattern = (fs::temp_directory_path() / "bwc-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the six X's in place, so `pattern` must be writable, and
  // is the new directory's path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::string quote(const std::string& s) {
  std::string out = "'";
  // A single quote can't stand inside single quotes, so each one closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

TempDir::TempDir() : path_(make_temp_dir()) {}
TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken the owner's rights from this directory, and removal needs them back.
  // With `ec` passed, neither call throws a filesystem error out of the destructor.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

// Only standard output is collected, so callers that want errors too add 2>&1. The exit status is
// dropped, and a failed popen gives an empty string.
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
  // Capital X grants search on directories without making plain files executable. The chmod runs
  // only if the chown succeeded.
  const std::string command = "chown -R " + quote(user) + " " + quote(path.string()) +
                              " && chmod -R a+rX " + quote(path.string());
  (void)std::system(command.c_str());
}

std::string expression_table(int rows, int columns) {
  // The fixed seed makes the table repeatable.
  std::mt19937 random(1);
  std::uniform_real_distribution<double> level(4, 10);
  std::string text = "gene";
  for (int c = 1; c <= columns; ++c) text += " s" + std::to_string(c);
  text += "\n";
  char cell[32];
  for (int r = 1; r <= rows; ++r) {
    text += "g" + std::to_string(r);
    for (int c = 1; c <= columns; ++c) {
      // Odd rows get 3 added in the right-hand columns, which parts the two sample groups. With 5
      // columns, columns / 2 is 2, so s3 to s5 are raised.
      std::snprintf(cell, sizeof cell, " %.3f", level(random) + (c > columns / 2 && r % 2 ? 3 : 0));
      text += cell;
    }
    text += "\n";
  }
  return text;
}

std::string tied_table(int rows, int columns, std::mt19937& random) {
  // Whole part and decimal both come from 0 to 6, so at most 49 values exist and ties are
  // frequent. `chance` below 4 means about 4 cells in 100.
  std::uniform_int_distribution<int> level(0, 6), chance(0, 99);
  std::string text = "gene";
  for (int c = 1; c <= columns; ++c)
    text += (c % 7 == 0 ? " \"s " : " s") + std::to_string(c) + (c % 7 == 0 ? "\"" : "");
  text += "\n";
  for (int r = 1; r <= rows; ++r) {
    text += (r % 5 == 0 ? "\"g " : "g") + std::to_string(r) + (r % 5 == 0 ? "\"" : "");
    const bool constant = r == 2 && rows > 2;
    for (int c = 1; c <= columns; ++c) {
      // Missing values here and there, never a whole row or column of them.
      if (!constant && c > 1 && r > 1 && chance(random) < 4) {
        text += " NA";
        continue;
      }
      text +=
          " " + std::to_string(constant ? 3 : level(random)) + "." + std::to_string(level(random));
    }
    text += "\n";
  }
  return text;
}

std::string named_table() {
  // Letters alone: OCR takes a 1 for an I.
  const char* genes[] = {"PTEN", "MYC", "EGFR", "KRAS", "BRAF", "NRAS", "HRAS",
                         "ALK",  "MET", "KIT",  "RET",  "VHL",  "APC",  "ATM",
                         "FOS",  "JUN", "ABL",  "SRC",  "FLT",  "IDH"};
  const char* organs[] = {"Liver", "Kidney", "Heart", "Brain", "Lung", "Spleen"};
  std::string t = "gene";
  for (const char* o : organs) t += std::string("\t") + o;
  t += "\n";
  // The loop bounds repeat the lengths of `genes` and `organs`, so change them together.
  for (int r = 0; r < 20; ++r) {
    t += genes[r];
    for (int c = 0; c < 6; ++c) {
      char v[16];
      // The remainder spreads values without a random source. For r = 1, c = 2: 13 % 11 is 2, and
      // 5 + 2 + 3 + 0.26 gives 10.26.
      std::snprintf(v, sizeof v, "\t%.2f",
                    5 + ((r * 7 + c * 3) % 11) + (r % 2 ? 3.0 : 0) + c * 0.13);
      t += v;
    }
    t += "\n";
  }
  return t;
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_text(const fs::path& file, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so the text can be read back at
  // once. A failed write isn't reported.
  std::ofstream(file, std::ios::binary) << text;
}

namespace {

void put32(std::string& s, uint32_t v) {
  // Highest byte first, as PNG wants it: 400 becomes 00 00 01 90.
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift & 0xFF);
}

// A PNG chunk: its length, type, data and CRC.
std::string chunk(const std::string& type, const std::string& data) {
  std::string c;
  put32(c, static_cast<uint32_t>(data.size()));
  // The CRC covers type and data, whereas the length written before them counts the data alone.
  const std::string body = type + data;
  c += body;
  put32(c, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                       static_cast<uInt>(body.size()))));
  return c;
}

// The JPEG's segments as (marker, start): up to its first scan's data for
// the frame, and each scan's header.
struct Segment {
  unsigned char marker;
  // `at` is the offset of the marker's 0xFF byte, and `header_end` the offset just past the
  // segment's header.
  size_t at, header_end;
};
std::vector<Segment> segments(const std::string& j) {
  std::vector<Segment> found;
  // Starts after the two-byte start-of-image marker, which has no length field.
  for (size_t i = 2; i + 4 <= j.size();) {
    const unsigned char m = static_cast<unsigned char>(j[i + 1]);
    if (m == 0xD9) break;
    const size_t length =
        (static_cast<unsigned char>(j[i + 2]) << 8) | static_cast<unsigned char>(j[i + 3]);
    found.push_back({m, i, i + 2 + length});
    // The length counts its own two bytes but not the marker's two, hence the extra 2.
    i += 2 + length;
    // Inside a scan, FF 00 is a stuffed data byte and FF D0 to FF D7 are restart markers, so
    // neither ends it.
    if (m == 0xDA)  // the entropy-coded data, up to the next marker
      while (i + 1 < j.size() && !(j[i] == '\xff' && j[i + 1] != '\0' &&
                                   (static_cast<unsigned char>(j[i + 1]) < 0xD0 ||
                                    static_cast<unsigned char>(j[i + 1]) > 0xD7)))
        ++i;
  }
  return found;
}

}  // namespace

std::string png_claiming(int w, int h, bool interlaced, int rows) {
  std::string ihdr;
  put32(ihdr, static_cast<uint32_t>(w));
  put32(ihdr, static_cast<uint32_t>(h));
  // Eight bits per channel, RGB, then the compression and filter methods. The explicit length 4
  // keeps the zero bytes, which would otherwise end the literal.
  ihdr += std::string("\x08\x02\x00\x00", 4) + (interlaced ? '\x01' : '\x00');
  // Rows of black, each led by its filter byte.
  const std::string raw(static_cast<size_t>(rows) * (1 + 3 * static_cast<size_t>(w)), '\0');
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  compress(reinterpret_cast<Bytef*>(&packed[0]), &packed_size,
           reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
  // compress has replaced the upper bound in `packed_size` with the real size, so the unused tail
  // is cut off.
  packed.resize(packed_size);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", packed) +
         chunk("IEND", "");
}

std::string jpeg_claiming(std::string jpeg, int w, int h) {
  for (const Segment& s : segments(jpeg))
    if (s.marker == 0xC0 || s.marker == 0xC2) {
      // After marker, length and precision come height, then width, high byte first: 65000 is
      // stored as FD E8. The scan data stay those of the original size.
      jpeg[s.at + 5] = static_cast<char>(h >> 8);
      jpeg[s.at + 6] = static_cast<char>(h & 0xFF);
      jpeg[s.at + 7] = static_cast<char>(w >> 8);
      jpeg[s.at + 8] = static_cast<char>(w & 0xFF);
    }
  return jpeg;
}

std::string jpeg_with_empty_scans(const std::string& jpeg, int n) {
  Segment last{};
  for (const Segment& s : segments(jpeg))
    if (s.marker == 0xDA) last = s;
  const size_t end = jpeg.rfind("\xff\xd9");
  std::string out = jpeg.substr(0, end);
  // Copies only the last scan's header, with no coded data after it. If no scan was found, `last`
  // is all zero and nothing is added.
  for (int i = 0; i < n; ++i) out += jpeg.substr(last.at, last.header_end - last.at);
  return out + "\xff\xd9";
}

std::pair<int, int> picture_size(const fs::path& file) {
  int w = 0, h = 0;
  // When identify prints no size, sscanf leaves both numbers at 0, so an unreadable picture gives
  // {0, 0}.
  std::sscanf(
      sh("/usr/bin/identify -format '%w %h' " + quote(file.string()) + " 2>/dev/null").c_str(),
      "%d %d", &w, &h);
  return {w, h};
}

}  // namespace gui
