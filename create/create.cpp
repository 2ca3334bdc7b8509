// The Create New Heatmap command after the chooser: plan the heat map,
// run R on the script for it and show the picture R made, or say why not.
#include "create/create.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "create/drawn_map.h"
#include "create/offers.h"
#include "create/plan.h"
#include "create/progress.h"
#include "message/message.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "render/keep.h"
#include "render/map_profile.h"
#include "render/outcome.h"
#include "render/picture_check.h"
#include "viewer/viewer.h"

namespace {

// What to draw: a data file as chosen, or (a way out) the `top_rows` most
// variable rows of one already read, whose text is `table`.
struct Request {
  std::string data_path;
  HeatmapChoice choice;
  Fl_Window* from = nullptr;
  size_t top_rows = 0;
  std::shared_ptr<const std::string> table;
  std::optional<Machine> machine;  // a set one, else this machine now
};

// How a run ended, and the picture to show when it made one, with its map.
struct Finished {
  Outcome outcome;
  FittedPicture picture;
  std::shared_ptr<const Map> map;
};

void take_way_out(const Request& request);

// The ways out a plan offers, as controls of the refusal or progress window.
std::function<int(int, int)> ways_out(const Plan& plan, const Request& asked) {
  if (!plan.ways_out.offered) return nullptr;
  const Request base{plan.data_path, plan.choice, asked.from, 0, plan.table, asked.machine};
  const WayOut take = [base](size_t top_rows) {
    Request r = base;
    r.top_rows = top_rows;
    if (top_rows == 0) r.choice.clustered = false;
    take_way_out(r);
  };
  const TableShape shape = plan.shape;
  const bool rows = plan.ways_out.rows;
  const long long available = plan.machine.memory.available;
  return [=](int x, int y) { return add_ways_out(x, y, shape, rows, available, take); };
}

// The earlier pictures of runs that succeeded, recorded as dropped in
// their data files' locks, held meanwhile: removed a second after the new
// picture shows, or as the next creation starts.
struct Dropped {
  std::vector<KeptPicture> pictures;
  std::unique_ptr<platform::FileLock> lock;
};
std::vector<Dropped> dropped;

void remove_dropped(void* = nullptr) {
  for (const Dropped& d : dropped) remove_dropped_pictures(d.pictures);
  dropped.clear();
}

class Creation;
// The creation under way, which Cancel, a way out and the main window's
// close reach; null between creations.
Creation* under_way = nullptr;

void stop_callback(Fl_Widget*, void* creation);

// One creation's state, from its plan until what it made is shown: the
// window it greys, the data file's lock, the earlier pictures moved aside,
// the progress window, a stop asked for, and a way out to follow.
class Creation {
 public:
  explicit Creation(const Request& request) : request_(request) {
    under_way = this;
    set_busy(true);
  }
  ~Creation() {
    progress_.reset();
    set_busy(false);
    under_way = nullptr;
  }
  Creation(const Creation&) = delete;
  Creation& operator=(const Creation&) = delete;

  // The plan of what was asked: the table is read here, once, while the
  // windows go on answering; the progress window once that takes a second.
  Plan plan() {
    const Request& r = request_;
    const Machine machine = r.machine ? *r.machine : this_machine(r.data_path);
    const auto start = std::chrono::steady_clock::now();
    const Progress progress = [&](double share) {
      Fl::check();
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (elapsed >= 1) {
        if (!progress_)
          progress_ = std::make_unique<ProgressWindow>(
              RunInfo{r.data_path, {}, r.choice.clustered, 0}, stop_callback, this);
        progress_->update(elapsed, share);
      }
      return stop_ == Stopped::no;
    };
    Plan plan = r.top_rows == 0
                    ? plan_creation(r.data_path, r.choice, machine, progress)
                    : plan_top_rows(r.data_path, *r.table, r.top_rows, r.choice, machine);
    // A long check is followed by R's progress at once.
    shown_before_r_ = progress_ != nullptr;
    progress_.reset();
    return plan;
  }

