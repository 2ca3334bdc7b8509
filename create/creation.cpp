// One Create apart from its windows, as steps: the table read and checked,
// the locks, R's run prepared, its end judged and the pictures settled.
#include "create/creation.h"

#include "create/drawn_map.h"
#include "create/planning.h"
#include "platform/beside.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/tunables.h"
#include "r/map_profile.h"
#include "r/picture_check.h"
#include "r/r_script.h"
#include "table/cells.h"

Creation::Creation(const std::string& data_path, const HeatmapChoice& choice,
                   const Machine& machine)
    : planning_(std::make_unique<Planning>(data_path, choice, machine)) {
  plan_.data_path = data_path, plan_.choice = choice, plan_.machine = machine;
}

Creation::Creation(const Plan& from, const WayOut& way, const Machine& machine) {
  const HeatmapChoice choice = way_out_choice(from, way);
  std::string path, words;
  if (const DataProblem unwritten = write_way_out(from, way, &path, &words)) {
    planned(plan_refused(path, choice, machine, unwritten, nullptr, Ending::derived_not_written));
    return;
  }
  // The plain way out draws the data file itself: no table of its own.
  if (path != from.data_path) derived_from_ = from.data_path, derived_words_ = words;
  planning_ = std::make_unique<Planning>(path, choice, machine);
  plan_.data_path = path, plan_.choice = choice, plan_.machine = machine;
}

Creation::~Creation() {
  if (files_) {
    while (write_files(tunables::step_seconds)) {
    }
  }
  if (!settled_) restore_pictures(kept_);
}

bool Creation::step(double seconds) {
  if (planning_ == nullptr) return false;
  if (stopped_) planning_->stop();
  if (planning_->step(seconds)) {
    phase_ = planning_->reading_file() ? Phase::reading : Phase::checking;
    return true;
  }
  Plan plan = planning_->take();
  planning_.reset();
  planned(std::move(plan));
  return false;
}

double Creation::share() const { return planning_ ? planning_->share() : 1; }

void Creation::planned(Plan plan) {
  plan_ = std::move(plan);
  plan_.derived_from = derived_from_;
  plan_.derived_words = derived_words_;
  if (plan_.refused) {
    outcome_ = *plan_.refused;
    phase_ = Phase::done;
    return;
  }
  phase_ = Phase::waiting_for_script;
}

void Creation::end_with(Ending ending) {
  outcome_ = Outcome{};
  outcome_.file = plan_.data_path;
  outcome_.ending = ending;
  phase_ = Phase::done;
}

// One run on a data file at a time, whichever window of the program asks.
// The script is then this run's until its R has opened it; a second window
// in the same folder waits the few milliseconds that takes.
bool Creation::take_script() {
  if (phase_ != Phase::waiting_for_script) return true;
  if (stopped_) return end_with(Ending::stopped), true;
  if (lock_ == nullptr) {
    lock_ = std::make_unique<platform::FileLock>(beside::lock(plan_.data_path));
    if (!lock_->held() && lock_->error() == 0) return end_with(Ending::locked_elsewhere), true;
  }
  script_lock_ = std::make_unique<platform::FileLock>(script_lock_file);
  if (!script_lock_->held() && script_lock_->error() == 0) {
    if (++script_tries_ < tunables::script_tries) return false;
    return end_with(Ending::script_busy), true;
  }
  phase_ = Phase::running;
  return true;
}

void Creation::start_r() {
  script_lock_->keep_record(empty_record());  // the program's own, should it be killed
  if (const DataProblem unwritten = write_r_script(plan_.data_path, plan_.choice)) {
    end_with(Ending::script_not_written);
    outcome_.detail = unwritten.what;
    return;
  }
  script_ = platform::stamp_of(script_file);
  kept_ = keep_pictures({plan_.saved, plan_.display}, *lock_);
  settled_ = false;
  profile_ = std::make_unique<MapProfile>();
  finding_ = std::make_unique<CellsFinding>(plan_.table);
}

std::vector<std::string> Creation::r_environment() const {
  if (profile_ == nullptr || !profile_->ready()) return {};
  return profile_->environment();
}

bool Creation::r_opening(pid_t group) {
  if (!platform::group_has_open(group, script_.dev, script_.ino)) return true;
  script_lock_.reset();
  return false;
}

bool Creation::find_cells(size_t bytes) { return finding_ != nullptr && finding_->step(bytes); }

void Creation::finish(const ShellRun& run) {
  script_lock_.reset();
  phase_ = Phase::settling;
  Outcome& o = outcome_;
  o = outcome_of_run(plan_.data_path, run);
  o.need = plan_.pictures_bytes;
  if (o.ending != Ending::drawn) {
    o.room = platform::free_bytes_beside(plan_.data_path);
    return;
  }
  // What R drew must be the table that was checked.
  if (platform::stamp_of(plan_.data_path) != plan_.read_from) {
    o.ending = Ending::data_changed;
    return;
  }
  if (plan_.saved == plan_.display) return;
  const DataProblem unfinished = incomplete_picture(plan_.saved, plan_.choice.format);
  if (!unfinished) return;
  o.ending = Ending::picture_not_whole;
  o.picture = plan_.saved;
  o.detail = unfinished.what;
  o.room = platform::free_bytes_beside(plan_.data_path);
}

void Creation::display_not_whole(const std::string& why) {
  outcome_.ending = Ending::picture_not_whole;
  outcome_.picture = plan_.display;
  outcome_.detail = why;
  outcome_.room = platform::free_bytes_beside(plan_.data_path);
}

std::shared_ptr<const Map> Creation::make_map() {
  while (find_cells(std::string::npos)) {
  }
  std::string why;
  std::shared_ptr<const Map> map = drawn_map(plan_, finding_->take(), *profile_, &why);
  if (map == nullptr) platform::say("cannot map the cells of " + plan_.data_path + ": " + why);
  return map;
}

// The earlier pictures go now (a few milliseconds). The files of the map
// follow, a step at a time, and the data file's lock stays until they are
// whole. R's report is read: the run's folder, and what R left in it, go.
void Creation::settle(std::shared_ptr<const Map> map) {
  if (outcome_.ending == Ending::drawn && phase_ == Phase::settling) {
    drop_kept_pictures(kept_, *lock_);
    remove_dropped_pictures(kept_);
    files_ = std::make_unique<MapFiles>(plan_.data_path, std::move(map));
  } else {
    for (const KeptPicture& k : restore_pictures(kept_))
      outcome_.not_put_back.emplace_back(k.path, k.hidden);
    lock_.reset();
    phase_ = Phase::done;
  }
  kept_.clear();
  settled_ = true;
  profile_.reset();
  finding_.reset();
}

bool Creation::write_files(double seconds) {
  if (files_ == nullptr) return false;
  if (files_->step(seconds)) return true;
  files_.reset();
  lock_.reset();
  phase_ = Phase::done;
  return false;
}

Plan plan_creation(const std::string& data_path, const HeatmapChoice& choice,
                   const Machine& machine, const Progress& progress) {
  Creation creation(data_path, choice, machine);
  while (creation.step(tunables::step_seconds))
    if (progress && !progress(creation.share())) creation.stop();
  return creation.plan();
}

Plan plan_way_out(const Plan& from, const WayOut& way, const Machine& machine) {
  Creation creation(from, way, machine);
  while (creation.step(tunables::step_seconds)) {
  }
  return creation.plan();
}
