// The colour worked out for each cell is the one R drew there, judged by
// R's own lossless picture: at the centre of every cell, on both kinds of
// heat map, with negative values (heatmap.2 then centres its breaks) and
// missing ones (left white).
#include <gtest/gtest.h>

#include <random>

#include "decode/png.h"
#include "harness/support.h"
#include "map/colours.h"
#include "map/report.h"
#include "r/map_profile.h"
#include "r/r_script.h"
#include "table/cells.h"

namespace {

// A table of `rows` by `columns`, values about `centre`, some missing.
std::string table(int rows, int columns, double centre, std::mt19937& random) {
  // A standard deviation of 2 puts negative values in plenty about centres 0 and -1, and hardly
  // ever about 8.
  std::normal_distribution<double> value(centre, 2);
  std::string text = "gene";
  for (int c = 0; c < columns; ++c) text += " s" + std::to_string(c);
  for (int r = 0; r < rows; ++r) {
    text += "\ng" + std::to_string(r);
    for (int c = 0; c < columns; ++c) {
      char v[32];
      std::snprintf(v, sizeof v, " %.4f", value(random));
      // The value is drawn from the generator even where NA is written, so the missing cells don't
      // shift the numbers after them. Counting cells along the rows from 0, number 5 and each 17th
      // after it is missing: in a 12 by 5 table 5, 22, 39 and 56, the first of them row 1, column
      // 0.
      text += (r * columns + c) % 17 == 5 ? " NA" : v;
    }
  }
  return text + "\n";
}

TEST(Colours, EachCellIsTheColourRDrewAtItsCentre) {
  gui::TempDir dir;
  // One generator with a fixed seed runs through all the cases, so adding or reordering cases
  // changes the tables after that point.
  std::mt19937 random(43);
  const struct {
    int rows, columns;
    double centre;
    bool clustered;
    const char *low, *high;
  } cases[] = {{12, 5, 8, true, "green", "red"},
               {30, 9, 0, true, "blue", "yellow"},
               {9, 7, 5, false, "green", "red"},
               {25, 4, -1, false, "white", "black"},
               {40, 30, 3, true, "purple", "orange"}};
  gui::write_text(dir.path() / "profile.R", map_profile_text("report.txt", ""));
  const std::string in_dir = "cd " + gui::quote(dir.path().string()) + " && ";
  for (size_t n = 0; n < std::size(cases); ++n) {
    const auto& k = cases[n];
    SCOPED_TRACE("table " + std::to_string(n));
    const std::string name = "t" + std::to_string(n) + ".txt";
    const std::string text = table(k.rows, k.columns, k.centre, random);
    gui::write_text(dir.path() / name, text);
    gui::write_text(dir.path() / "temp.R",
                    r_script_text(name, {k.low, k.high, k.clustered, SaveFormat::png}));
    // R's own output is thrown away, which leaves the echoed exit status as the whole text to
    // compare.
    ASSERT_EQ(gui::sh(in_dir + "R_PROFILE=profile.R Rscript temp.R >/dev/null 2>&1; echo $?"),
              "0\n");
    Map map;
    map.cells = std::make_shared<const TableCells>(std::make_shared<const std::string>(text));
    map.clustered = k.clustered;
    ASSERT_FALSE(
        read_map_report(gui::read_text(dir.path() / "report.txt"), k.rows, k.columns, &map));
    ASSERT_EQ(map.palette.size(), 256u);
    PngFile png((dir.path() / (device_file_name(name) + ".png")).string());
    ASSERT_TRUE(png.ok());
    Pixels picture{png.width(), png.height(), 3, {}};
    // The buffer gets its full size, three bytes a pixel, before the rows are decoded into it.
    picture.data.resize(3 * static_cast<size_t>(picture.w) * static_cast<size_t>(picture.h));
    KeptRows rows(&picture);
    ASSERT_TRUE(png.decode_rows(rows));
    // Every drawn place from the left, in order, so that ours[c] below belongs to the cell at
    // place c.
    std::vector<int> across(static_cast<size_t>(k.columns));
    for (int c = 0; c < k.columns; ++c) across[static_cast<size_t>(c)] = c;
    int wrong = 0, white = 0;
    for (int down = 0; down < k.rows; ++down) {
      const std::vector<std::optional<Colour>> ours = row_colours(map, down, across);
      for (int c = 0; c < k.columns; ++c) {
        const int x = static_cast<int>(column_left(map, c) + column_width(map) / 2);
        const int y = static_cast<int>(row_top(map, down) + row_height(map) / 2);
        // Rows lie one after another: in a picture 1000 wide, x 2 and y 1 start at byte 3 * 1002 =
        // 3006.
        const unsigned char* p =
            &picture.data[3 * (static_cast<size_t>(y) * static_cast<size_t>(picture.w) +
                               static_cast<size_t>(x))];
        const Colour drawn{p[0], p[1], p[2]};
        const Colour expected = ours[static_cast<size_t>(c)].value_or(Colour{255, 255, 255});
        // Counts cells without a colour, not white pixels: a low colour of "white" may paint a
        // cell that has a value.
        if (!ours[static_cast<size_t>(c)]) ++white;
        // Only the first three mismatches of a table are printed; one is enough to fail the test.
        if (drawn != expected && ++wrong <= 3)
          ADD_FAILURE() << "cell " << down << "," << c << ": R drew " << int(drawn[0]) << ","
                        << int(drawn[1]) << "," << int(drawn[2]) << ", ours " << int(expected[0])
                        << "," << int(expected[1]) << "," << int(expected[2]);
      }
    }
    EXPECT_GT(white, 0) << "no missing value left white";
  }
}

}  // namespace
