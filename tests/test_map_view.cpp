// Picking from a heat map in the real program, as a person does: a click
// on a join of either tree picks its branch, Up its parent, Escape nothing;
// Shift and a drag pick a block; Ctrl+C copies it (read back from the
// clipboard) and Ctrl+S saves it, asking before it writes over a file. A
// picture without a map picks nothing, and says so.
#include <gtest/gtest.h>

#include "harness/gui.h"
#include "map/report.h"
#include "map/selection.h"
#include "map/tree.h"
#include "render/map_profile.h"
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
  void map_as_drawn() {
    gui::write_text(dir.path() / "p.R", map_profile_text("report.txt", ""));
    gui::write_text(dir.path() / "t.R",
                    r_script_text("organs.txt", {"green", "red", true, SaveFormat::tiff}));
    gui::sh("cd " + gui::quote(dir.path().string()) + " && R_PROFILE=p.R Rscript t.R 2>&1");
    ASSERT_FALSE(read_map_report(gui::read_text(dir.path() / "report.txt"), 20, 6, &map));
    map.cells =
        std::make_shared<const TableCells>(std::make_shared<const std::string>(gui::named_table()));
    map.data_path = (dir.path() / "organs.txt").string();
    map.clustered = true;
    map.row_joins = drawn_joins(map, Side::rows);
    map.column_joins = drawn_joins(map, Side::columns);
  }
  void start() {
    program = std::make_unique<gui::Program>(launch);
    main = gui::wait_window("Brindlewoodcraft5");
    viewer = gui::create_from(main, "organs.txt");
    ASSERT_EQ(viewer.w, 1000) << program->err();
  }
  // A picture point, in the window of the fitted view.
  static int at(double picture) { return 10 + static_cast<int>(picture * 1000.0 / 4724); }
  void click_join(Side side, int k) {
    const Join& j = (side == Side::rows ? map.row_joins : map.column_joins)[k];
    gui::click(viewer, at((j.x0 + j.x1) / 2), at((j.y0 + j.y1) / 2));
  }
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
};

// A branch of several genes: the root's first half, and a join below it.
int branch_of_some(const std::vector<Join>& joins) {
  const int root = static_cast<int>(joins.size()) - 1;
  for (int k = root - 1; k >= 0; --k)
    if (joins[k].parent == root && joins[k].last > joins[k].first) return k;
  return root;
}

TEST_F(Picking, ABranchOfEachTreeItsParentAndABlockAreCopied) {
  map_as_drawn();
  start();
  const int k = branch_of_some(map.row_joins);
  click_join(Side::rows, k);
  const Selection branch = branch_selection(map, Side::rows, k);
  EXPECT_EQ(copied(), copied_text(map, branch));
  EXPECT_NE(said().find("genes"), std::string::npos) << said();
  gui::key(viewer, "Up");
  EXPECT_EQ(copied(), copied_text(map, parent_selection(map, branch)));
  gui::key(viewer, "Escape");
  gui::key(viewer, "ctrl+c");
  EXPECT_NE(said().find("Nothing is picked"), std::string::npos) << said();

  const int c = branch_of_some(map.column_joins);
  click_join(Side::columns, c);
  EXPECT_EQ(copied(), copied_text(map, branch_selection(map, Side::columns, c)));

  // Shift and a drag from one cell's middle to another's.
  const auto cell = [&](int down, int across, int* wx, int* wy) {
    *wx = at(column_left(map, across) + column_width(map) / 2);
    *wy = at(row_top(map, down) + row_height(map) / 2);
  };
  int x0, y0, x1, y1;
  cell(3, 1, &x0, &y0);
  cell(7, 4, &x1, &y1);
  gui::sh("xdotool keydown shift");
  gui::drag(viewer, x0, y0, x1, y1);
  gui::sh("xdotool keyup shift");
  EXPECT_EQ(copied(), copied_text(map, block_selection(3, 1, 7, 4)));
  EXPECT_TRUE(program->running());
}

TEST_F(Picking, CtrlSSavesThePickAndAsksBeforeWritingOverAFile) {
  map_as_drawn();
  start();
  const int k = branch_of_some(map.row_joins);
  click_join(Side::rows, k);
  const Selection branch = branch_selection(map, Side::rows, k);
  const gui::fs::path saved = dir.path() / saved_name(map, branch);
  gui::key(viewer, "ctrl+s");
  const gui::Window chooser = gui::wait_window("Save the cells picked");
  ASSERT_FALSE(chooser.id.empty());
  gui::key(chooser, "Return");
  ASSERT_TRUE(gui::eventually([&] { return gui::fs::exists(saved); }, seconds(10)))
      << program->err();
  EXPECT_EQ(gui::read_text(saved), saved_table(map, branch));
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
// click picks nothing and Ctrl+C says why.
TEST_F(Picking, APictureWithoutAMapPicksNothing) {
  gui::wrap_rscript(launch, dir.path(), "unset R_PROFILE");
  start();
  gui::sh("printf before | xclip -selection clipboard >/dev/null 2>&1");
  gui::click(viewer, 30, 500);  // where the rows' tree lies
  gui::key(viewer, "ctrl+c");
  EXPECT_NE(said().find("no map"), std::string::npos) << said();
  EXPECT_EQ(clipboard(), "before");
}

}  // namespace
