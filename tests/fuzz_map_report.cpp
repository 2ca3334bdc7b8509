// Fuzzes what reads R's report of a heat map: the first two bytes are the
// table's rows and columns, the rest the report; whatever it lets through
// is asked what its points fall on, and what colour values take.
#include <cstddef>
#include <cstdint>
#include <string>

#include "map/colours.h"
#include "map/report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const long rows = data[0] + 1, columns = data[1] + 1;
  const std::string report(reinterpret_cast<const char*>(data) + 2, size - 2);
  Map map;
  if (read_map_report(report, rows, columns, &map)) return 0;
  for (double x = -10; x < 5000; x += 97)
    for (double y = -10; y < 5000; y += 89) {
      int down, across;
      if (cell_at(map, x, y, &down, &across) && (map.rows.at(static_cast<size_t>(down)) < 0 ||
                                                 map.columns.at(static_cast<size_t>(across)) < 0))
        __builtin_trap();
    }
  for (const auto& tree : {map.row_tree, map.column_tree})
    if (tree) leaf_order(*tree);
  for (const double v : {-1e300, -1.0, 0.0, 0.5, 3.0, 1e300, __builtin_nan("")})
    (void)value_colour(map, v);
  return 0;
}
