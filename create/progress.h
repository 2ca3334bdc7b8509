// The small window that shows a long run of R: the data file, the size and
// kind of its heat map, the time so far against the estimate, and Cancel.
#pragma once

#include <functional>
#include <string>

#include "table/table.h"

struct RunInfo {
  std::string data_path;
  TableShape shape;
  bool clustered;
  double estimate_seconds;
  // Adds controls of the caller's (the ways out of a long run) at x, y to
  // the window being built, above Cancel; returns the height they take.
  std::function<int(int x, int y)> extra = nullptr;
};

// Opens the window for `info`; Cancel, Escape and closing it stop R.
void show_progress_window(const RunInfo& info);
// Shows the time elapsed, once the window is open.
void update_progress_window(double elapsed);
// Takes the window away, if it is open.
void close_progress_window();

// "0:07", "2:15", "1:02:03".
std::string clock_text(double seconds);
// The line on the bar: "0:12 of about 2 minutes".
std::string progress_text(double elapsed, double estimate);
