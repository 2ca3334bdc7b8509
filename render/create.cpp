// The Create New Heatmap command: choose a data file, write the R script,
// run R on it and show the picture R made.
#include "render/create.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Window.H>
#include <signal.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/options.h"
#include "render/data_check.h"
#include "render/r_script.h"
#include "viewer/viewer.h"

const char* const no_heat_map = "No heat map was made";

namespace {

// R blocks the event loop for seconds, so every open window shows a wait
// cursor meanwhile; the flush makes it appear before R starts.
void set_cursor_everywhere(Fl_Cursor c) {
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w)) w->cursor(c);
  Fl::flush();
}

// A phrase of the program's own as a sentence of the message window.
std::string sentence(std::string phrase) {
  if (phrase.empty()) return phrase;
  phrase[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(phrase[0])));
  return phrase + ".";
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

Failure r_failure(const std::string& data_path, const ShellRun& run) {
  Failure f{no_heat_map, data_path, {}, {}, {}};
  const int status = run.status;
  if (status == -1) {
    f.reason = "The command shell could not be started to run R.";
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    f.reason = "Rscript was not found (status 127).";
    f.hint = "Install R (Debian: r-base-core) so that Rscript is on the search path.";
  } else if (WIFEXITED(status)) {
    f.reason = "R stopped with an error (status " + std::to_string(WEXITSTATUS(status)) + "):";
    f.r_lines = r_error_lines(run.err_tail);
    f.hint = r_error_hint(run.err_tail);
  } else {
    f.reason = "R was stopped by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ").";
    if (WTERMSIG(status) == SIGKILL)
      f.hint = "It may have run out of memory: try a smaller table, or Simple Heatmap.";
  }
  return f;
}

void create_heatmap(const std::string& data_path) {
  if (const DataProblem unfit = data_file_problem(data_path, heatmap2 == 1)) {
    std::fprintf(stderr, "data file %s %s; %s\n", data_path.c_str(), unfit.what.c_str(),
                 unfit.fix.c_str());
    show_failure_window(
        {no_heat_map, data_path, "The data file " + unfit.what + ".", {}, sentence(unfit.fix)});
    return;
  }
  const std::string not_written = write_r_script(data_path);
  if (!not_written.empty()) {
    show_failure_window({no_heat_map,
                         data_path,
                         "The R script temp.R could not be written in the folder the program "
                         "was started from: " +
                             not_written + ".",
                         {},
                         "Start the program from a folder you may write to."});
    return;
  }

  set_cursor_everywhere(FL_CURSOR_WAIT);
  const ShellRun run = run_passing_stderr("Rscript temp.R");
  set_cursor_everywhere(FL_CURSOR_DEFAULT);

  // After a failed run, a picture on disk is an older one: never show it as new.
  const std::string problem = r_run_problem(run.status);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    show_failure_window(r_failure(data_path, run));
    return;
  }
  show_image_window(display_path(data_path));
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
