// The reading and the check of a Create as steps, apart from the toolkit:
// what happens before R, a step at a time, and the plan it comes to. The
// program takes a step each time its event loop is idle; the planners of
// plan.h take them one after another.
#pragma once

#include <memory>
#include <string>

#include "create/plan.h"

class TableReading;
class TableScan;

class Planning {
 public:
  // For the data file at `data_path`, drawn as `choice` asks on `machine`.
  Planning(const std::string& data_path, const HeatmapChoice& choice, const Machine& machine);
  ~Planning();
  Planning(const Planning&) = delete;
  Planning& operator=(const Planning&) = delete;

  // Reads or checks on for about `seconds` (no slice begun that would not
  // end within them, as the last one took): true while there is more.
  bool step(double seconds);
  // How far the reading and the check have come, 0 to 1.
  double share() const;
  // The next step ends it: the plan refuses the table, stopped at the
  // user's request.
  void stop() { stopped_ = true; }
  // The plan, once step has said there is no more.
  Plan take() { return std::move(plan_); }

 private:
  bool planned(Plan plan);
  bool scan_some(double seconds);

  std::string data_path_;
  HeatmapChoice choice_;
  Machine machine_;
  std::unique_ptr<TableReading> reading_;
  std::unique_ptr<TableScan> scan_;
  std::shared_ptr<const std::string> table_;
  platform::FileStamp read_from_;
  bool stopped_ = false, done_ = false;
  Plan plan_;
};

// The steps one after another: the data file read once and its heat map
// planned on `machine`; `progress` (see Progress) is told how far they
// have come, and may stop them (Ending::stopped_before_r).
Plan plan_creation(const std::string& data_path, const HeatmapChoice& choice,
                   const Machine& machine, const Progress& progress = nullptr);

// The plan of a way out of `from`: its table written, then read and
// checked as any.
Plan plan_way_out(const Plan& from, const WayOut& way, const Machine& machine);
