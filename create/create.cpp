// The Create New Heatmap command after the chooser: plan the heat map,
// run R on the script for it and show the picture R made with its map, or
// say why not; each step from the toolkit's event loop.
#include "create/create.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <vector>

#include "create/creation.h"
#include "create/offers.h"
#include "create/plan.h"
#include "create/progress.h"
#include "create/request.h"
#include "message/message.h"
#include "platform/terminal.h"
#include "platform/text.h"
#include "platform/tunables.h"
#include "r/outcome.h"
#include "r/r_run.h"
#include "viewer/viewer.h"

namespace {

using Clock = std::chrono::steady_clock;
using tunables::cells_bytes;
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

// One creation (see Creation) driven from the event loop, with its
// windows: the window it greys, the progress window, a stop asked for, a
// way out to follow, and the picture with its map in the viewer, or the
// message. The reading and the check take a step each time the loop is
// idle, a timeout tries the script's lock, and R's run (see RRun) drives
// the rest.
class DrivenCreation {
 public:
  DrivenCreation(Creator& owner, const Request& request) : owner_(owner), request_(request) {
    set_greyed(true);
    Fl::add_timeout(0, begin, this);
  }
  ~DrivenCreation() {
    Fl::remove_timeout(begin, this);
    Fl::remove_idle(read_some, this);
    Fl::remove_timeout(try_script, this);
    Fl::remove_idle(find_cells, this);
    Fl::remove_timeout(map_drawn, this);
    Fl::remove_timeout(start_files, this);
    Fl::remove_idle(write_files, this);
    // At the program's end: R stopped with its run, then what the run
    // moved aside put back, and the files of the map written whole (a
    // creation after this one waits for them).
    run_.reset();
    creation_.reset();
    progress_.reset();
    set_greyed(false);
  }
  DrivenCreation(const DrivenCreation&) = delete;
  DrivenCreation& operator=(const DrivenCreation&) = delete;

  bool busy() const { return busy_; }

  // For the windows' callbacks during the run.
  void stop() {
    stop_ = Stopped::by_user;
    if (creation_) creation_->stop();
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
    DrivenCreation& c = *static_cast<DrivenCreation*>(data);
    const Request& r = c.request_;
    const Machine machine = r.machine ? *r.machine : this_machine(r.data_path);
    c.creation_ = r.way ? std::make_unique<Creation>(*r.way_from, *r.way, machine)
                        : std::make_unique<Creation>(r.data_path, r.choice, machine);
    if (c.stop_ != Stopped::no) c.creation_->stop();
    Fl::add_idle(read_some, data);
  }

  // A step of the reading or the check, each time the event loop has
  // handled what the windows asked; a long check shows its progress, and
  // may be stopped.
  static void read_some(void* data) {
    DrivenCreation& c = *static_cast<DrivenCreation*>(data);
    Creation& creation = *c.creation_;
    if (creation.step(step_seconds)) {
      const double elapsed = seconds_since(c.start_);
      if (elapsed < tunables::progress_after_seconds) return;
      if (!c.progress_)
        c.progress_ = std::make_unique<ProgressWindow>(
            RunInfo{creation.plan().data_path, {}, creation.plan().choice.clustered, 0},
            stop_callback, data);
      return c.progress_->update(elapsed, creation.share());
    }
    Fl::remove_idle(read_some, data);
    const Plan& plan = creation.plan();
    if (!plan.derived_words.empty())
      platform::say("table " + plan.data_path + " holds " + plan.derived_words);
    // A long check is followed by R's progress at once.
    c.shown_before_r_ = c.progress_ != nullptr;
    c.progress_.reset();
    try_script(data);
  }

  static void try_script(void* data) {
    DrivenCreation& c = *static_cast<DrivenCreation*>(data);
    if (!c.creation_->take_script()) return Fl::add_timeout(script_try_seconds, try_script, data);
    if (c.creation_->phase() == Creation::Phase::done) return c.end();
    c.start_r();
  }

  // The script, the earlier pictures out of R's way, and R on the script;
  // the progress window once it takes a second.
  void start_r() {
    creation_->start_r();
    if (creation_->phase() == Creation::Phase::done) return end();
    // The cells the map will name are found while R runs.
    Fl::add_idle(find_cells, this);
    RunWatch watch;
    watch.starting = [this](pid_t group) { return creation_->r_opening(group); };
    watch.tick = [this](double elapsed) {
      if (elapsed < tunables::progress_after_seconds && !shown_before_r_) return;
      const Plan& plan = creation_->plan();
      if (!progress_)
        progress_ = std::make_unique<ProgressWindow>(
            RunInfo{plan.data_path, plan.shape, plan.choice.clustered, plan.estimate_seconds,
                    ways_out()},
            stop_callback, this);
      progress_->update(elapsed);
    };
    run_ = std::make_unique<RRun>(
        r_command, std::move(watch), [this](const ShellRun& run) { r_ended(run); },
        creation_->r_environment());
    // A stop asked for while the script was waited for.
    if (stop_ != Stopped::no) run_->stop(stop_);
  }

