// The map of a heat map just drawn, from R's report of temp.R's own run,
// and the files of that map written beside the pictures a slice at a time.
#include "create/drawn_map.h"

#include <chrono>
#include <cstring>
#include <limits>

#include "map/report.h"
#include "map/tree.h"
#include "map/treeview.h"
#include "platform/beside.h"
#include "platform/own_files.h"
#include "platform/terminal.h"
#include "r/map_profile.h"
#include "table/cells.h"

// Turns R's report into a Map completed with the table's cells, the plan's choice and the joins,
// then writes that map as text files beside the data. drawn_map gives null and a reason when the
// report is missing or does not fit; MapFiles accepts a null map and then only clears the earlier
// files. Its step moves through phases in a fixed order: the rows phase gathers text in order_ and
// cdt_, and the later phases write that text and release it. write_map_files drives the same
// phases to their end in one call.
std::shared_ptr<const Map> drawn_map(const Plan& plan, std::shared_ptr<const TableCells> cells,
                                     const MapProfile& profile, std::string* why) {
  if (!profile.ready()) {
    *why = profile.problem().what;
    return nullptr;
  }
  const long rows = static_cast<long>(cells->rows()), columns = static_cast<long>(cells->columns());
  std::string report;
  if (const DataProblem unread = profile.report(report_limit(rows, columns), &report)) {
    *why = "R's report of the heat map " + unread.what;
    return nullptr;
  }
  auto map = std::make_shared<Map>();
  if (const DataProblem p = read_map_report(report, rows, columns, map.get())) {
    *why = "R's report of the heat map " + p.what;
    return nullptr;
  }
  map->cells = std::move(cells);
  map->clustered = plan.choice.clustered;
  map->data_path = plan.data_path;
  // The joins are worked out from the map itself, so this waits until the report has filled it.
  map->row_joins = drawn_joins(*map, Side::rows);
  map->column_joins = drawn_joins(*map, Side::columns);
  return map;
}

namespace {

// One file of the map, written as the program's own (see write_own_file),
// and where a file of the user's that stood at its name went; false, with
// a line saying why, when it cannot be written.
bool write_own(const std::string& data_path, const std::string& path, const std::string& text,
               std::string* kept_words) {
  std::string kept;
  // The result is an errno value, 0 on success. A file may have been moved aside even when the
  // write then fails, so both outcomes name it.
  if (const int err = platform::write_own_file(data_path, path, text, &kept)) {
    platform::say("cannot write " + path + ": " + std::strerror(err) +
                  (kept.empty() ? "" : "; the file that stood there is kept as " + kept));
    return false;
  }
  if (!kept.empty()) *kept_words += "; the file that stood at " + path + " is kept as " + kept;
  return true;
}

using Clock = std::chrono::steady_clock;

}  // namespace

// trees_ reads map_, which is set by then because members are initialised in the order the class
// declares them. A map with only one of its two trees counts as having none.
MapFiles::MapFiles(std::string data_path, std::shared_ptr<const Map> map)
    : data_path_(std::move(data_path)),
      map_(std::move(map)),
      trees_(map_ != nullptr && map_->row_tree && map_->column_tree) {}

bool MapFiles::step(double seconds) {
  // The cap lets write_map_files pass infinity, which would not fit the clock's duration; 1e6
  // seconds is over eleven days.
  const Clock::time_point until =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(std::min(seconds, 1e6)));
  switch (phase_) {
    case Phase::clearing:
      for (const std::string& p : {beside::order_table(data_path_), beside::cdt(data_path_),
                                   beside::gtr(data_path_), beside::atr(data_path_)})
        platform::remove_own_file(data_path_, p);
      if (map_ == nullptr) {
        phase_ = Phase::done;
        break;
      }
      order_ = drawn_order_header(*map_->cells, map_->columns);
      if (trees_) cdt_ = cdt_head(*map_);
      phase_ = Phase::rows;
      break;
    case Phase::rows: {
      // A row at a time, split once for both tables; the clock read every
      // few rows.
      std::vector<std::string> fields, raw;
      for (int n = 0; next_ < map_->rows.size(); ++n) {
        // n counts this call's rows, so the clock is first read after 15 of them: even a call with
        // no time left moves on. Returning here leaves phase_ and next_ as they are, and the next
        // call resumes at the same place.
        if (n % 16 == 15 && Clock::now() >= until) return true;
        const int r = map_->rows[next_++];
        fields = map_->cells->fields(static_cast<size_t>(r), &raw);
        order_ += drawn_order_line(raw, map_->columns);
        if (trees_) cdt_ += cdt_line(*map_, r, fields);
      }
      phase_ = Phase::tables;
      break;
    }
    case Phase::tables:
      write_tables();
      phase_ = trees_ ? Phase::trees : Phase::done;
      break;
    case Phase::trees:
      write_trees();
      phase_ = Phase::done;
      break;
    case Phase::done:
      break;
  }
  return phase_ != Phase::done;
}

void MapFiles::write_tables() {
  const std::string table = beside::order_table(data_path_);
  std::string kept;
  if (write_own(data_path_, table, order_, &kept))
    platform::say("table " + table + " holds the rows and columns of " + data_path_ +
                  " in the order drawn" + kept);
  // Swapping with an empty string gives the memory back, which clear() need not do.
  std::string().swap(order_);
}

void MapFiles::write_trees() {
  std::string kept;
  // With & instead of &&, one file that fails does not keep the others from being tried.
  const bool written =
      write_own(data_path_, beside::cdt(data_path_), cdt_, &kept) &
      write_own(data_path_, beside::gtr(data_path_), tree_text(*map_->row_tree, "GENE"), &kept) &
      write_own(data_path_, beside::atr(data_path_), tree_text(*map_->column_tree, "ARRY"), &kept);
  std::string().swap(cdt_);
  if (written)
    platform::say("files " + beside::cdt(data_path_) + ", .gtr and .atr hold the clustering of " +
                  data_path_ + " for Java TreeView" + kept);
}

void write_map_files(const std::string& data_path, std::shared_ptr<const Map> map) {
  MapFiles files(data_path, std::move(map));
  // Without a time limit each call still does one phase: four calls with trees, three without, one
  // for a null map.
  while (files.step(std::numeric_limits<double>::infinity())) {
  }
}
