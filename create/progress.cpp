// The small window that shows a long run of R: the data file, the size and
// kind of its heat map, the time so far against the estimate, and Cancel.
#include "create/progress.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Progress.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "message/message.h"
#include "platform/text.h"
#include "r/estimate.h"

namespace {

// The path's end, which names the file, when the whole is too wide.
std::string fitted_path(const std::string& path, int width) {
  fl_font(FL_HELVETICA, 14);
  if (fl_width(path.c_str()) <= width) return path;
  for (size_t cut = 1; cut < path.size(); ++cut) {
    if (platform::utf8_continuation(static_cast<unsigned char>(path[cut]))) continue;
    const std::string shorter = "..." + path.substr(cut);
    if (fl_width(shorter.c_str()) <= width) return shorter;
  }
  return "...";
}

}  // namespace

std::string clock_text(double seconds) {
  const long s = static_cast<long>(std::max(0.0, seconds));
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

std::string progress_text(double elapsed, double estimate) {
  return clock_text(elapsed) + " of " + about_duration(estimate);
}

ProgressWindow::ProgressWindow(const RunInfo& info, Fl_Callback* stop, void* data)
    : estimate_seconds_(info.estimate_seconds) {
  fl_open_display();  // the path is measured in the window's font
  window_ = new Fl_Double_Window(460, 175, "Drawing the heat map");
  (new PlainText(20, 15, 420, 22, fitted_path(info.data_path, 420)))
      ->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  const std::string size =
      info.shape.rows == 0
          ? std::string("Reading and checking the table")
          : platform::with_thousands(info.shape.rows) + " rows by " +
                platform::with_thousands(info.shape.columns) + " columns, " +
                (info.clustered ? "Advanced Heatmap (clustered)" : "Simple Heatmap");
  (new PlainText(20, 40, 420, 22, size))->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  bar_ = new Fl_Progress(20, 75, 420, 28);
  bar_->minimum(0);
  bar_->maximum(1);
  bar_->selection_color(fl_rgb_color(140, 180, 240));
  int y = 125;
  if (info.extra)
    if (const int h = info.extra(20, y)) y += h + 15;
  Fl_Button* cancel = new Fl_Button(340, y, 100, 30, "Cancel");
  cancel->callback(stop, data);
  window_->size(460, y + 50);
  window_->end();
  window_->callback(stop, data);  // Escape and the window's close button
  update(0);
  window_->show();
}

ProgressWindow::~ProgressWindow() {
  window_->hide();
  Fl::delete_widget(window_);
}

void ProgressWindow::update(double elapsed, double share) {
  if (share >= 0) {
    bar_->value(static_cast<float>(std::min(1.0, share)));
    bar_->copy_label(
        (clock_text(elapsed) + ", " + std::to_string(std::lround(100 * share)) + "% checked")
            .c_str());
    return;
  }
  // The bar never fills: the estimate is only an estimate.
  const double part = elapsed / std::max(1.0, estimate_seconds_);
  bar_->value(static_cast<float>(std::min(0.97, part)));
  bar_->copy_label(progress_text(elapsed, estimate_seconds_).c_str());
}