  // One run on a data file at a time, whichever window of the program
  // asks; then the script, and the earlier pictures out of R's way.
  std::optional<Outcome> prepare(const Plan& plan) {
    Outcome o;
    o.file = plan.data_path;
    remove_dropped();
    lock_ = std::make_unique<platform::FileLock>(platform::lock_name(plan.data_path));
    if (!lock_->held() && lock_->error() == 0) {
      o.ending = Ending::locked_elsewhere;
      return o;
    }
    // The script is this run's until its R has opened it; a second window
    // in the same folder waits the few milliseconds that takes.
    script_lock_ = std::make_unique<platform::FileLock>(script_lock_file);
    for (int i = 0; i < 500 && !script_lock_->held() && script_lock_->error() == 0; ++i) {
      Fl::wait(0.02);
      script_lock_ = std::make_unique<platform::FileLock>(script_lock_file);
    }
    if (!script_lock_->held() && script_lock_->error() == 0) {
      o.ending = Ending::script_busy;
      return o;
    }
    script_lock_->keep_record(empty_record());  // the program's own, should it be killed
    if (const int err = write_r_script(plan.data_path, plan.choice)) {
      o.ending = Ending::script_not_written;
      o.detail = std::strerror(err);
      return o;
    }
    script_ = platform::stamp_of(script_file);
    profile_ = std::make_unique<MapProfile>();
    kept_ = keep_pictures({plan.saved, plan.display, order_path(plan.data_path)}, *lock_);
    return std::nullopt;
  }

  // R on the script, while the windows go on working; the progress window
  // once it takes a second.
  ShellRun run_r(const Plan& plan) {
    const RunInfo info{plan.data_path, plan.shape, plan.choice.clustered, plan.estimate_seconds,
                       ways_out(plan, request_)};
    RunWatch watch;
    watch.stop_asked = [this] { return stop_; };
    watch.starting = [this](pid_t group) {
      if (!platform::group_has_open(group, script_.dev, script_.ino)) return true;
      script_lock_.reset();
      return false;
    };
    watch.tick = [&](double elapsed) {
      if (elapsed < 1 && !shown_before_r_) return;  // a short run needs no window of its own
      if (!progress_) progress_ = std::make_unique<ProgressWindow>(info, stop_callback, this);
      progress_->update(elapsed);
    };
    std::vector<std::string> environment;
    if (profile_->ready()) environment.push_back(profile_->environment());
    const ShellRun run = run_passing_stderr("Rscript temp.R", watch, environment);
    script_lock_.reset();
    progress_.reset();
    return run;
  }

  // How the run ended. R's status does not say its pictures were
  // finished: a full disk shows only in the files. The display picture is
  // checked as the viewer loads it, decoded to its end.
  Finished finish(const Plan& plan, const ShellRun& run) const {
    Finished f{outcome_of_run(plan.data_path, run), {}, nullptr};
    f.outcome.need = plan.pictures_bytes;
    if (f.outcome.ending != Ending::drawn) {
      f.outcome.room = platform::free_bytes_beside(plan.data_path);
      return f;
    }
    // What R drew must be the table that was checked.
    if (platform::stamp_of(plan.data_path) != plan.read_from) {
      f.outcome.ending = Ending::data_changed;
      return f;
    }
    std::string bad = plan.saved;
    std::string why =
        plan.saved == plan.display ? "" : incomplete_picture(plan.saved, plan.choice.format);
    if (why.empty()) {
      f.picture = load_fitted_picture(plan.display, viewer_box, viewer_box, [] { Fl::check(); });
      if (f.picture.image == nullptr) bad = plan.display, why = "it does not decode to its end";
    }
    if (!why.empty()) {
      f.outcome.ending = Ending::picture_not_whole;
      f.outcome.picture = bad;
      f.outcome.detail = why;
      f.outcome.room = platform::free_bytes_beside(plan.data_path);
      return f;
    }
    // Where R drew each cell, as the very run told.
    f.map = drawn_map(plan, *profile_, &why);
    if (f.map == nullptr) platform::say("cannot map the cells of " + plan.data_path + ": " + why);
    return f;
  }

  // The pictures after the run: the new ones stay and the earlier ones go,
  // once the new one is on the screen; or the earlier ones are put back,
  // and those that cannot be are named.
  void settle(Finished& finished) {
    Outcome& outcome = finished.outcome;
    if (outcome.ending == Ending::drawn) {
      if (finished.map != nullptr) write_order_table(finished.outcome.file, *finished.map);
      // The lock stays until the earlier pictures are gone.
      drop_kept_pictures(kept_, *lock_);
      dropped.push_back({kept_, std::move(lock_)});
      Fl::remove_timeout(remove_dropped);
      Fl::add_timeout(1.0, remove_dropped);
    } else {
      for (const KeptPicture& k : restore_pictures(kept_))
        outcome.not_put_back.emplace_back(k.path, k.hidden);
      lock_.reset();
    }
    kept_.clear();
  }

