// The small window that shows a long run of R: the data file, the size and
// kind of its heat map, the time so far against the estimate, and Cancel.
#pragma once

#include <FL/Fl_Widget.H>

#include <functional>
#include <string>

#include "table/table.h"

class Fl_Double_Window;
class Fl_Progress;

// What the window says of a run: its data file, the size and kind of its
// heat map (a size of 0 rows while the table is still being read and
// checked), R's estimated time, and the caller's controls.
struct RunInfo {
  std::string data_path;
  TableShape shape;
  bool clustered;
  double estimate_seconds;
  // Adds controls of the caller's (the ways out of a long run) at x, y to
  // the window being built, above Cancel; returns the height they take.
  std::function<int(int x, int y)> extra = nullptr;
};

// The window for one run, shown while it lives. Cancel, Escape and closing
// it call `stop` with `data`.
class ProgressWindow {
 public:
  ProgressWindow(const RunInfo& info, Fl_Callback* stop, void* data);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // Shows the time elapsed, and the share of the work done where it is
  // known (the check's), else the time against the estimate.
  void update(double elapsed, double share = -1);

 private:
  Fl_Double_Window* window_;
  Fl_Progress* bar_;
  double estimate_seconds_;
};

// "0:07", "2:15", "1:02:03".
std::string clock_text(double seconds);
// The line on the bar: "0:12 of about 2 minutes".
std::string progress_text(double elapsed, double estimate);
