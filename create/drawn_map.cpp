// The map of a heat map just drawn, from R's report of temp.R's own run,
// and the table of the drawn order written beside the pictures.
#include "create/drawn_map.h"

#include <cstdio>
#include <cstring>

#include "map/report.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "render/map_profile.h"
#include "table/cells.h"

std::string order_path(const std::string& data_path) { return data_path + ".order.txt"; }

std::shared_ptr<const Map> drawn_map(const Plan& plan, const MapProfile& profile,
                                     std::string* why) {
  auto cells = std::make_shared<const TableCells>(plan.table);
  const long rows = static_cast<long>(cells->rows()), columns = static_cast<long>(cells->columns());
  std::string report;
  if (!profile.ready()) {
    *why = profile.error();
    return nullptr;
  }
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
  return map;
}

void write_order_table(const std::string& data_path, const Map& map) {
  const std::string table = order_path(data_path);
  if (const int err = platform::write_whole_file(
          table, drawn_order_table(*map.cells, map.rows, map.columns), false))
    platform::say("cannot write " + table + ": " + std::strerror(err));
  else
    platform::say("table " + table + " holds the rows and columns of " + data_path +
                  " in the order drawn");
}