  // For the windows' callbacks during the run.
  void stop() { stop_ = Stopped::by_user; }
  void follow_with(const Request& next) {
    next_ = next;
    stop();
  }
  void close_program() {
    closing_ = true;
    stop();
  }

  const std::optional<Request>& next() const { return next_; }
  bool closing() const { return closing_; }

 private:
  // The window the command came from takes no other command meanwhile,
  // and says so by its grey and its cursor. Its controls are greyed one by
  // one: the toolkit still hands events to the active children of an
  // inactive window.
  void set_busy(bool busy) {
    Fl_Window* from = request_.from;
    if (from == nullptr) return;
    if (busy) {
      for (int i = 0; i < from->children(); ++i)
        if (from->child(i)->active()) greyed_.push_back(from->child(i));
      for (Fl_Widget* w : greyed_) w->deactivate();
    } else {
      for (Fl_Widget* w : greyed_) w->activate();
      greyed_.clear();
    }
    from->cursor(busy ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
    Fl::flush();
  }

  const Request request_;
  std::vector<Fl_Widget*> greyed_;
  std::unique_ptr<platform::FileLock> lock_, script_lock_;
  std::unique_ptr<MapProfile> profile_;
  platform::FileStamp script_;
  std::vector<KeptPicture> kept_;
  std::unique_ptr<ProgressWindow> progress_;
  Stopped stop_ = Stopped::no;
  std::optional<Request> next_;
  bool closing_ = false;
  bool shown_before_r_ = false;
};

void stop_callback(Fl_Widget*, void* creation) { static_cast<Creation*>(creation)->stop(); }

// The outcome's line on the terminal, the one place the command writes it.
void say(const Outcome& outcome) {
  const std::string line = words_for(outcome).line;
  if (!line.empty()) platform::say(line);
}

// The new heat map in a viewer, with its map, or the message saying why
// there is none.
void present(const Plan& plan, const Finished& finished, const Request& request) {
  if (finished.outcome.ending == Ending::drawn)
    return show_fitted_picture(plan.display, finished.picture, finished.map);
  Failure message = words_for(finished.outcome).message;
  if (finished.outcome.ending == Ending::refused) message.extra = ways_out(plan, request);
  show_failure_window(message);
}

// The earlier pictures are back: now the program ends as it was asked.
[[noreturn]] void end_program(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

void close_every_window() {
  while (Fl_Window* w = Fl::first_window()) w->hide();
}

// One creation, from its plan to what it shows; a way out asked for during
// it is the creation that follows.
std::optional<Request> create(const Request& request) {
  Creation creation(request);
  const Plan plan = creation.plan();
  if (!plan.derived_from.empty())
    platform::say("table " + plan.data_path + " holds the " + std::to_string(plan.kept_rows) +
                  " most variable of the " + std::to_string(plan.from_rows) + " rows of " +
                  plan.derived_from);
  Finished finished;
  if (plan.refused)
    finished.outcome = *plan.refused;
  else if (const std::optional<Outcome> unprepared = creation.prepare(plan))
    finished.outcome = *unprepared;
  else
    finished = creation.finish(plan, creation.run_r(plan));
  creation.settle(finished);
  say(finished.outcome);
  if (finished.outcome.ending == Ending::program_ending) end_program(finished.outcome.signal);
  const Ending e = finished.outcome.ending;
  if (creation.next() && (e == Ending::stopped || e == Ending::stopped_before_r))
    return creation.next();
  // R may have finished just as the main window was closed: the new
  // pictures stay, and no window opens.
  if (creation.closing()) return close_every_window(), std::nullopt;
  present(plan, finished, request);
  return std::nullopt;
}

// A request and the ways out taken during it, one after the other.
void draw(const Request& request) {
  for (std::optional<Request> next = request; next;) next = create(*next);
}

// During a creation, a way out stops it and follows it; otherwise it is
// drawn at once.
void take_way_out(const Request& request) {
  if (under_way != nullptr) return under_way->follow_with(request);
  draw(request);
}

}  // namespace

bool creation_running() { return under_way != nullptr; }

void close_after_run() {
  if (under_way != nullptr) under_way->close_program();
}

void end_creations() {
  Fl::remove_timeout(remove_dropped);
  remove_dropped();
}

void create_heatmap(const std::string& data_path, const HeatmapChoice& choice, Fl_Window* from,
                    const Machine* machine) {
  if (under_way != nullptr) return;
  Request r{data_path, choice, from, 0, nullptr, std::nullopt};
  if (machine != nullptr) r.machine = *machine;
  draw(r);
}
