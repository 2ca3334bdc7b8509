// Cuts across the trees of a heat map as R's cutree makes them: the joins
// above a height undone, the groups the branches below it, in the order
// drawn.
#include "map/cut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "table/cells.h"

namespace {

const std::vector<Join>& joins_of(const Map& map, Side side) {
  return side == Side::rows ? map.row_joins : map.column_joins;
}

int leaves_of(const Map& map, Side side) {
  return static_cast<int>(side == Side::rows ? map.rows.size() : map.columns.size());
}

// The heights at which joins are made, each once, lowest first.
std::vector<double> heights_of(const std::vector<Join>& joins) {
  std::vector<double> heights;
  for (const Join& j : joins) heights.push_back(j.height);
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  return heights;
}

const char* noun(Side side, size_t n) {
  return side == Side::rows ? (n == 1 ? "gene" : "genes") : (n == 1 ? "sample" : "samples");
}

std::string height_text(double h) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", h);
  return text;
}

}  // namespace

Cut cut_at(const Map& map, Side side, double height) {
  Cut cut;
  cut.side = side;
  cut.height = height;
  const std::vector<Join>& joins = joins_of(map, side);
  // The branches below the cut whose parent is above it (or that are the
  // root): each a group; every place under none a group of its own.
  std::vector<Cut::Group> branches;
  for (const Join& j : joins)
    if (j.height <= height &&
        (j.parent < 0 || joins[static_cast<size_t>(j.parent)].height > height))
      branches.push_back({j.first, j.last});
  std::sort(branches.begin(), branches.end(),
            [](const Cut::Group& a, const Cut::Group& b) { return a.first < b.first; });
  int place = 0;
  for (const Cut::Group& b : branches) {
    for (; place < b.first; ++place) cut.groups.push_back({place, place});
    cut.groups.push_back(b);
    place = b.last + 1;
  }
  for (const int n = leaves_of(map, side); place < n; ++place) cut.groups.push_back({place, place});
  return cut;
}

double tree_height_at(const Map& map, Side side, double x, double y) {
  const Panel& p = side == Side::rows ? map.row_tree_panel : map.column_tree_panel;
  return side == Side::rows ? p.ux0 + (x - p.x0) / (p.x1 - p.x0) * (p.ux1 - p.ux0)
                            : p.uy0 + (y - p.y0) / (p.y1 - p.y0) * (p.uy1 - p.uy0);
}

bool cut_moved(const Map& map, Cut* cut, bool more) {
  const std::vector<double> heights = heights_of(joins_of(map, cut->side));
  if (heights.empty()) return false;
  double to;
  if (more) {
    // Below the highest join the cut keeps: that join, and those of its
    // height, undone.
    const auto above = std::upper_bound(heights.begin(), heights.end(), cut->height);
    if (above == heights.begin()) return false;
    const double h = *(above - 1);
    if (above - 1 == heights.begin()) {
      to = h > 0 ? h / 2 : h - 1;
    } else {
      // Between it and the next join down; heights an ulp apart (as R's
      // often are) have no number between them, and the lower one is kept.
      const double below = *(above - 2);
      to = (h + below) / 2;
      if (!(to < h)) to = below;
    }
  } else {
    // Above the lowest join it undoes.
    const auto above = std::upper_bound(heights.begin(), heights.end(), cut->height);
    if (above == heights.end()) return false;
    const double h = *above;
    if (above + 1 == heights.end()) {
      to = h + std::max(std::abs(h) * 0.02, 1e-9);
    } else {
      to = (h + *(above + 1)) / 2;
      if (!(to < *(above + 1))) to = h;
    }
  }
  *cut = cut_at(map, cut->side, to);
  return true;
}

int group_of(const Cut& cut, int place) {
  const auto g = std::upper_bound(cut.groups.begin(), cut.groups.end(), place,
                                  [](int p, const Cut::Group& g) { return p < g.first; });
  return static_cast<int>(g - cut.groups.begin());
}

std::string cut_words(const Cut& cut) {
  std::string sizes;
  for (const Cut::Group& g : cut.groups)
    sizes += (sizes.empty() ? "" : ", ") + std::to_string(g.last - g.first + 1);
  const size_t n = cut.groups.size();
  return std::to_string(n) + (n == 1 ? " group of " : " groups of ") +
         (cut.side == Side::rows ? "genes" : "samples") + ": " + sizes + " (height " +
         height_text(cut.height) + ")";
}

std::string group_words(const Cut& cut, int group) {
  const Cut::Group& g = cut.groups[static_cast<size_t>(group) - 1];
  const size_t n = static_cast<size_t>(g.last - g.first + 1);
  return "group " + std::to_string(group) + " of " + std::to_string(cut.groups.size()) + ": " +
         std::to_string(n) + " " + noun(cut.side, n);
}

std::string cut_table(const Map& map, const Cut& cut) {
  // The row-name column's name heads the genes (gene, where it has none).
  std::string head = cut.side == Side::rows ? map.cells->header_name() : "sample";
  if (head.empty() || head.find_first_of("\t\r\n") != std::string::npos) head = "gene";
  const std::vector<int>& order = cut.side == Side::rows ? map.rows : map.columns;
  std::string text = head + "\tgroup\n";
  for (size_t g = 0; g < cut.groups.size(); ++g)
    for (int p = cut.groups[g].first; p <= cut.groups[g].last; ++p)
      text += listed_name(map, cut.side, order[static_cast<size_t>(p)]) + "\t" +
              std::to_string(g + 1) + "\n";
  return text;
}

std::string cut_gmt(const Map& map, const Cut& cut) {
  const std::string data = std::filesystem::path(map.data_path).filename().string();
  std::string text;
  for (size_t g = 0; g < cut.groups.size(); ++g) {
    text += "group" + std::to_string(g + 1) + "\t" + data + ": group " + std::to_string(g + 1) +
            " of " + std::to_string(cut.groups.size()) + " of the " +
            (cut.side == Side::rows ? "genes" : "samples") + ", cut at height " +
            height_text(cut.height);
    // The format knows no quotes: a tab or line break in a name is a blank.
    for (int p = cut.groups[g].first; p <= cut.groups[g].last; ++p) {
      std::string name = cut.side == Side::rows ? row_name(map, p) : column_name(map, p);
      std::replace_if(
          name.begin(), name.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; },
          ' ');
      text += "\t" + name;
    }
    text += "\n";
  }
  return text;
}

std::string cut_name(const Map& map, const Cut& cut) {
  return std::filesystem::path(map.data_path).filename().string() + ".groups-" +
         std::to_string(cut.groups.size()) + ".txt";
}
