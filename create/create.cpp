// The Create New Heatmap command after the chooser: check the data file,
// write the R script, run R on it and show the picture R made.
#include "create/create.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include "create/offers.h"
#include "create/progress.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "render/estimate.h"
#include "render/keep.h"
#include "render/picture_check.h"
#include "render/r_outcome.h"
#include "render/r_script.h"
#include "table/data_check.h"
#include "table/top_rows.h"
#include "viewer/viewer.h"

namespace {

// The state of the one run of R at a time, which the windows' callbacks
// (Cancel, a way out, the main window's close) change while it waits:
// whether it is under way, whether the main window was closed during it
// (then it opens no window and closes them all), the controls of the
// window it came from that it greyed, and a creation asked for during it,
// to follow it once it is stopped: the table of the `top_rows` most
// variable rows, or (0) the table without clustering.
bool running = false;
bool closing = false;
std::vector<Fl_Widget*> greyed;
struct NextCreation {
  std::string data_path;
  size_t top_rows;
  HeatmapChoice choice;
  Fl_Window* from;
};
std::optional<NextCreation> after_run;

// A phrase of the program's own as a sentence of the message window.
std::string sentence(std::string phrase) {
  if (phrase.empty()) return phrase;
  phrase[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(phrase[0])));
  return phrase + ".";
}

void remove_dropped(void* kept) {
  auto* pictures = static_cast<std::vector<KeptPicture>*>(kept);
  remove_dropped_pictures(*pictures);
  delete pictures;
}

void close_every_window() {
  while (Fl_Window* w = Fl::first_window()) w->hide();
}

// The ways out of a table too big to cluster, as the controls of a refusal
// or a progress window: for `data_path` drawn as `choice` asked, and the
// most variable rows offered when it is the rows that are too many.
std::function<int(int, int)> ways_out(const std::string& data_path, const TableShape& shape,
                                      bool rows_too_many, const HeatmapChoice& choice,
                                      Fl_Window* from) {
  const WayOut take = [=](size_t top_rows) {
    if (top_rows == 0) return create_without_clustering(data_path, choice, from);
    create_top_rows(data_path, top_rows, choice, from);
  };
  return [=](int x, int y) { return add_ways_out(x, y, shape, rows_too_many, take); };
}

// `extra`: controls below the message, as the ways out.
void refuse(const std::string& data_path, const DataProblem& unfit,
            std::function<int(int, int)> extra = nullptr) {
  std::fprintf(stderr, "data file %s %s; %s\n", data_path.c_str(), unfit.what.c_str(),
               unfit.fix.c_str());
  Failure f{no_heat_map, data_path, "The data file " + unfit.what + ".", {}, sentence(unfit.fix)};
  f.extra = std::move(extra);
  show_failure_window(f);
}

// R runs while the windows go on working; the window the command came from
// takes no other command meanwhile, and says so by its grey and its cursor.
// Its controls are greyed one by one: the toolkit still hands events to
// the active children of an inactive window.
void set_busy(Fl_Window* from, bool busy) {
  if (from == nullptr) return;
  if (busy) {
    for (int i = 0; i < from->children(); ++i)
      if (from->child(i)->active()) greyed.push_back(from->child(i));
    for (Fl_Widget* w : greyed) w->deactivate();
  } else {
    for (Fl_Widget* w : greyed) w->activate();
    greyed.clear();
  }
  from->cursor(busy ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
  Fl::flush();
}

}  // namespace

std::string display_path(const std::string& data_path) { return data_path + ".jpg"; }

bool creation_running() { return running; }

void close_after_run() {
  closing = true;
  stop_running_command();
}

void create_without_clustering(const std::string& data_path, const HeatmapChoice& choice,
                               Fl_Window* from) {
  HeatmapChoice simple = choice;
  simple.clustered = false;
  if (running) {
    after_run = NextCreation{data_path, 0, simple, from};
    stop_running_command();
    return;
  }
  create_heatmap(data_path, simple, from);
}

void create_top_rows(const std::string& data_path, size_t n, const HeatmapChoice& choice,
                     Fl_Window* from) {
  if (running) {
    after_run = NextCreation{data_path, n, choice, from};
    stop_running_command();
    return;
  }
  std::string table;
  if (const DataProblem unfit = write_top_rows(data_path, n, &table)) {
    std::fprintf(stderr, "cannot write %s: %s; %s\n", table.c_str(), unfit.what.c_str(),
                 unfit.fix.c_str());
    show_failure_window(
        {no_heat_map,
         table,
         "The table of the most variable rows cannot be written: " + unfit.what + ".",
         {},
         sentence(unfit.fix)});
    return;
  }
  create_heatmap(table, choice, from);
}