  // A slice of the table's cells found, each time the event loop is idle
  // during R's run.
  static void find_cells(void* data) {
    DrivenCreation& c = *static_cast<DrivenCreation*>(data);
    if (!c.creation_->find_cells(cells_bytes)) Fl::remove_idle(find_cells, data);
  }

  // R's end: the run judged and its display picture decoded to its end;
  // for a heat map drawn, its map and viewer in the next turn of the event
  // loop, so that no turn holds the windows for both.
  void r_ended(const ShellRun& run) {
    progress_.reset();
    creation_->finish(run);
    if (creation_->outcome().ending != Ending::drawn) return end();
    const Plan& plan = creation_->plan();
    const int side = viewer_side();
    picture_ = load_fitted_picture(plan.display, side, side);
    if (picture_.image == nullptr) {
      creation_->display_not_whole("it does not decode to its end");
      return end();
    }
    if (plan.saved != plan.display) picture_.lossless = plan.saved;
    Fl::add_timeout(0, map_drawn, this);
  }

  static void map_drawn(void* data) {
    DrivenCreation& c = *static_cast<DrivenCreation*>(data);
    Fl::remove_idle(find_cells, data);
    c.map_ = c.creation_->make_map();
    c.end();
  }

  // What the creation made, or why not, said and shown; or the way out
  // asked for during it, drawn next.
  void end() {
    creation_->settle(map_);
    const Outcome& outcome = creation_->outcome();
    print_outcome(outcome);
    const Ending e = outcome.ending;
    if (e == Ending::program_ending) end_program(outcome.signal);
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
      return show_fitted_picture(creation_->plan().display, picture_, map_, blank_rows_note(),
                                 [alive, this] {
                                   if (alive.lock()) start_files(this);
                                 });
    }
    Failure message = words_for(outcome).message;
    if (e == Ending::refused) message.extra = ways_out();
    show_failure_window(message);
  }

  // The files of the map, a step each time the event loop is idle once the
  // viewer is up; then the data file is free for another run.
  static void start_files(void* data) {
    Fl::remove_timeout(start_files, data);
    if (!Fl::has_idle(write_files, data)) Fl::add_idle(write_files, data);
  }

  static void write_files(void* data) {
    DrivenCreation& c = *static_cast<DrivenCreation*>(data);
    if (!c.creation_->write_files(step_seconds)) Fl::remove_idle(write_files, data);
  }

  // A way out of the plan, taken: a request of its own, drawn by the
  // creator.
  Take take() const {
    Creator* owner = &owner_;
    const Plan& plan = creation_->plan();
    const Request base{plan.data_path,   plan.choice,  request_.from,
                       request_.machine, std::nullopt, std::make_shared<const Plan>(plan)};
    return [owner, base](const WayOut& way) {
      Request r = base;
      r.way = way;
      owner->take_way_out(r);
    };
  }

  // The ways out the plan offers, as controls of the refusal or progress
  // window.
  std::function<int(int, int)> ways_out() const {
    const Plan& plan = creation_->plan();
    const WaysOut ways = plan.ways_out;
    if (!ways.plain && !ways.top_rows && !ways.named_header) return nullptr;
    const Take taken = take();
    const TableShape shape = plan.shape;
    const long long available = plan.machine.memory.available;
    return [=](int x, int y) { return add_ways_out(x, y, ways, shape, available, taken); };
  }

  // The rows a Simple Heatmap left blank, said on the terminal and under
  // the picture, with the table without them when they are many.
  PictureNote blank_rows_note() const {
    const Plan& plan = creation_->plan();
    const BlankRows& blank = plan.blank;
    if (blank.count == 0) return {};
    std::string named;
    for (const std::string& row : blank.first) named += (named.empty() ? "" : "; ") + row;
    if (static_cast<size_t>(blank.count) > blank.first.size()) named += "; ...";
    const std::string rows =
        blank.count == 1 ? "1 row is" : std::to_string(blank.count) + " rows are";
    platform::say("data file " + plan.data_path + ": " + rows +
                  " left blank, as a Simple Heatmap (scaling each row) cannot colour a row "
                  "without spread: " +
                  named);
    PictureNote note;
    note.text = rows + " left blank (a Simple Heatmap cannot scale a row without spread): " + named;
    if (plan.ways_out.varying_rows) {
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
  const Clock::time_point start_ = Clock::now();
  std::vector<Fl_Widget*> greyed_;
  bool greyed_now_ = false;
  std::unique_ptr<Creation> creation_;
  std::unique_ptr<RRun> run_;
  // A heat map drawn: its picture, decoded, and its map.
  FittedPicture picture_;
  std::shared_ptr<const Map> map_;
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

void stop_callback(Fl_Widget*, void* creation) { static_cast<DrivenCreation*>(creation)->stop(); }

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
  current_ = std::make_unique<DrivenCreation>(*this, r);
}

bool Creator::busy() const { return current_ != nullptr && current_->busy(); }

void Creator::close_program() {
  if (busy()) current_->close_program();
}

void Creator::take_way_out(const Request& request) {
  if (busy()) return current_->follow_with(request);
  current_.reset();
  current_ = std::make_unique<DrivenCreation>(*this, request);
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
  c.current_ = std::make_unique<DrivenCreation>(c, *next);
}
