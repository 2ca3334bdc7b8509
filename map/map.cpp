// What a heat map's picture holds, as R drew it, and what a point of the
// picture falls on.
#include "map/map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/text.h"
#include "table/cells.h"

namespace {

// Letters compared as English writes them, whatever the locale.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A name as names are compared, case aside.
std::string folded(const std::string& name) {
  std::string key;
  for (char c : name) key += folded(c);
  return key;
}

// The comparison goes byte by byte, so it folds only A to Z and other letters must match exactly.
// An empty text begins every name, which is why find_names turns blank input away first.
bool begins_with(const std::string& name, const std::string& text) {
  if (text.size() > name.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (folded(name[i]) != folded(text[i])) return false;
  return true;
}

}  // namespace

// Leaves come back numbered from 1, as R's merge holds them. With merge {-1,-3}, {-2,1} the walk
// starts at join 2, gives leaf 2, then opens join 1 for leaves 1 and 3: the order is 2, 1, 3. It
// relies on joins naming only earlier joins, which tree_of checks before it calls; otherwise the
// walk might not end.
std::vector<int> leaf_order(const Tree& tree) {
  std::vector<int> leaves;
  if (tree.merge.empty()) return leaves;
  // Depth first from the last join, without recursion: a tree of 60,000
  // leaves may be as deep.
  std::vector<int> members = {static_cast<int>(tree.merge.size())};
  while (!members.empty()) {
    const int m = members.back();
    members.pop_back();
    if (m < 0) {
      leaves.push_back(-m);
      continue;
    }
    const std::array<int, 2>& join = tree.merge[static_cast<size_t>(m) - 1];
    // The stack gives back the last member pushed, so the second goes in first for the first to be
    // drawn before it.
    members.push_back(join[1]);
    members.push_back(join[0]);
  }
  return leaves;
}

// The panel is half-open: its left and top edges belong to cells, its right and bottom edges do
// not. With left 100, right 300 and 4 columns, x = 250 is 0.75 of the way and falls on place 3.
// The two results are written only when a cell is found.
bool cell_at(const Map& map, double x, double y, int* place_down, int* place_across) {
  if (map.rows.empty() || map.columns.empty() || x < map.left || x >= map.right || y < map.top ||
      y >= map.bottom)
    return false;
  const int across = static_cast<int>(std::floor((x - map.left) / (map.right - map.left) *
                                                 static_cast<double>(map.columns.size())));
  const int down = static_cast<int>(
      std::floor((y - map.top) / (map.bottom - map.top) * static_cast<double>(map.rows.size())));
  // A point just inside the right or bottom edge may round up to a full share, which would give a
  // place one past the last.
  if (across < 0 || down < 0 || across >= static_cast<int>(map.columns.size()) ||
      down >= static_cast<int>(map.rows.size()))
    return false;
  *place_down = down;
  *place_across = across;
  return true;
}

// Two steps: the place drawn gives the table's row, and that row its name. The place is not
// checked, and the map must have its cells.
std::string row_name(const Map& map, int place) {
  return map.cells->row_name(static_cast<size_t>(map.rows[static_cast<size_t>(place)]));
}

std::string column_name(const Map& map, int place) {
  return map.cells->column_name(static_cast<size_t>(map.columns[static_cast<size_t>(place)]));
}

// Takes the table's own index, not a place drawn, so a caller holding a place looks it up in the
// map's rows or columns first, as cut_table does.
std::string listed_name(const Map& map, Side side, int index) {
  const TableCells& cells = *map.cells;
  const size_t i = static_cast<size_t>(index);
  const std::string name = side == Side::rows ? cells.row_name(i) : cells.column_name(i);
  if (name.find_first_of("\t\r\n") == std::string::npos) return name;
  // The row's name is field 0 of its line, so in the header the samples start at field 1.
  return side == Side::rows ? cells.raw_row(i)[0] : cells.raw_header()[i + 1];
}

std::vector<Found> find_names(const Map& map, const std::string& typed) {
  const size_t from = typed.find_first_not_of(" \t\r\n");
  // Blank text would match every name; past this test there is a character to keep, so the
  // trimming below has both its ends.
  if (from == std::string::npos || map.cells == nullptr) return {};
  const std::string text = typed.substr(from, typed.find_last_not_of(" \t\r\n") + 1 - from);
  std::vector<Found> whole, begun;
  const auto look = [&](Side side, size_t n, const auto& name_at) {
    std::vector<Found> prefixed;
    for (size_t place = 0; place < n; ++place) {
      const std::string name = name_at(map, static_cast<int>(place));
      if (!begins_with(name, text)) continue;
      // The name is known to begin with the text, so equal length makes it the whole name, case
      // aside.
      const bool is = name.size() == text.size();
      (is ? whole : prefixed).push_back({side, static_cast<int>(place), is});
    }
    begun.insert(begun.end(), prefixed.begin(), prefixed.end());
  };
  // The genes' whole names first, then those begun; then the samples'.
  std::vector<Found> found;
  look(Side::rows, map.rows.size(), row_name);
  found.insert(found.end(), whole.begin(), whole.end());
  found.insert(found.end(), begun.begin(), begun.end());
  // Both lists are shared by the two looks; left filled, the genes would be added again among the
  // samples.
  whole.clear(), begun.clear();
  look(Side::columns, map.columns.size(), column_name);
  found.insert(found.end(), whole.begin(), whole.end());
  found.insert(found.end(), begun.begin(), begun.end());
  return found;
}

std::vector<std::string> listed_names(const std::string& text) {
  // A blank splits only when no stronger separator is there, so "TP 53, MYC" keeps "TP 53" as one
  // name.
  const char* splits = text.find_first_of("\n\r\t,;") != std::string::npos ? "\n\r\t,;" : " ";
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find_first_of(splits, at), text.size());
    std::string name = text.substr(at, end - at);
    // For an all-blank piece this erases everything, and the next line then finds no last
    // character, where npos + 1 wraps to 0 and erases nothing more.
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    // The first spelling is kept: "TP53, MYC; tp53" gives TP53 and MYC.
    if (!name.empty() && seen.insert(folded(name)).second) names.push_back(name);
    at = end + 1;
  }
  if (names.size() < 2) names.clear();
  return names;
}

