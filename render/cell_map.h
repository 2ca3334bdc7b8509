// Where a heat map's cells lie in its picture, as R draws them: the order
// of its rows and columns and the image panel's place, told by R itself
// from a script of the program's own, run after temp.R on the same table
// without holding the windows.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "render/r_script.h"

struct DrawnOrder {
  // The image panel in the picture's pixels: x from left to right, y from
  // top to bottom.
  double left = 0, right = 0, top = 0, bottom = 0;
  std::vector<int> rows;     // the table's data rows (from 0), from the top of the map down
  std::vector<int> columns;  // its sample columns (from 0), from the left
};

// The R function the map script defines: brindlewood_map(infile,
// clustered) reads the table with temp.R's own lines, draws its heat map
// with temp.R's own call on a device of the picture's size that writes no
// file, and prints the panel and R's order of rows and columns.
std::string map_function_text();

// The whole map script for a run of temp.R on `data_path` as `choice` drew it.
std::string map_script_text(const std::string& data_path, const HeatmapChoice& choice);

// The order the script's output tells; false when it tells none whole.
bool parse_drawn_order(const std::string& output, DrawnOrder* order);

// One run of R on the map script, which the windows do not wait for: its
// output is read as it comes, and `done` is called once R has ended, with
// the order, or with false and R's last words. Stopped when it goes.
class MapRun {
 public:
  using Done = std::function<void(bool ok, const DrawnOrder& order, const std::string& why)>;
  MapRun(const std::string& data_path, const HeatmapChoice& choice, Done done);
  ~MapRun();
  MapRun(const MapRun&) = delete;
  MapRun& operator=(const MapRun&) = delete;
  bool running() const { return pid_ > 0; }
  // Looks whether R has ended; calls `done` when it has.
  void finish();

 private:
  static void on_output(int fd, void* run);
  static void on_error(int fd, void* run);

  pid_t pid_ = 0;
  int out_ = -1, err_ = -1;
  std::string output_, error_;
  Done done_;
};
