// The cells of a heat map just drawn, told by R after the picture shows,
// and the table of the drawn order written beside the pictures.
#include "create/cells.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>

#include "render/cell_map.h"
#include "table/cells.h"

namespace {

// A map under way: its R, the data file's lock it holds, and where it
// tells the cells.
struct Mapping {
  std::string data_path;
  std::unique_ptr<platform::FileLock> lock;
  std::unique_ptr<MapRun> run;
};
std::list<Mapping> mappings;

void forget(const std::string& data_path) {
  mappings.remove_if([&](const Mapping& m) { return m.data_path == data_path; });
}

// What R told, turned into the cells the viewer knows, and the order table.
void told(const Plan& plan, std::shared_ptr<MapSlot> slot, bool ok, const DrawnOrder& order,
          const std::string& why) {
  const std::string& data = plan.data_path;
  if (!ok) {
    std::fprintf(stderr, "cannot map the cells of %s: %s\n", data.c_str(), why.c_str());
    return;
  }
  if (platform::stamp_of(data) != plan.read_from) {
    std::fprintf(stderr, "cannot map the cells of %s: the data file changed while it was drawn\n",
                 data.c_str());
    return;
  }
  const auto cells = std::make_shared<const TableCells>(plan.table);
  if (static_cast<size_t>(order.rows.size()) != cells->rows() ||
      static_cast<size_t>(order.columns.size()) != cells->columns()) {
    std::fprintf(stderr, "cannot map the cells of %s: R drew %zu rows by %zu columns\n",
                 data.c_str(), order.rows.size(), order.columns.size());
    return;
  }
  const std::string table = order_path(data);
  if (const int err = platform::write_whole_file(
          table, drawn_order_table(*cells, order.rows, order.columns), false))
    std::fprintf(stderr, "cannot write %s: %s\n", table.c_str(), std::strerror(err));
  else
    std::fprintf(stderr, "table %s holds the rows and columns of %s in the order drawn\n",
                 table.c_str(), data.c_str());
  CellMap map;
  map.left = order.left;
  map.right = order.right;
  map.top = order.top;
  map.bottom = order.bottom;
  map.rows = order.rows;
  map.columns = order.columns;
  const bool clustered = plan.choice.clustered;
  map.label = [cells, clustered](int row, int column) {
    return cell_label(*cells, row, column, clustered);
  };
  map.row_name = [cells](int row) { return cells->row_name(static_cast<size_t>(row)); };
  slot->map = std::move(map);
}

}  // namespace

std::string order_path(const std::string& data_path) { return data_path + ".order.txt"; }

std::string cell_label(const TableCells& cells, int row, int column, bool clustered) {
  const size_t r = static_cast<size_t>(row), c = static_cast<size_t>(column);
  const char* const dot = " \xc2\xb7 ";
  std::string label = cells.row_name(r) + dot + cells.column_name(c) + dot + cells.cell(r, c);
  if (!clustered) {
    // The colour a Simple Heatmap shows: the row scaled.
    const double scaled = cells.scaled(r, c);
    char text[48];
    if (std::isfinite(scaled)) std::snprintf(text, sizeof text, " (scaled %.2f)", scaled);
    label += std::isfinite(scaled) ? text : " (not scaled: the row has no spread)";
  }
  return label;
}

void map_cells(const Plan& plan, std::unique_ptr<platform::FileLock> lock,
               std::shared_ptr<MapSlot> slot) {
  stop_mapping(plan.data_path);
  mappings.push_back({plan.data_path, std::move(lock), nullptr});
  const std::string data = plan.data_path;
  mappings.back().run = std::make_unique<MapRun>(
      plan.data_path, plan.choice,
      [plan, slot, data](bool ok, const DrawnOrder& order, const std::string& why) {
        told(plan, slot, ok, order, why);
        forget(data);  // and its lock, and this very run
      });
  if (!mappings.back().run->running()) {
    std::fprintf(stderr, "cannot map the cells of %s: Rscript could not be started\n",
                 data.c_str());
    forget(data);
  }
}

void stop_mapping(const std::string& data_path) { forget(data_path); }

void stop_every_mapping() { mappings.clear(); }
