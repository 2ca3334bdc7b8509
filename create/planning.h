// The reading and the check of a Create as steps, apart from the toolkit:
// what happens before R, a step at a time, and the plan it comes to (see
// Creation, which takes them).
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
  // Whether the file is still being read (else checked, or done).
  bool reading_file() const { return reading_ != nullptr; }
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
