// The Create New Heatmap command: choose a data file, write the R script,
// run R on it and show the picture R made.
#include "render/create.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Window.H>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "render/data_check.h"
#include "render/r_script.h"
#include "viewer/viewer.h"

namespace {

// R blocks the event loop for seconds, so every open window shows a wait
// cursor meanwhile; the flush makes it appear before R starts.
void set_cursor_everywhere(Fl_Cursor c) {
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w)) w->cursor(c);
  Fl::flush();
}

}  // namespace

std::string display_path(const std::string& data_path) { return data_path + ".jpg"; }

std::string r_run_problem(int status) {
  char line[160];
  if (status == -1) {
    std::snprintf(line, sizeof line, "could not start the command shell to run Rscript temp.R");
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    return {};
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    std::snprintf(
        line, sizeof line,
        "Rscript not found (status 127): install R so that Rscript is on the search path");
  } else if (WIFEXITED(status)) {
    std::snprintf(line, sizeof line,
                  "Rscript temp.R failed with status %d; no new heat map was made",
                  WEXITSTATUS(status));
  } else {
    std::snprintf(line, sizeof line,
                  "Rscript temp.R was stopped by signal %d; no new heat map was made",
                  WTERMSIG(status));
  }
  return line;
}

void create_heatmap(const std::string& data_path) {
  const std::string picture = display_path(data_path);
  const std::string unfit = data_file_problem(data_path);
  if (!unfit.empty()) {
    std::fprintf(stderr, "data file %s %s\n", data_path.c_str(), unfit.c_str());
    show_failure_window(picture, "The data file " + unfit + ".");
    return;
  }
  if (!write_r_script(data_path)) {
    show_failure_window(picture, "The R script temp.R could not be written.");
    return;
  }

  set_cursor_everywhere(FL_CURSOR_WAIT);
  const int status = std::system("Rscript temp.R");
  set_cursor_everywhere(FL_CURSOR_DEFAULT);

  // After a failed run, a picture on disk is an older one: never show it as new.
  const std::string problem = r_run_problem(status);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    show_failure_window(picture, "R made no new heat map.");
    return;
  }
  show_image_window(picture);
}

void Butt_CB(Fl_Widget*, void*) {
  Fl_Native_File_Chooser chooser;
  chooser.type(Fl_Native_File_Chooser::BROWSE_FILE);
  chooser.directory("./");
  chooser.title("Open a data file");
  switch (chooser.show()) {
    case -1:
      std::fprintf(stderr, "*** ERROR show() failed:%s\n", chooser.errmsg());
      return;
    case 1:
      std::fprintf(stderr, "*** CANCEL\n");
      return;
    default:
      break;
  }
  const char* chosen = chooser.filename();
  if (chosen == nullptr) return;  // a chooser that reports a pick without a name
  std::fprintf(stderr, "Filename was '%s'\n", chosen);
  create_heatmap(chosen);
}
