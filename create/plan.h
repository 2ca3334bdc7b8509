// What a Create will do, decided before R runs and without a window: the
// table read once and checked, the machine it is to run on, the pictures
// and the time; or the refusal, with the ways out it offers.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/memory.h"
#include "render/outcome.h"
#include "render/r_script.h"
#include "table/table.h"

// The machine a heat map is planned for: its memory, and the room on the
// disk beside the data file (-1 when unknown). A test sets its own.
struct Machine {
  platform::Memory memory;
  long long disk_free = -1;
};

// This machine now, for a run on `data_path`.
Machine this_machine(const std::string& data_path);

// The ways out of clustering a table too big or too long for it: drawn
// without clustering, and, when it is the rows that are too many, its most
// variable rows.
struct WaysOut {
  bool offered = false;
  bool rows = false;
};

struct Plan {
  std::string data_path;
  HeatmapChoice choice;
  Machine machine;
  TableShape shape;
  // The table as read, kept for a table of its most variable rows, and the
  // version of the file it was read from.
  std::shared_ptr<const std::string> table;
  platform::FileStamp read_from;
  // Why R is not run, when it is not (Ending::refused and the like).
  std::optional<Outcome> refused;
  WaysOut ways_out;  // of the refusal, or of a long run
  // For a table of the most variable rows: the data file it was chosen
  // from (empty for any other table), and its rows and that file's.
  std::string derived_from;
  long kept_rows = 0, from_rows = 0;
  // For a run: the pictures R writes and what they take, and R's time.
  std::string saved, display;
  long long pictures_bytes = 0;
  double estimate_seconds = 0;
};

// Reads the data file once and plans its heat map on `machine`;
// `progress` (see Progress) is told how far the reading and the check have
// come, and may stop them (Ending::stopped_before_r).
Plan plan_creation(const std::string& data_path, const HeatmapChoice& choice,
                   const Machine& machine, const Progress& progress = nullptr);

// The same for a table already read: `table` is the text of `data_path`
// in the version `read_from`.
Plan plan_table(const std::string& data_path, std::shared_ptr<const std::string> table,
                const platform::FileStamp& read_from, const HeatmapChoice& choice,
                const Machine& machine, const Progress& progress = nullptr);

// The plan's steps, for a caller that reads and checks the table itself: a
// plan that refuses `data_path` for `problem`, found as its `table` was
// read or checked (none when it could not be read); and the plan for a
// table whose check found nothing, of `shape`.
Plan plan_refused(const std::string& data_path, const HeatmapChoice& choice, const Machine& machine,
                  const DataProblem& problem, std::shared_ptr<const std::string> table = nullptr);
Plan plan_checked(const std::string& data_path, std::shared_ptr<const std::string> table,
                  const platform::FileStamp& read_from, const HeatmapChoice& choice,
                  const Machine& machine, const TableShape& shape);

// The table of the `n` most variable rows of `table`, the text of the data
// file at `data_path`, written beside that file (see write_top_rows) and
// planned as any table; refused when it cannot be written.
Plan plan_top_rows(const std::string& data_path, const std::string& table, size_t n,
                   const HeatmapChoice& choice, const Machine& machine);

// The display picture R makes for a data file: the path with ".jpg" added.
std::string display_path(const std::string& data_path);