void create_heatmap(const std::string& data_path, const HeatmapChoice& choice, Fl_Window* from) {
  if (running) return;
  const bool clustered = choice.clustered;
  TableShape shape;
  if (const DataProblem unfit = data_file_problem(data_path, clustered, &shape))
    return refuse(data_path, unfit);
  const platform::Memory memory = platform::memory();
  if (const DataProblem too_big = memory_problem(shape, clustered, memory)) {
    if (!clustered) return refuse(data_path, too_big);
    // The rows are offered fewer when it is they that are too many, as the
    // refusal says.
    const bool rows = clustering_excess(shape, memory.available, INFINITY).rows;
    return refuse(data_path, too_big, ways_out(data_path, shape, rows, choice, from));
  }
  // One run on a data file at a time, whichever window of the program asks.
  platform::FileLock lock(data_path);
  if (!lock.held() && lock.error() == 0) {
    std::fprintf(stderr, "data file %s is being drawn in another window of the program\n",
                 data_path.c_str());
    show_failure_window({no_heat_map,
                         data_path,
                         "A heat map of this data file is being made in another window of the "
                         "program.",
                         {},
                         "Wait until it is shown there, or stop it there, and try again."});
    return;
  }
  long long room, need;
  if (disk_short(data_path, choice.format, &room, &need)) {
    std::fprintf(stderr, "data file %s: its folder has %s free, and the pictures need about %s\n",
                 data_path.c_str(), memory_text(room).c_str(), memory_text(need).c_str());
    show_failure_window({no_heat_map,
                         data_path,
                         "The disk of the data file's folder has " + memory_text(room) +
                             " free, and the pictures need about " + memory_text(need) + ".",
                         {},
                         disk_full_hint});
    return;
  }
  const std::string not_written = write_r_script(data_path, choice);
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

  const std::string saved = saved_picture_path(data_path, choice.format);
  const std::string display = display_path(data_path);
  const std::vector<KeptPicture> kept = keep_pictures({saved, display});
  RunInfo info{data_path, shape, clustered,
               estimate_run(shape.rows, shape.columns, clustered).seconds};
  // A long clustered run offers the ways out, as a refusal does; the most
  // variable rows when it is the rows that make it long.
  if (clustered && info.estimate_seconds > 60)
    info.extra = ways_out(data_path, shape, clustering_excess(shape, 0, 60).rows, choice, from);
  RunWatch watch;
  bool shown = false;
  watch.tick = [&](double elapsed) {
    if (elapsed < 1) return;  // a short run needs no window of its own
    if (!shown) show_progress_window(info);
    shown = true;
    update_progress_window(elapsed);
  };
  running = true;
  set_busy(from, true);
  const ShellRun run = run_passing_stderr("Rscript temp.R", watch);
  close_progress_window();
  set_busy(from, false);
  running = false;

  // After a failed run, a picture on disk is an older one: never show it as new.
  const std::string problem = r_run_problem(run);
  std::optional<NextCreation> next;
  next.swap(after_run);
  if (!problem.empty()) {
    restore_pictures(kept);
    std::fprintf(stderr, "%s\n", problem.c_str());
    // The earlier pictures are back: now the program ends as it was asked,
    // or as its main window was closed.
    if (run.stopped == Stopped::program_ending) {
      lock.release();
      std::signal(run.ending_signal, SIG_DFL);
      std::raise(run.ending_signal);
    }
    if (closing) return close_every_window();
    // Stopped for a way out, which the user sees drawn next.
    if (next && run.stopped == Stopped::by_user) {
      lock.release();
      if (next->top_rows == 0) return create_heatmap(next->data_path, next->choice, next->from);
      return create_top_rows(next->data_path, next->top_rows, next->choice, next->from);
    }
    show_failure_window(r_failure(data_path, choice.format, run));
    return;
  }
  // R's status does not say its pictures were finished: a full disk shows
  // only in the files. The display picture is checked as the viewer loads
  // it, decoded to its end.
  std::string bad = saved, why = saved == display ? "" : incomplete_picture(saved);
  FittedPicture picture;
  if (why.empty()) {
    picture = load_fitted_picture(display, viewer_box, viewer_box);
    if (picture.image == nullptr) bad = display, why = "it does not decode to its end";
  }
  if (!why.empty()) {
    restore_pictures(kept);
    std::fprintf(stderr, "picture %s is not whole: %s; no new heat map was made\n", bad.c_str(),
                 why.c_str());
    Failure f{no_heat_map,
              data_path,
              "R ended, but the picture " + bad + " it wrote is not whole: " + why + ".",
              {},
              {}};
    if (disk_short(data_path, choice.format)) f.hint = disk_full_hint;
    show_failure_window(f);
    return;
  }
  drop_kept_pictures(kept);
  // R may have finished just as the main window was closed: the new
  // pictures stay, and no window opens.
  if (closing) return close_every_window();
  show_fitted_picture(display, picture);
  // The earlier pictures go once the new one is on the screen.
  Fl::add_timeout(1.0, remove_dropped, new std::vector<KeptPicture>(kept));
}
