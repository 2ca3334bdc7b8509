// Picking from a heat map in the real program, as a person does: a click
// on a join of either tree picks its branch, Up its parent, Escape nothing;
// Shift and a drag pick a block; Ctrl+C copies it (read back from the
// clipboard) and Ctrl+S saves it, asking before it writes over a file. A
// picture without a map picks nothing, and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <sstream>

#include "decode/png.h"
#include "harness/gui.h"
#include "harness/judge.h"
#include "map/colours.h"
#include "map/report.h"
#include "map/selection.h"
#include "map/tree.h"
#include "r/map_profile.h"
#include "table/cells.h"

namespace {

using gui::seconds;

class Picking : public ::testing::Test {
 protected:
  void SetUp() override {
    launch = gui::launch_in(dir.path());
    gui::write_text(dir.path() / "organs.txt", gui::named_table());
  }
  // The map the program will have: temp.R's run under its profile.
  void map_as_drawn(const std::string& name = "organs.txt", bool clustered = true) {
    const std::string text = gui::read_text(dir.path() / name);
    gui::write_text(dir.path() / "p.R", map_profile_text("report.txt", ""));
    gui::write_text(dir.path() / "t.R",
                    r_script_text(name, {"green", "red", clustered, SaveFormat::tiff}));
    gui::sh("cd " + gui::quote(dir.path().string()) + " && R_PROFILE=p.R Rscript t.R 2>&1");
    map.cells = std::make_shared<const TableCells>(std::make_shared<const std::string>(text));
    ASSERT_FALSE(read_map_report(gui::read_text(dir.path() / "report.txt"),
                                 static_cast<long>(map.cells->rows()),
                                 static_cast<long>(map.cells->columns()), &map));
    map.data_path = (dir.path() / name).string();
    map.clustered = clustered;
    map.row_joins = drawn_joins(map, Side::rows);
    map.column_joins = drawn_joins(map, Side::columns);
  }
  // R's own drawing of organs.txt, apart from the program: where its joins
  // lie and what their branches hold; and the file's fields, split by
  // its tabs.
  void judge() {
    gui::write_text(dir.path() / "judge.R",
                    gui::r_judge("organs.txt", {"green", "red", true, SaveFormat::tiff}));
    r = gui::read_r_judge(
        gui::sh("cd " + gui::quote(dir.path().string()) + " && Rscript judge.R 2>/dev/null"));
    row_joins = gui::r_joins(r, true);
    column_joins = gui::r_joins(r, false);
    ASSERT_EQ(row_joins.size(), 19u);
    ASSERT_EQ(column_joins.size(), 5u);
    std::istringstream lines(gui::read_text(dir.path() / "organs.txt"));
    for (std::string line; std::getline(lines, line);) {
      fields.emplace_back();
      std::istringstream cells(line);
      for (std::string f; std::getline(cells, f, '\t');) fields.back().push_back(f);
    }
  }
  void click_r_join(const gui::RJoin& j) { gui::click(viewer, at(j.x), at(j.y)); }
  // The names of genes (rows of the file, from 0) or samples, a line each.
  std::string names_of(const std::vector<int>& leaves, bool rows) const {
    std::string text;
    for (int i : leaves) text += (rows ? fields[i + 1][0] : fields[0][i + 1]) + "\n";
    return text;
  }
  // The table of those rows and columns (from 0) as the file writes them.
  std::string table_of(const std::vector<int>& rows, const std::vector<int>& columns) const {
    std::string text = fields[0][0];
    for (int c : columns) text += "\t" + fields[0][c + 1];
    text += "\n";
    for (int row : rows) {
      text += fields[row + 1][0];
      for (int c : columns) text += "\t" + fields[row + 1][c + 1];
      text += "\n";
    }
    return text;
  }
  std::vector<int> drawn_columns() const {
    std::vector<int> c;
    for (int i : r.col_ind) c.push_back(i - 1);
    return c;
  }
  void start(const std::string& name = "organs.txt", bool clustered = true) {
    program = std::make_unique<gui::Program>(launch);
    main = gui::wait_window("Brindlewoodcraft5");
    if (!clustered) gui::click(main, 325, 257);  // Simple Heatmap
    viewer = gui::create_from(main, name);
    ASSERT_EQ(viewer.w, 1000) << program->err();
  }
  // The box the pointer, resting on the cell at these places, brings.
  std::string box_at(int down, int across, const std::string& language = "eng", int* left = nullptr,
                     int* right = nullptr) {
    const int wx = at(column_left(map, across) + column_width(map) / 2);
    const int wy = at(row_top(map, down) + row_height(map) / 2);
    gui::sh("xdotool mousemove --window " + viewer.id + " " + std::to_string(wx + 3) + " " +
            std::to_string(wy) + " mousemove --window " + viewer.id + " " + std::to_string(wx) +
            " " + std::to_string(wy));
    return gui::wait_box(viewer, 255, 255, 225, seconds(5), language, left, right);
  }
  // A picture point, in the window of the fitted view.
  static int at(double picture) { return 10 + static_cast<int>(picture * 1000.0 / 4724); }
  std::string clipboard() const { return gui::sh("xclip -o -selection clipboard 2>/dev/null"); }
  std::string copied() {
    gui::key(viewer, "ctrl+c");
    return clipboard();
  }
  // The line along the viewer's foot.
  std::string said() { return gui::ocr_line(viewer, 5, 967, 990, 32); }

