// The Create New Heatmap command after the chooser: plan the heat map,
// run R on the script for it and show the picture R made with its map, or
// say why not; each step from the toolkit's event loop.
#include "create/create.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <vector>

#include "create/drawn_map.h"
#include "create/offers.h"
#include "create/plan.h"
#include "create/planning.h"
#include "create/progress.h"
#include "message/message.h"
#include "platform/beside.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/text.h"
#include "platform/tunables.h"
#include "r/keep.h"
#include "r/map_profile.h"
#include "r/outcome.h"
#include "r/picture_check.h"
#include "r/r_run.h"
#include "table/cells.h"
#include "viewer/viewer.h"

// What to draw: a data file as chosen, or a way out of an earlier plan
// (its table without clustering, or a table made of it).
struct Request {
  std::string data_path;
  HeatmapChoice choice;
  Fl_Window* from = nullptr;
  std::optional<Machine> machine;  // a set one, else this machine now
  std::optional<WayOut> way;
  std::shared_ptr<const Plan> way_from;
};

namespace {

using Clock = std::chrono::steady_clock;

// How a run ended, and the picture to show when it made one, with its map.
struct Finished {
  Outcome outcome;
  FittedPicture picture;
  std::shared_ptr<const Map> map;
};

using tunables::cells_bytes;
using tunables::script_tries;
using tunables::script_try_seconds;
using tunables::step_seconds;

void stop_callback(Fl_Widget*, void* creation);

// The earlier pictures are back: now the program ends as it was asked.
[[noreturn]] void end_program(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

void close_every_window() {
  while (Fl_Window* w = Fl::first_window()) w->hide();
}

// The outcome's line on the terminal, the one place the command writes it.
void print_outcome(const Outcome& outcome) {
  const std::string line = words_for(outcome).line;
  if (!line.empty()) platform::say(line);
}

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

// One creation, from its click to its picture and map in the viewer: the
// window it greys, the table's reading and check, the plan, the data
// file's lock, the script's, the earlier pictures moved aside, the run of
// R, the progress window, a stop asked for and a way out to follow. Each
// step comes from the event loop: the reading and the check a step each time it is idle, a
// timeout for the script's lock, and R's run (see RRun) for the rest.
class Creation {
 public:
  Creation(Creator& owner, const Request& request)
      : owner_(owner), request_(request), data_path_(request.data_path), choice_(request.choice) {
    machine_ = request.machine ? *request.machine : this_machine(request.data_path);
    set_greyed(true);
    Fl::add_timeout(0, begin, this);
  }
  ~Creation() {
    Fl::remove_timeout(begin, this);
    Fl::remove_idle(read_some, this);
    Fl::remove_timeout(try_script, this);
    Fl::remove_idle(find_cells, this);
    Fl::remove_timeout(map_drawn, this);
    // A creation after this one, or the program's end, waits for the files
    // of this one's map to be whole.
    Fl::remove_timeout(start_files, this);
    Fl::remove_idle(write_files, this);
    if (files_) write_files_now();
    // At the program's end: R stopped with its run, and what the run
    // moved aside put back.
    run_.reset();
    if (!settled_) restore_pictures(kept_);
    progress_.reset();
    set_greyed(false);
  }
  Creation(const Creation&) = delete;
  Creation& operator=(const Creation&) = delete;

  bool busy() const { return busy_; }

  // For the windows' callbacks during the run.
  void stop() {
    stop_ = Stopped::by_user;
    if (run_) run_->stop(Stopped::by_user);
  }
  void follow_with(const Request& next) {
    next_ = next;
    stop();
  }
  void close_program() {
    closing_ = true;
    stop();
  }

 private:
  // The table of a way out written first; then the table read, a step
  // at a time, and checked.
  static void begin(void* data) {
    Creation& c = *static_cast<Creation*>(data);
    const Request& r = c.request_;
    if (r.way) {
      c.choice_ = way_out_choice(*r.way_from, *r.way);
      if (const DataProblem p = write_way_out(*r.way_from, *r.way, &c.data_path_, &c.derived_))
        return c.planned(plan_refused(c.data_path_, c.choice_, c.machine_, p, nullptr,
                                      Ending::derived_not_written));
      if (c.data_path_ == r.way_from->data_path) c.derived_.clear();
    }
    c.planning_ = std::make_unique<Planning>(c.data_path_, c.choice_, c.machine_);
    Fl::add_idle(read_some, data);
  }

  // A step of the reading or the check, each time the event loop has
  // handled what the windows asked; a long check shows its progress, and
  // may be stopped.
  static void read_some(void* data) {
    Creation& c = *static_cast<Creation*>(data);
    if (c.stop_ != Stopped::no) c.planning_->stop();
    if (c.planning_->step(step_seconds)) {
      const double elapsed = seconds_since(c.start_);
      if (elapsed < tunables::progress_after_seconds) return;
      if (!c.progress_)
        c.progress_ = std::make_unique<ProgressWindow>(
            RunInfo{c.data_path_, {}, c.choice_.clustered, 0}, stop_callback, data);
      return c.progress_->update(elapsed, c.planning_->share());
    }
    Fl::remove_idle(read_some, data);
    Plan plan = c.planning_->take();
    c.planning_.reset();
    c.planned(std::move(plan));
  }

  // The plan made: refused, or R's run prepared. A long check is followed
  // by R's progress at once.
  void planned(Plan plan) {
    plan_ = std::move(plan);
    if (!derived_.empty()) {
      plan_.derived_from = request_.way_from->data_path;
      plan_.derived_words = derived_;
      platform::say("table " + plan_.data_path + " holds " + derived_);
    }
    shown_before_r_ = progress_ != nullptr;
    progress_.reset();
    if (plan_.refused) return end(outcome(*plan_.refused));
    // One run on a data file at a time, whichever window of the program
    // asks.
    lock_ = std::make_unique<platform::FileLock>(beside::lock(plan_.data_path));
    if (!lock_->held() && lock_->error() == 0) return end(ending(Ending::locked_elsewhere));
    try_script(this);
  }

  // The script is this run's until its R has opened it; a second window
  // in the same folder waits the few milliseconds that takes.
  static void try_script(void* data) {
    Creation& c = *static_cast<Creation*>(data);
    if (c.stop_ != Stopped::no) return c.end(c.ending(Ending::stopped));
    c.script_lock_ = std::make_unique<platform::FileLock>(script_lock_file);
    if (!c.script_lock_->held() && c.script_lock_->error() == 0) {
      if (++c.script_tries_ < script_tries) {
        Fl::add_timeout(script_try_seconds, try_script, data);
        return;
      }
      return c.end(c.ending(Ending::script_busy));
    }
    c.start_r();
  }

  // The script, the earlier pictures out of R's way, and R on the script;
  // the progress window once it takes a second.
  void start_r() {
    script_lock_->keep_record(empty_record());  // the program's own, should it be killed
    if (const int err = write_r_script(plan_.data_path, plan_.choice)) {
      Finished f = ending(Ending::script_not_written);
      f.outcome.detail = std::strerror(err);
      return end(f);
    }
    script_ = platform::stamp_of(script_file);
    kept_ = keep_pictures({plan_.saved, plan_.display}, *lock_);
    settled_ = false;
    profile_ = std::make_unique<MapProfile>();
    // The cells the map will name are found while R runs.
    finding_ = std::make_unique<CellsFinding>(plan_.table);
    Fl::add_idle(find_cells, this);
    RunWatch watch;
    watch.starting = [this](pid_t group) {
      if (!platform::group_has_open(group, script_.dev, script_.ino)) return true;
      script_lock_.reset();
      return false;
    };
    watch.tick = [this](double elapsed) {
      if (elapsed < tunables::progress_after_seconds && !shown_before_r_) return;
      if (!progress_)
        progress_ = std::make_unique<ProgressWindow>(
            RunInfo{plan_.data_path, plan_.shape, plan_.choice.clustered, plan_.estimate_seconds,
                    ways_out()},
            stop_callback, this);
      progress_->update(elapsed);
    };
    std::vector<std::string> environment;
    if (profile_->ready()) environment = profile_->environment();
    run_ = std::make_unique<RRun>(
        // exec: R is the shell's process itself, and so ends with the
        // program however the program ends.
        "exec Rscript temp.R", std::move(watch), [this](const ShellRun& run) { r_ended(run); },
        environment);
    // A stop asked for while the script was waited for.
    if (stop_ != Stopped::no) run_->stop(stop_);
  }

  // A slice of the table's cells found, each time the event loop is idle
  // during R's run.
  static void find_cells(void* data) {
    Creation& c = *static_cast<Creation*>(data);
    if (c.finding_->step(cells_bytes)) return;
    Fl::remove_idle(find_cells, data);
  }

  std::shared_ptr<const TableCells> found_cells() {
    Fl::remove_idle(find_cells, this);
    while (finding_->step(std::string::npos)) {
    }
    return finding_->take();
  }

  // R's end: the run judged and its display picture decoded; for a heat
  // map drawn, its map and viewer in the next turn of the event loop, so
  // that no turn holds the windows for both.
  void r_ended(const ShellRun& run) {
    script_lock_.reset();
    progress_.reset();
    finished_ = finish(run);
    if (finished_.outcome.ending != Ending::drawn) return end(std::move(finished_));
    Fl::add_timeout(0, map_drawn, this);
  }

  static void map_drawn(void* data) {
    Creation& c = *static_cast<Creation*>(data);
    // Where R drew each cell, as the very run told.
    std::string why;
    c.finished_.map = drawn_map(c.plan_, c.found_cells(), *c.profile_, &why);
    if (c.finished_.map == nullptr)
      platform::say("cannot map the cells of " + c.plan_.data_path + ": " + why);
    c.end(std::move(c.finished_));
  }

  // How the run ended. R's status does not say its pictures were
  // finished: a full disk shows only in the files. The display picture is
  // checked as the viewer loads it, decoded to its end.
  Finished finish(const ShellRun& run) const {
    Finished f{outcome_of_run(plan_.data_path, run), {}, nullptr};
    f.outcome.need = plan_.pictures_bytes;
    if (f.outcome.ending != Ending::drawn) {
      f.outcome.room = platform::free_bytes_beside(plan_.data_path);
      return f;
    }
    // What R drew must be the table that was checked.
    if (platform::stamp_of(plan_.data_path) != plan_.read_from) {
      f.outcome.ending = Ending::data_changed;
      return f;
    }
    std::string bad = plan_.saved;
    std::string why =
        plan_.saved == plan_.display ? "" : incomplete_picture(plan_.saved, plan_.choice.format);
    if (why.empty()) {
      const int side = viewer_side();
      f.picture = load_fitted_picture(plan_.display, side, side);
      if (f.picture.image == nullptr) bad = plan_.display, why = "it does not decode to its end";
      if (plan_.saved != plan_.display) f.picture.lossless = plan_.saved;
    }
    if (!why.empty()) {
      f.outcome.ending = Ending::picture_not_whole;
      f.outcome.picture = bad;
      f.outcome.detail = why;
      f.outcome.room = platform::free_bytes_beside(plan_.data_path);
      return f;
    }
    return f;
  }

  Finished outcome(const Outcome& o) const { return {o, {}, nullptr}; }
  Finished ending(Ending e) const {
    Outcome o;
    o.file = plan_.data_path;
    o.ending = e;
    return {o, {}, nullptr};
  }

  // What the creation made, or why not, said and shown; or the way out
  // asked for during it, drawn next.
  void end(Finished f) {
    settle(f);
    // R's report is read: the run's folder, and what R left in it, go.
    profile_.reset();
    print_outcome(f.outcome);
    const Ending e = f.outcome.ending;
    if (e == Ending::program_ending) end_program(f.outcome.signal);
    if (next_ && (e == Ending::stopped || e == Ending::stopped_before_r))
      return owner_.follow(*next_);  // busy until the next one starts
    busy_ = false;
    set_greyed(false);
    // R may have finished just as the main window was closed: the new
    // pictures stay, and no window opens.
    if (closing_) return close_every_window();
    if (e == Ending::drawn) {
      // The files of the map once the viewer's first frame is drawn, or
      // after a while should it never be (a window hidden at once).
      const std::weak_ptr<int> alive = alive_;
      Fl::add_timeout(tunables::map_files_after_seconds, start_files, this);
      return show_fitted_picture(plan_.display, f.picture, f.map, blank_rows_note(), [alive, this] {
        if (alive.lock()) start_files(this);
      });
    }
    Failure message = words_for(f.outcome).message;
    if (e == Ending::refused) message.extra = ways_out();
    show_failure_window(message);
  }

  // The pictures after the run: the new ones stay (with the files of the
  // map: the order drawn, the clustering) and the earlier ones go, once the new one is on the
  // screen; or the earlier ones are put back, and those that cannot be
  // are named.
  void settle(Finished& f) {
    Outcome& o = f.outcome;
    if (o.ending == Ending::drawn) {
      // The earlier pictures go now (a few milliseconds). The files of the
      // map follow, a step at a time once the viewer is up, and the data
      // file's lock stays until they are whole.
      drop_kept_pictures(kept_, *lock_);
      remove_dropped_pictures(kept_);
      files_ = std::make_unique<MapFiles>(plan_.data_path, f.map);
    } else {
      for (const KeptPicture& k : restore_pictures(kept_))
        o.not_put_back.emplace_back(k.path, k.hidden);
      lock_.reset();
    }
    kept_.clear();
    settled_ = true;
  }

  // The files of the map, a step each time the event loop is idle once the
  // viewer is up; then the data file is free for another run.
  static void start_files(void* data) {
    Creation& c = *static_cast<Creation*>(data);
    Fl::remove_timeout(start_files, data);
    if (c.files_ && !Fl::has_idle(write_files, data)) Fl::add_idle(write_files, data);
  }

  static void write_files(void* data) {
    Creation& c = *static_cast<Creation*>(data);
    if (c.files_->step(step_seconds)) return;
    Fl::remove_idle(write_files, data);
    c.files_.reset();
    c.lock_.reset();
  }

  void write_files_now() {
    while (files_->step(step_seconds)) {
    }
    files_.reset();
    lock_.reset();
  }

  // A way out of the plan, taken: a request of its own, drawn by the
  // creator.
  Take take() const {
    Creator* owner = &owner_;
    const Request base{plan_.data_path,  plan_.choice, request_.from,
                       request_.machine, std::nullopt, std::make_shared<const Plan>(plan_)};
    return [owner, base](const WayOut& way) {
      Request r = base;
      r.way = way;
      owner->take_way_out(r);
    };
  }

  // The ways out the plan offers, as controls of the refusal or progress
  // window.
  std::function<int(int, int)> ways_out() const {
    const WaysOut ways = plan_.ways_out;
    if (!ways.plain && !ways.top_rows && !ways.named_header) return nullptr;
    const Take taken = take();
    const TableShape shape = plan_.shape;
    const long long available = plan_.machine.memory.available;
    return [=](int x, int y) { return add_ways_out(x, y, ways, shape, available, taken); };
  }

  // The rows a Simple Heatmap left blank, said on the terminal and under
  // the picture, with the table without them when they are many.
  PictureNote blank_rows_note() const {
    const BlankRows& blank = plan_.blank;
    if (blank.count == 0) return {};
    std::string named;
    for (const std::string& row : blank.first) named += (named.empty() ? "" : "; ") + row;
    if (static_cast<size_t>(blank.count) > blank.first.size()) named += "; ...";
    const std::string rows =
        blank.count == 1 ? "1 row is" : std::to_string(blank.count) + " rows are";
    platform::say("data file " + plan_.data_path + ": " + rows +
                  " left blank, as a Simple Heatmap (scaling each row) cannot colour a row "
                  "without spread: " +
                  named);
    PictureNote note;
    note.text = rows + " left blank (a Simple Heatmap cannot scale a row without spread): " + named;
    if (plan_.ways_out.varying_rows) {
      note.offer = blank.count == 1 ? std::string("Leave out the row that does not vary")
                                    : "Leave out the " + platform::with_thousands(blank.count) +
                                          " rows that do not vary";
      const Take taken = take();
      note.take = [taken] { taken({WayOut::Kind::varying_rows, 0}); };
    }
    return note;
  }

  // The window the command came from takes no other command meanwhile,
  // and says so by its grey and its cursor. Its controls are greyed one by
  // one: the toolkit still hands events to the active children of an
  // inactive window.
  void set_greyed(bool greyed) {
    Fl_Window* from = request_.from;
    if (from == nullptr || greyed == greyed_now_) return;
    greyed_now_ = greyed;
    if (greyed) {
      for (int i = 0; i < from->children(); ++i)
        if (from->child(i)->active()) greyed_.push_back(from->child(i));
      for (Fl_Widget* w : greyed_) w->deactivate();
    } else {
      for (Fl_Widget* w : greyed_) w->activate();
      greyed_.clear();
    }
    from->cursor(greyed ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
    // Labels drawn beside their controls ("Advanced Heatmap") lie outside
    // them: the window is drawn whole, or their grey stays.
    from->redraw();
  }

  Creator& owner_;
  const Request request_;
  // What is drawn: the data file chosen, or the table of a way out (and
  // what it holds of the table it was made of).
  std::string data_path_;
  HeatmapChoice choice_;
  std::string derived_;
  Machine machine_;
  const Clock::time_point start_ = Clock::now();
  std::vector<Fl_Widget*> greyed_;
  bool greyed_now_ = false;
  // The reading and the check, and the plan they came to.
  std::unique_ptr<Planning> planning_;
  Plan plan_;
  // The run.
  std::unique_ptr<platform::FileLock> lock_, script_lock_;
  int script_tries_ = 0;
  platform::FileStamp script_;
  std::vector<KeptPicture> kept_;
  bool settled_ = true;
  std::unique_ptr<MapProfile> profile_;
  std::unique_ptr<CellsFinding> finding_;
  std::unique_ptr<RRun> run_;
  Finished finished_;  // a run's end, while its map is made
  std::unique_ptr<MapFiles> files_;
  const std::shared_ptr<int> alive_ = std::make_shared<int>();  // for the viewer's first frame
  std::unique_ptr<ProgressWindow> progress_;
  bool shown_before_r_ = false;
  // What the windows asked for meanwhile.
  Stopped stop_ = Stopped::no;
  std::optional<Request> next_;
  bool closing_ = false;
  bool busy_ = true;
};

namespace {

void stop_callback(Fl_Widget*, void* creation) { static_cast<Creation*>(creation)->stop(); }

}  // namespace

Creator::Creator() = default;

Creator::~Creator() {
  Fl::remove_timeout(start_next, this);
  current_.reset();
}

void Creator::create(const std::string& data_path, const HeatmapChoice& choice, Fl_Window* from,
                     const Machine* machine) {
  if (busy()) return;
  Request r{data_path, choice, from, std::nullopt, std::nullopt, nullptr};
  if (machine != nullptr) r.machine = *machine;
  current_.reset();
  current_ = std::make_unique<Creation>(*this, r);
}

bool Creator::busy() const { return current_ != nullptr && current_->busy(); }

void Creator::close_program() {
  if (busy()) current_->close_program();
}

void Creator::take_way_out(const Request& request) {
  if (busy()) return current_->follow_with(request);
  current_.reset();
  current_ = std::make_unique<Creation>(*this, request);
}

// Called by the creation that stopped for it: it is deleted from the
// event loop, not from within its own step.
void Creator::follow(const Request& next) {
  next_ = std::make_unique<Request>(next);
  Fl::add_timeout(0, start_next, this);
}

void Creator::start_next(void* creator) {
  Creator& c = *static_cast<Creator*>(creator);
  const std::unique_ptr<Request> next = std::move(c.next_);
  c.current_.reset();
  c.current_ = std::make_unique<Creation>(c, *next);
}