// Walks the map rather than the list, so a name that several rows or columns bear gives one entry
// for each, and there may be more found than names listed. Without cells every name is missing.
std::vector<Found> find_listed(const Map& map, const std::vector<std::string>& names,
                               std::vector<std::string>* missing) {
  // The names listed and those found, case aside.
  std::set<std::string> wanted;
  for (const std::string& n : names) wanted.insert(folded(n));
  std::set<std::string> had;
  std::vector<Found> found;
  const auto look = [&](Side side, size_t n, const auto& name_at) {
    for (size_t place = 0; place < n; ++place) {
      const std::string key = folded(name_at(map, static_cast<int>(place)));
      if (wanted.count(key) == 0) continue;
      had.insert(key);
      found.push_back({side, static_cast<int>(place), true});
    }
  };
  if (map.cells != nullptr) {
    look(Side::rows, map.rows.size(), row_name);
    look(Side::columns, map.columns.size(), column_name);
  }
  missing->clear();
  for (const std::string& n : names)
    if (had.count(folded(n)) == 0) missing->push_back(n);
  return found;
}

// Expects `listed` to count the same names that `missing` was drawn from, or the subtraction would
// wrap. With 14 listed, 2 missing and 15 found it says 12 of 14, then adds the 15 since the counts
// differ.
std::string listed_words(size_t listed, const std::vector<Found>& found,
                         const std::vector<std::string>& missing) {
  const size_t named = listed - missing.size();
  std::string words =
      std::to_string(named) + " of " + std::to_string(listed) + " names listed are found";
  if (found.size() != named)
    words += " (" + std::to_string(found.size()) +
             (found.size() == 1 ? " row or column)" : " rows or columns)");
  if (!missing.empty()) {
    words += "; not found: \"" + missing.front() + "\"";
    if (missing.size() > 1) words += " and " + std::to_string(missing.size() - 1) + " more";
  }
  return words + " (Ctrl+Enter shows them close up)";
}

