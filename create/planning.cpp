// The steps before R: the data file read, then its table checked, each a
// slice at a time, and the plan made of what they found.
#include "create/planning.h"

#include <chrono>
#include <new>

#include "platform/tunables.h"
#include "table/table_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

Planning::Planning(const std::string& data_path, const HeatmapChoice& choice,
                   const Machine& machine)
    : data_path_(data_path), choice_(choice), machine_(machine) {
  // A name with a problem ends the planning at once: the plan is ready and the first step returns
  // false.
  if (const DataProblem p = data_file_name_problem(data_path))
    planned(plan_refused(data_path, choice, machine, p));
  else
    reading_ = std::make_unique<TableReading>(data_path);
}

Planning::~Planning() = default;

// Each ending passes through here; the false it returns is what step hands its caller.
bool Planning::planned(Plan plan) {
  reading_.reset(), scan_.reset();
  plan_ = std::move(plan);
  done_ = true;
  return false;
}

bool Planning::step(double seconds) {
  if (done_) return false;
  // Looked at only between slices, so one under way finishes first. table_ is still null if the
  // reading had not ended.
  if (stopped_)
    return planned(plan_refused(data_path_, choice_, machine_, {check_stopped, ""}, table_));
  try {
    if (reading_) {
      if (reading_->step()) return true;
      if (const DataProblem unread = reading_->problem())
        return planned(plan_refused(data_path_, choice_, machine_, unread));
      table_ = std::make_shared<const std::string>(reading_->take_text());
      read_from_ = reading_->stamp();
      // At most one of reading_ and scan_ is set, and share and reading_file tell the stage by
      // which it is.
      reading_.reset();
      scan_ = std::make_unique<TableScan>(*table_, choice_.clustered);
      return true;
    }
    if (scan_some(seconds)) return true;
  } catch (const std::bad_alloc&) {
    // Running out of memory while reading or scanning becomes a refusal like the others.
    return planned(plan_refused(data_path_, choice_, machine_, too_big_for_memory, table_));
  }
  const DataProblem unfit = scan_->problem();
  return planned(unfit ? plan_refused(data_path_, choice_, machine_, unfit, table_)
                       : plan_checked(data_path_, table_, read_from_, choice_, machine_,
                                      scan_->shape(), scan_->blank_rows()));
}

double Planning::share() const {
  if (reading_) return reading_share * reading_->share();
  // The scan fills what the reading left: half scanned stands midway between reading_share and 1.
  if (scan_) return reading_share + (1 - reading_share) * scan_->share();
  return 1;
}

bool Planning::scan_some(double seconds) {
  const Clock::time_point step = Clock::now();
  double slice = 0;
  bool more;
  do {
    const double before = seconds_since(step);
    more = scan_->step(tunables::scan_bytes);
    // The last slice's time predicts the next. With 0.05 seconds and slices of 0.02, a second
    // begins (0.04 fits) but no third (0.06 does not). At least one slice runs, however small
    // `seconds` is.
    slice = seconds_since(step) - before;
  } while (more && seconds_since(step) + slice < seconds);
  return more;
}
