// What a Create will do, decided before R runs and without a window: the
// table read once and checked, the machine it is to run on, the pictures
// and the time; or the refusal, with the ways out it offers.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/memory.h"
#include "r/outcome.h"
#include "r/r_script.h"
#include "table/data_check.h"
#include "table/table.h"

// The machine a heat map is planned for: its memory, and the room on the
// disk beside the data file (-1 when unknown). A test sets its own.
struct Machine {
  platform::Memory memory;
  long long disk_free = -1;
};

// This machine now, for a run on `data_path`.
Machine this_machine(const std::string& data_path);

// The ways out a plan offers: of clustering a table too big or too long
// for it, the table drawn without clustering, and (when it is the rows that
// are too many) its most variable rows clustered; of a table whose header
// names no row-name column, the table with it named; of a Simple Heatmap
// that leaves many rows blank, the rows that vary.
struct WaysOut {
  bool plain = false;
  bool top_rows = false;
  bool named_header = false;
  bool varying_rows = false;
  bool any() const { return plain || top_rows || named_header || varying_rows; }
};

// One of them, taken: for the most variable rows, how many.
struct WayOut {
  enum class Kind { plain, top_rows, named_header, varying_rows };
  Kind kind;
  size_t rows = 0;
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
  // For a Simple Heatmap, the rows it leaves blank.
  BlankRows blank;
  // For a table made from another (a way out): the data file it was made
  // from (empty for any other table), and what it holds of it.
  std::string derived_from;
  std::string derived_words;
  // For a run: the pictures R writes and what they take, and R's time.
  std::string saved, display;
  long long pictures_bytes = 0;
  double estimate_seconds = 0;
};

// The plan's ends, for the steps that read and check the table (see
// planning.h): a plan that refuses `data_path` for `problem`, found as its
// `table` was read or checked (none when it could not be read), as
// `ending` (a table of a way out that cannot be written, say); and the
// plan for a table whose check found nothing, of `shape`.
Plan plan_refused(const std::string& data_path, const HeatmapChoice& choice, const Machine& machine,
                  const DataProblem& problem, std::shared_ptr<const std::string> table = nullptr,
                  Ending ending = Ending::refused);
Plan plan_checked(const std::string& data_path, std::shared_ptr<const std::string> table,
                  const platform::FileStamp& read_from, const HeatmapChoice& choice,
                  const Machine& machine, const TableShape& shape, const BlankRows& blank);

// The table a way out of `from` draws, made of `from`'s table and written
// beside its data file (see write_derived): its path and what it holds of
// the table ("the 2000 most variable of the 60000 rows of x.txt"), or why
// it cannot be written (`words` then empty: it holds nothing). The plain
// way out draws the data file itself.
DataProblem write_way_out(const Plan& from, const WayOut& way, std::string* path,
                          std::string* words);

// The choice a way out of `from` draws with: without clustering, or as
// `from`'s.
HeatmapChoice way_out_choice(const Plan& from, const WayOut& way);