  gui::XServer x;
  gui::TempDir dir;
  gui::Launch launch;
  std::unique_ptr<gui::Program> program;
  gui::Window main, viewer;
  Map map;
  gui::RDrawn r;
  std::vector<gui::RJoin> row_joins, column_joins;
  std::vector<std::vector<std::string>> fields;
};

// A branch of several genes (three or more, short of the whole tree) whose
// parent is not the root, so that Up picks another branch.
int branch_of_some(const std::vector<gui::RJoin>& joins) {
  const int root = static_cast<int>(joins.size()) - 1;
  for (int k = root - 1; k >= 0; --k)
    if (joins[k].leaves.size() >= 3 && joins[k].parent != root) return k;
  return root;
}

// What is picked and copied is worked out from R's own drawing alone: the
// joins where R drew them, their branches' genes and samples in the order
// drawn, and the cells as the data file writes them.
TEST_F(Picking, ABranchOfEachTreeItsParentAndABlockAreCopied) {
  judge();
  start();
  const int k = branch_of_some(row_joins);
  click_r_join(row_joins[k]);
  EXPECT_EQ(copied(), names_of(row_joins[k].leaves, true));
  EXPECT_NE(said().find(std::to_string(row_joins[k].leaves.size()) + " genes"), std::string::npos)
      << said();
  gui::key(viewer, "Up");
  EXPECT_EQ(copied(), names_of(row_joins[row_joins[k].parent].leaves, true));
  gui::key(viewer, "Escape");
  gui::key(viewer, "ctrl+c");
  EXPECT_NE(said().find("Nothing is picked"), std::string::npos) << said();

  const int c = branch_of_some(column_joins);
  click_r_join(column_joins[c]);
  EXPECT_EQ(copied(), names_of(column_joins[c].leaves, false));

  // Shift and a drag from one cell's middle to another's: the rows 3 to 7
  // from the top (R draws rowInd from the bottom up), the columns 1 to 4.
  const double cw = (r.right - r.left) / 6, rh = (r.bottom - r.top) / 20;
  gui::sh("xdotool keydown shift");
  gui::drag(viewer, at(r.left + 1.5 * cw), at(r.top + 3.5 * rh), at(r.left + 4.5 * cw),
            at(r.top + 7.5 * rh));
  gui::sh("xdotool keyup shift");
  std::vector<int> rows, columns;
  for (int place = 3; place <= 7; ++place) rows.push_back(r.row_ind[19 - place] - 1);
  for (int place = 1; place <= 4; ++place) columns.push_back(r.col_ind[place] - 1);
  EXPECT_EQ(copied(), table_of(rows, columns));

  // At natural size a pixel of the screen is one of the picture's: a join
  // is picked only where R drew it, not a few pixels beside.
  const gui::RJoin& j = row_joins[row_joins[k].parent];
  gui::key_at(viewer, at(j.x), at(j.y), "1");
  gui::click(viewer, at(j.x), at(j.y));
  EXPECT_EQ(copied(), names_of(j.leaves, true));
  EXPECT_TRUE(program->running());
}

// R's groups of the genes' tree it drew, cut at `height`: the table a cut
// copies, its genes in the order drawn, each with its group, the groups
// numbered from the top.
std::string r_groups(const gui::TempDir& dir, const gui::RDrawn& r, double height) {
  std::string merge, heights;
  for (size_t k = 0; k < r.row_merge.size(); ++k) {
    merge += (k ? ", " : "") + std::to_string(r.row_merge[k][0]) + ", " +
             std::to_string(r.row_merge[k][1]);
    char h[40];
    std::snprintf(h, sizeof h, "%s%.17g", k ? ", " : "", r.row_height[k]);
    heights += h;
  }
  std::string top_down;
  for (size_t i = r.row_ind.size(); i-- > 0;)
    top_down += std::to_string(r.row_ind[i]) + (i ? ", " : "");
  char h[40];
  std::snprintf(h, sizeof h, "%.17g", height);
  gui::write_text(dir.path() / "cut.R",
                  "t <- read.delim('organs.txt', stringsAsFactors = FALSE)\n"
                  "tree <- structure(list(merge = matrix(c(" +
                      merge + "), ncol = 2, byrow = TRUE), height = c(" + heights +
                      ")), class = 'hclust')\n"
                      "order <- c(" +
                      top_down +
                      ")\n"
                      "g <- cutree(tree, h = " +
                      h +
                      ")\n"
                      "g <- match(g, unique(g[order]))\n"
                      "cat('gene\\tgroup\\n', paste0(t$gene[order], '\\t', g[order], '\\n'), "
                      "sep = '')\n");
  return gui::sh("cd " + gui::quote(dir.path().string()) + " && Rscript cut.R 2>&1");
}

// Ctrl and a click on the genes' tree cuts it where it is clicked: R's
// cutree there, copied as a table; ] one group more (the next join down),
// [ one fewer, a click on a band picks its group, Escape removes the cut.
TEST_F(Picking, ACutOfTheGenesTreeGivesRsGroupsAndMovesAJoinAtATime) {
  judge();
  std::vector<double> heights(r.row_height);
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  ASSERT_GE(heights.size(), 5u);
  // Two joins high in the tree with clear room between them and below:
  // a click between them, so that a pixel's rounding cannot pass one.
  size_t i = heights.size() - 2;
  while (i > 1 && !(heights[i + 1] - heights[i] > 1 && heights[i] - heights[i - 1] > 1)) --i;
  ASSERT_GT(i, 1u);
  const auto x_of = [&](double h) {
    for (size_t k = 0; k < row_joins.size(); ++k)
      if (r.row_height[k] == h) return row_joins[k].x;
    return 0.0;
  };
  start();
  const int wx = at((x_of(heights[i]) + x_of(heights[i + 1])) / 2);
  gui::sh("xdotool keydown ctrl");
  gui::click(viewer, wx, at(row_joins.back().y));
  gui::sh("xdotool keyup ctrl");
  const std::string cut = r_groups(dir, r, (heights[i] + heights[i + 1]) / 2);
  EXPECT_EQ(copied(), cut);
  EXPECT_NE(said().find("groups of genes"), std::string::npos) << said();
  gui::key(viewer, "bracketright");
  EXPECT_EQ(copied(), r_groups(dir, r, (heights[i - 1] + heights[i]) / 2));
  gui::key(viewer, "bracketleft");
  EXPECT_EQ(copied(), cut);
  // It stays through a zoom and back.
  gui::key_at(viewer, 500, 500, "1");
  gui::key_at(viewer, 500, 500, "0");
  EXPECT_EQ(copied(), cut);
  // The top row's group, by its band: its genes picked as a branch.
  gui::click(viewer, at(r.left) - 5, at(r.top) + 2);
  std::string first_group;
  for (size_t at = 0, end; (end = cut.find('\n', at)) != std::string::npos; at = end + 1)
    if (cut.compare(end - 2, 2, "\t1") == 0) first_group += cut.substr(at, end - at - 2) + "\n";
  EXPECT_EQ(copied(), first_group);
  gui::key(viewer, "Escape");  // the pick
  // At either end the cut goes no further, and says why.
  const auto presses = [&](const char* key) {
    std::string keys;
    for (size_t k = 0; k <= row_joins.size(); ++k) keys += std::string(key) + " ";
    return keys;
  };
  gui::key(viewer, presses("bracketleft"));
  EXPECT_NE(said().find("No fewer groups: the genes are one group"), std::string::npos) << said();
  gui::key(viewer, presses("bracketright"));
  EXPECT_NE(said().find("No more groups: every gene is a group of its own"), std::string::npos)
      << said();
  const std::string each = copied();
  EXPECT_EQ(std::count(each.begin(), each.end(), '\n'), 21) << each;
  EXPECT_EQ(each.substr(each.size() - 4), "\t20\n") << each;
  gui::key(viewer, "Escape");  // the cut
  gui::key(viewer, "ctrl+c");
  EXPECT_NE(said().find("Nothing is picked"), std::string::npos) << said();
  EXPECT_TRUE(program->running());
}

// Enter on a picked branch opens its close-up: its title, every cell in
// the colour R gave it, the genes' and samples' names in the order drawn
// (OCR); Ctrl+Enter in the find field shows a gene found alone.
TEST_F(Picking, ACloseUpOfABranchShowsRsColoursAndEveryName) {
  judge();
  map_as_drawn();
  start();
  const gui::RJoin& branch = row_joins[static_cast<size_t>(branch_of_some(row_joins))];
  click_r_join(branch);
  gui::key(viewer, "Return");
  const size_t genes = branch.leaves.size();
  gui::Window close =
      gui::wait_window("organs.txt: " + std::to_string(genes) + " genes x 6 samples");
  ASSERT_FALSE(close.id.empty()) << said();
  gui::settle(close);
  const int cell = 18;
  std::vector<int> across(6);
  for (int c = 0; c < 6; ++c) across[static_cast<size_t>(c)] = c;
  const std::vector<unsigned char> px = gui::window_pixels(close);
  for (size_t r = 0; r < genes; ++r) {
    const int place = static_cast<int>(
        std::find(map.rows.begin(), map.rows.end(), branch.leaves[r]) - map.rows.begin());
    const std::vector<std::optional<Colour>> colours = row_colours(map, place, across);
    for (size_t c = 0; c < 6; ++c) {
      ASSERT_TRUE(colours[c]);
      const size_t at =
          3 * ((r * cell + cell / 2) * static_cast<size_t>(close.w) + c * cell + cell / 2);
      EXPECT_EQ((Colour{px[at], px[at + 1], px[at + 2]}), *colours[c]) << r << "," << c;
    }
  }
  const int cells_h = static_cast<int>(genes) * cell;
  std::string read = gui::ocr_block(close, 6 * cell, 0, close.w - 6 * cell - 20, cells_h);
  read.erase(std::remove(read.begin(), read.end(), ' '), read.end());
  EXPECT_EQ(read, names_of(branch.leaves, true));
  read = gui::ocr_block(close, 0, cells_h + 3, 6 * cell, 50, 90);  // above the scrollbar
  read.erase(std::remove(read.begin(), read.end(), ' '), read.end());
  EXPECT_EQ(read, names_of(drawn_columns(), false));
  // Ctrl+S saves its table, offered beside the data; Shift+Ctrl+S the
  // close-up as a picture, cell for cell.
  gui::key(close, "ctrl+s");
  gui::key(gui::wait_window("Save the close-up"), "Return");
  const gui::fs::path table =
      dir.path() / ("organs.txt.close-up-" + std::to_string(genes) + "x6.txt");
  ASSERT_TRUE(gui::eventually([&] { return gui::fs::exists(table); }, seconds(10)))
      << program->err();
  EXPECT_EQ(gui::read_text(table), table_of(branch.leaves, drawn_columns()));
  gui::key(close, "shift+ctrl+s");
  gui::key(gui::wait_window("Save the close-up"), "Return");
  const gui::fs::path png =
      dir.path() / ("organs.txt.close-up-" + std::to_string(genes) + "x6.png");
  ASSERT_TRUE(gui::eventually([&] { return gui::fs::exists(png); }, seconds(10))) << program->err();
  PngFile saved(png.string());
  ASSERT_TRUE(saved.ok());
  Pixels picture{saved.width(), saved.height(), 3, {}};
  picture.data.resize(3 * static_cast<size_t>(picture.w) * static_cast<size_t>(picture.h));
  KeptRows kept(&picture);
  ASSERT_TRUE(saved.decode_rows(kept));
  ASSERT_GE(picture.h, cells_h);
  for (size_t r = 0; r < genes; ++r)
    for (size_t c = 0; c < 6; ++c) {
      const size_t y = r * cell + cell / 2, x = c * cell + cell / 2;
      const size_t at = 3 * (y * static_cast<size_t>(close.w) + x);
      const size_t in = 3 * (y * static_cast<size_t>(picture.w) + x);
      EXPECT_EQ((Colour{picture.data[in], picture.data[in + 1], picture.data[in + 2]}),
                (Colour{px[at], px[at + 1], px[at + 2]}))
          << r << "," << c;
    }
  gui::key(close, "Escape");

  gui::key(viewer, "Escape");
  gui::key(viewer, "ctrl+f");
  gui::type(viewer, "KRAS");
  gui::key(viewer, "ctrl+Return");
  close = gui::wait_window("organs.txt: 1 gene x 6 samples");
  ASSERT_FALSE(close.id.empty());
  gui::key(close, "Escape");

  // A list pasted, as a spreadsheet's column comes: one name missing, one
  // twice; its close-up holds the genes found in the map's order.
  gui::key(viewer, "ctrl+f End shift+Home BackSpace");
  gui::sh(
      "printf 'KRAS\\nmyc\\nNOPE\\nKRAS\\nPTEN\\n' | xclip -selection clipboard >/dev/null 2>&1");
  gui::key(viewer, "ctrl+v Return");
  const std::string words = gui::ocr_line(viewer, 355, 960, 640, 40);
  EXPECT_NE(words.find("3 of 4 names listed are found"), std::string::npos) << words;
  EXPECT_NE(words.find("NOPE"), std::string::npos) << words;
  gui::key(viewer, "ctrl+Return");
  close = gui::wait_window("organs.txt: 3 genes x 6 samples");
  ASSERT_FALSE(close.id.empty());
  std::vector<int> listed;
  for (int place = 0; place < 20; ++place) {
    const std::string name = row_name(map, place);
    if (name == "KRAS" || name == "MYC" || name == "PTEN") listed.push_back(map.rows[place]);
  }
  read = gui::ocr_block(close, 6 * cell, 0, close.w - 6 * cell - 20, 3 * cell);
  read.erase(std::remove(read.begin(), read.end(), ' '), read.end());
  EXPECT_EQ(read, names_of(listed, true));
  EXPECT_TRUE(program->running());
}

// A table of 300 genes by 40 samples that OCR reads well: names of
// letters alone ("PKAB", "SPHAA").
std::string lettered_table() {
  const auto letters = [](int i) {
    std::string name = "P";
    for (int k = 0; k < 3; ++k, i /= 26) name += static_cast<char>('A' + i % 26);
    return name;
  };
  std::string text = "gene";
  for (int c = 0; c < 40; ++c) text += " S" + letters(c * 7);
  for (int r = 0; r < 300; ++r) {
    text += "\n" + letters(r * 11);
    for (int c = 0; c < 40; ++c) text += " " + std::to_string((r * 13 + c * 7) % 23 + (r % 3) * 5);
  }
  return text + "\n";
}

// The lines OCR read, blanks aside, and how many of them are, in turn,
// the names expected.
int read_in_order(const std::string& read, const std::vector<std::string>& names) {
  std::istringstream lines(read);
  int same = 0;
  size_t at = 0;
  for (std::string line; std::getline(lines, line) && at < names.size();) {
    line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
    if (line.empty()) continue;
    same += line == names[at++];
  }
  return same;
}

// On a clustered map of 300 rows, Enter on a picked branch of a few
// dozen genes opens a close-up whose genes' and samples' names OCR reads,
// in the map's order.
TEST_F(Picking, ACloseUpOfAFewDozenOfThreeHundredGenesReads) {
  gui::write_text(dir.path() / "many.txt", lettered_table());
  map_as_drawn("many.txt");
  start("many.txt");
  const auto branch = std::find_if(map.row_joins.begin(), map.row_joins.end(), [](const Join& j) {
    return j.last - j.first + 1 >= 20 && j.last - j.first + 1 <= 40;
  });
  ASSERT_NE(branch, map.row_joins.end());
  gui::click(viewer, at(branch->x0), at((branch->y0 + branch->y1) / 2));
  gui::key(viewer, "Return");
  const int genes = branch->last - branch->first + 1, cell = 18;
  const gui::Window close =
      gui::wait_window("many.txt: " + std::to_string(genes) + " genes x 40 samples");
  ASSERT_FALSE(close.id.empty()) << said();
  gui::settle(close);
  std::vector<std::string> rows, columns;
  for (int p = branch->first; p <= branch->last; ++p) rows.push_back(row_name(map, p));
  for (int p = 0; p < 40; ++p) columns.push_back(column_name(map, p));
  const std::string genes_read =
      gui::ocr_block(close, 40 * cell, 0, close.w - 40 * cell - 20, genes * cell);
  EXPECT_GE(read_in_order(genes_read, rows), genes * 9 / 10) << genes_read;
  const std::string samples_read = gui::ocr_block(close, 0, genes * cell + 3, 40 * cell, 60, 90);
  EXPECT_GE(read_in_order(samples_read, columns), 36) << samples_read;
}

// Zoomed in as far as the wheel goes, in the middle of a map of 300 rows
// and 40 columns, the names of the rows and columns in view are written
// beside them (read by OCR: rows next to each other in the map's order);
// at the fitted view, where R's labels show, none.
TEST_F(Picking, NamesArePinnedBesideTheRowsInViewWhenZoomedIn) {
  gui::write_text(dir.path() / "many.txt", lettered_table());
  map_as_drawn("many.txt");
  start("many.txt");
  // The pale ground's pixels, and where its bands along the right edge
  // and the foot begin.
  std::vector<unsigned char> px;
  const auto pale = [&](int x, int y) {
    const size_t at = 3 * (static_cast<size_t>(y) * 1000 + static_cast<size_t>(x));
    return px[at] == 255 && px[at + 1] == 255 && px[at + 2] == 235;
  };
  const auto ground = [&] {
    px = gui::window_pixels(viewer);
    size_t n = 0;
    for (int y = 0; y < 1000; ++y)
      for (int x = 0; x < 1000; ++x) n += pale(x, y);
    return n;
  };
  EXPECT_EQ(ground(), 0u) << "names written over the fitted view";
  gui::wheel(viewer, 600, 500, 8);
  gui::sh("xdotool mousemove 1500 1100");  // no box named under the pointer
  gui::settle(viewer);
  ASSERT_GT(ground(), 0u) << "no names written at the widest zoom";
  int band_left = 999, band_top = 999;
  while (band_left > 0 && pale(band_left - 1, 15)) --band_left;
  while (band_top > 0 && pale(15, band_top - 1)) --band_top;
  // The places of the names OCR reads, a line each, of `n` rows or columns.
  const auto places_named = [&](const std::string& read, int n, auto name_of) {
    std::istringstream lines(read);
    std::vector<int> places;
    for (std::string line; std::getline(lines, line);) {
      line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
      for (int p = 0; p < n; ++p)
        if (name_of(map, p) == line) places.push_back(p);
    }
    return places;
  };
  // The right edge's names: each the next row of the one above it.
  const std::vector<int> places = places_named(
      gui::ocr_block(viewer, band_left, 10, 1000 - band_left, band_top - 10), 300, row_name);
  ASSERT_GE(places.size(), 10u);
  int next = 0;
  for (size_t i = 1; i < places.size(); ++i) next += places[i] == places[i - 1] + 1;
  EXPECT_GE(next, static_cast<int>(places.size()) - 3) << "not the rows in view, in order";
  // The foot's names, turned: the columns in view, in order.
  const std::vector<int> across = places_named(
      gui::ocr_block(viewer, 10, band_top, band_left - 10, 1000 - band_top, 90), 40, column_name);
  EXPECT_GE(across.size(), 3u);
  for (size_t i = 1; i < across.size(); ++i) EXPECT_EQ(across[i], across[i - 1] + 1);
}

TEST_F(Picking, CtrlSSavesThePickAndAsksBeforeWritingOverAFile) {
  judge();
  start();
  const gui::RJoin& branch = row_joins[branch_of_some(row_joins)];
  click_r_join(branch);
  const gui::fs::path saved = dir.path() / ("organs.txt." + fields[branch.leaves.front() + 1][0] +
                                            "-" + fields[branch.leaves.back() + 1][0] + ".txt");
  gui::key(viewer, "ctrl+s");
  const gui::Window chooser = gui::wait_window("Save the cells picked");
  ASSERT_FALSE(chooser.id.empty());
  gui::key(chooser, "Return");
  ASSERT_TRUE(gui::eventually([&] { return gui::fs::exists(saved); }, seconds(10)))
      << program->err();
  EXPECT_EQ(gui::read_text(saved), table_of(branch.leaves, drawn_columns()));
  // Again, over the file now there: the chooser asks, and a No keeps it.
  gui::write_text(saved, "mine");
  gui::key(viewer, "ctrl+s");
  gui::key(gui::wait_window("Save the cells picked"), "Return");
  std::vector<gui::Window> asking;
  ASSERT_TRUE(gui::eventually(
      [&] {
        asking.clear();
        for (const gui::Window& w : gui::windows())
          if (gui::ocr(w).find("overwrite") != std::string::npos) asking.push_back(w);
        return !asking.empty();
      },
      seconds(10)));
  gui::key(asking[0], "Escape");
  EXPECT_TRUE(gui::eventually(
      [&] { return gui::wait_windows_of_size(1000, 1000, 1, seconds(0)).size() == 1; },
      seconds(5)));
  EXPECT_EQ(gui::read_text(saved), "mine");
}

// Without a map (here an R that reads no profile of the program's), a
// click picks nothing, and Ctrl+C, a cut and a close-up say why.
TEST_F(Picking, APictureWithoutAMapPicksNothing) {
  gui::wrap_rscript(launch, dir.path(), "unset R_PROFILE");
  start();
  gui::sh("printf before | xclip -selection clipboard >/dev/null 2>&1");
  gui::click(viewer, 30, 500);  // where the rows' tree lies
  gui::key(viewer, "ctrl+c");
  EXPECT_NE(said().find("no map"), std::string::npos) << said();
  EXPECT_EQ(clipboard(), "before");
  gui::sh("xdotool keydown ctrl");
  gui::click(viewer, 30, 500);
  gui::sh("xdotool keyup ctrl");
  EXPECT_NE(said().find("no tree to cut"), std::string::npos) << said();
  gui::key(viewer, "Return");
  EXPECT_NE(said().find("it has no close-up"), std::string::npos) << said();
}

TEST_F(Picking, ASimpleHeatmapHasNoTreeToCutAndSaysSo) {
  start("organs.txt", false);
  gui::sh("xdotool keydown ctrl");
  gui::click(viewer, 30, 500);
  gui::sh("xdotool keyup ctrl");
  EXPECT_NE(said().find("A Simple Heatmap has no trees to cut"), std::string::npos) << said();
}

// The box keeps a long name's start in view and itself inside the view,
// at the left and the right; a missing value is NA; a name in Chinese is
// drawn as it is written.
TEST_F(Picking, TheBoxKeepsLongNamesReadableAndOtherScriptsDrawn) {
  gui::write_text(dir.path() / "names.txt",
                  "gene first last\n"
                  "\"ENSG00000141510 tumor protein p53 [Source:HGNC Symbol;Acc:HGNC:11998]\" 1 2\n"
                  "\xe5\x9f\xba\xe5\x9b\xa0\xe4\xb8\x80\xe5\x8f\xb7 3 NA\ng3 2 5\ng4 5 1\n");
  map_as_drawn("names.txt", false);
  start("names.txt", false);
  const int long_row =
      static_cast<int>(std::find(map.rows.begin(), map.rows.end(), 0) - map.rows.begin());
  const int chinese =
      static_cast<int>(std::find(map.rows.begin(), map.rows.end(), 1) - map.rows.begin());
  for (const int across : {0, 1}) {
    SCOPED_TRACE(across == 0 ? "left" : "right");
    int left = 0, right = 0;
    const std::string said = box_at(long_row, across, "eng", &left, &right);
    EXPECT_NE(said.find("ENSG000001"), std::string::npos) << said;
    EXPECT_GE(left, 10);
    EXPECT_LT(right, 1000);
  }
  const int na =
      static_cast<int>(std::find(map.columns.begin(), map.columns.end(), 1) - map.columns.begin());
  const std::string missing = box_at(chinese, na, "chi_sim+eng");
  EXPECT_NE(missing.find("NA"), std::string::npos) << missing;
  EXPECT_EQ(missing.find("scaled"), std::string::npos) << missing;
  // (Tesseract writes no blanks between Chinese characters.)
  std::string read = missing;
  read.erase(std::remove(read.begin(), read.end(), ' '), read.end());
  EXPECT_NE(read.find("\xe5\x9f\xba\xe5\x9b\xa0\xe4\xb8\x80\xe5\x8f\xb7"), std::string::npos)
      << missing;
}

// Find in a genome-wide table zooms no further than the wheel goes: the
// view shows many rows, not one flat colour, with the row found outlined
// and named beside it.
TEST_F(Picking, FindAmongTwentyThousandRowsZoomsNoFurtherThanTheWheel) {
  gui::write_text(dir.path() / "genome.txt", gui::expression_table(20000, 6));
  start("genome.txt", false);
  gui::key(viewer, "ctrl+f");
  gui::type(viewer, "g12345");
  gui::key(viewer, "Return");
  gui::settle(viewer);
  EXPECT_NE(gui::ocr_box(viewer, 225, 235, 255).find("g12345"), std::string::npos);
  const std::vector<unsigned char> px = gui::window_pixels(viewer);
  std::set<std::array<unsigned char, 3>> colours;
  for (int y = 100; y < 900; y += 3)
    for (int x = 100; x < 900; x += 7) {
      const size_t at = (static_cast<size_t>(y) * 1000 + x) * 3;
      colours.insert({px[at], px[at + 1], px[at + 2]});
    }
  EXPECT_GT(colours.size(), 50u) << "one flat colour: zoomed past the wheel";
  // Its close-up: the gene's whole profile.
  gui::key(viewer, "ctrl+Return");
  EXPECT_FALSE(gui::wait_window("genome.txt: 1 gene x 6 samples").id.empty()) << said();
}

// On a laptop's screen the viewer fits the work area, its find field on
// it; resized, its bars follow its foot.
TEST(LaptopScreen, TheViewerFitsAndItsFindFieldIsOnIt) {
  gui::XServer x("1366x768");
  gui::TempDir dir;
  gui::Launch launch = gui::launch_in(dir.path());
  gui::write_text(dir.path() / "organs.txt", gui::named_table());
  gui::Program program(launch);
  const gui::Window main = gui::wait_window("Brindlewoodcraft5");
  const gui::Window viewer = gui::create_from(main, "organs.txt");
  ASSERT_TRUE(gui::is_viewer(viewer)) << program.err();
  EXPECT_LE(viewer.y + viewer.h, 768);
  EXPECT_GE(viewer.h, 700);
  gui::key(viewer, "ctrl+f");
  EXPECT_NE(gui::ocr_line(viewer, 5, viewer.h - 45, 90, 40).find("Find"), std::string::npos);
  gui::sh("xdotool windowsize " + viewer.id + " 600 560");
  gui::settle(viewer);
  gui::Window resized = viewer;
  resized.w = 600, resized.h = 560;
  EXPECT_NE(gui::ocr_line(resized, 5, 560 - 45, 90, 40).find("Find"), std::string::npos);
}

}  // namespace