std::string find_words(const std::string& typed, const std::vector<Found>& found, size_t at) {
  const size_t from = typed.find_first_not_of(" \t\r\n");
  const std::string text = from == std::string::npos
                               ? std::string()
                               : typed.substr(from, typed.find_last_not_of(" \t\r\n") + 1 - from);
  if (found.empty()) return "No gene or sample has a name that begins with \"" + text + "\"";
  if (found.size() == 1) return {};
  // Names are "alike" only if whole and on the first one's side. Two genes TP53 with a TP53BP1
  // make 2 of 3, so the wording falls back to names that begin with the text.
  const auto alike = std::count_if(found.begin(), found.end(), [&](const Found& f) {
    return f.whole && f.side == found.front().side;
  });
  const std::string which = std::to_string(at + 1) + " of " + std::to_string(found.size()) +
                            " (Return or F3 for the next)";
  if (alike == static_cast<long>(found.size()))
    return std::to_string(found.size()) +
           (found.front().side == Side::rows ? " genes" : " samples") + " are named \"" + text +
           "\": " + which;
  return std::to_string(found.size()) + " names begin with \"" + text + "\": " + which;
}

std::string found_name(const Map& map, const Found& f) {
  return f.side == Side::rows ? row_name(map, f.place) : column_name(map, f.place);
}

double column_width(const Map& map) {
  return map.columns.empty() ? 0 : (map.right - map.left) / static_cast<double>(map.columns.size());
}

double column_left(const Map& map, int place) { return map.left + place * column_width(map); }

double row_height(const Map& map) {
  return map.rows.empty() ? 0 : (map.bottom - map.top) / static_cast<double>(map.rows.size());
}

double row_top(const Map& map, int place) { return map.top + place * row_height(map); }

std::string shown_name(const std::string& name) {
  std::string shown;
  for (char c : name)
    shown += c == '\t'                ? "\xe2\x86\x92"
             : c == '\n' || c == '\r' ? "\xe2\x86\xb5"
                                      : std::string(1, c);
  return shown;
}

namespace {

const char* const ellipsis = "\xe2\x80\xa6";

// `text` of `n` characters at most: its start and its end, the middle cut.
std::string shortened(const std::string& text, size_t n) {
  std::vector<size_t> starts;  // of its characters
  for (size_t i = 0; i < text.size();
       i += platform::utf8_length(static_cast<unsigned char>(text[i])))
    starts.push_back(i);
  if (starts.size() <= n) return text;
  // The ellipsis takes one of the n characters: for n = 10 the head keeps 6 and the tail 3.
  // Cutting at character starts never splits a UTF-8 sequence.
  const size_t head = std::max<size_t>(1, n * 2 / 3), tail = n > head + 1 ? n - head - 1 : 0;
  return text.substr(0, starts[head]) + ellipsis +
         (tail > 0 ? text.substr(starts[starts.size() - tail]) : std::string());
}

}  // namespace

std::string cell_label(const Map& map, int place_down, int place_across, int width,
                       const std::function<int(const std::string&)>& measure) {
  const TableCells& cells = *map.cells;
  const size_t r = static_cast<size_t>(map.rows[static_cast<size_t>(place_down)]);
  const size_t c = static_cast<size_t>(map.columns[static_cast<size_t>(place_across)]);
  const char* const dot = " \xc2\xb7 ";
  // The row split once, whatever the label needs of it.
  const std::vector<std::string> fields = cells.fields(r);
  // Field 0 is the row's name, so column c is at c + 1; a row too short to reach it counts as
  // missing.
  std::string value = c + 1 < fields.size() ? fields[c + 1] : std::string();
  const bool missing = value == "NA" || value.find_first_not_of(" \t") == std::string::npos;
  // A value as the file writes it, whole: cut, it would read as another
  // number. The box is wide enough for any a table holds.
  if (missing) value = "NA";
  std::string colour;
  if (!map.clustered && !missing) {
    // The colour a Simple Heatmap shows: the row scaled.
    const std::vector<double> row = TableCells::scaled_fields(fields);
    const double scaled = c < row.size() ? row[c] : NAN;
    char text[48];
    if (std::isfinite(scaled)) std::snprintf(text, sizeof text, " (scaled %.2f)", scaled);
    colour = std::isfinite(scaled) ? text : " (not scaled: the row has no spread)";
  }
  std::string gene = shown_name(cells.row_name(r)), sample = shown_name(cells.column_name(c));
  const auto label = [&] { return gene + dot + sample + dot + value + colour; };
  if (width <= 0 || !measure) return label();
  // The longer name loses its middle first, a character at a time.
  for (size_t g = platform::utf8_count(gene), s = platform::utf8_count(sample);
       measure(label()) > width && (g > 8 || s > 8);) {
    (g >= s ? g : s) -= 1;
    gene = shortened(shown_name(cells.row_name(r)), g);
    sample = shortened(shown_name(cells.column_name(c)), s);
  }
  return label();
}
