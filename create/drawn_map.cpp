// The map of a heat map just drawn, from R's report of temp.R's own run,
// and the table of the drawn order written beside the pictures.
#include "create/drawn_map.h"

#include <cstdio>
#include <cstring>

#include "map/report.h"
#include "map/tree.h"
#include "map/treeview.h"
#include "platform/files.h"
#include "platform/own_files.h"
#include "platform/terminal.h"
#include "render/map_profile.h"
#include "table/cells.h"

std::string order_path(const std::string& data_path) { return data_path + ".order.txt"; }

std::shared_ptr<const Map> drawn_map(const Plan& plan, const MapProfile& profile,
                                     std::string* why) {
  if (!profile.ready()) {
    *why = profile.error();
    return nullptr;
  }
  auto cells = std::make_shared<const TableCells>(plan.table);
  const long rows = static_cast<long>(cells->rows()), columns = static_cast<long>(cells->columns());
  std::string report;
  if (!profile.report(report_limit(rows, columns), &report, why)) {
    *why = "R's report of the heat map cannot be read: " + *why;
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
  if (const int err = platform::write_own_file(data_path, path, text, &kept)) {
    platform::say("cannot write " + path + ": " + std::strerror(err) +
                  (kept.empty() ? "" : "; the file that stood there is kept as " + kept));
    return false;
  }
  if (!kept.empty()) *kept_words += "; the file that stood at " + path + " is kept as " + kept;
  return true;
}

}  // namespace

void write_map_files(const std::string& data_path, const Map* map) {
  const std::string table = order_path(data_path);
  const bool trees = map != nullptr && map->row_tree && map->column_tree;
  // Files of an earlier heat map that this one does not write no longer
  // belong beside its pictures: the program's own go.
  if (map == nullptr) platform::remove_own_file(data_path, table);
  if (!trees)
    for (const std::string& p : {cdt_path(data_path), gtr_path(data_path), atr_path(data_path)})
      platform::remove_own_file(data_path, p);
  if (map == nullptr) return;
  std::string kept;
  if (write_own(data_path, table, drawn_order_table(*map->cells, map->rows, map->columns), &kept))
    platform::say("table " + table + " holds the rows and columns of " + data_path +
                  " in the order drawn" + kept);
  if (!trees) return;
  kept.clear();
  const bool written =
      write_own(data_path, cdt_path(data_path), cdt_text(*map), &kept) &
      write_own(data_path, gtr_path(data_path), tree_text(*map->row_tree, "GENE"), &kept) &
      write_own(data_path, atr_path(data_path), tree_text(*map->column_tree, "ARRY"), &kept);
  if (written)
    platform::say("files " + cdt_path(data_path) + ", .gtr and .atr hold the clustering of " +
                  data_path + " for Java TreeView" + kept);
}
