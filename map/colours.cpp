// The colour R gave each cell: heatmap.2's breaks (.bincode, right-closed,
// the lowest included) or heatmap's scaled rows spread over their range
// as image.default does when it is given no breaks.
#include "map/colours.h"

#include <algorithm>
#include <cmath>

#include "table/cells.h"
#include "table/table.h"

std::optional<Colour> value_colour(const Map& map, double value) {
  const std::vector<Colour>& palette = map.palette;
  if (palette.empty() || !std::isfinite(value)) return std::nullopt;
  const double n = static_cast<double>(palette.size());
  if (!map.breaks.empty()) {
    // heatmap.2 brings values outside its breaks to the nearer end.
    const std::vector<double>& b = map.breaks;
    value = std::clamp(value, b.front(), b.back());
    // The first break at or above the value closes its interval.
    const auto top = std::lower_bound(b.begin() + 1, b.end(), value);
    return palette[static_cast<size_t>(top - b.begin() - 1)];
  }
  if (map.value_range.size() != 2) return std::nullopt;
  double low = map.value_range[0], high = map.value_range[1];
  if (high == low) {  // image's own widening of a range of one value
    if (low == 0)
      low = -1, high = 1;
    else
      high = low + 0.4 * std::abs(low), low -= 0.4 * std::abs(low);
  }
  const double z = (value - low) / (high - low);
  const double i = std::floor((n - 1e-05) * z + 1e-07);
  if (!(i >= 0 && i < n)) return std::nullopt;
  return palette[static_cast<size_t>(i)];
}

std::vector<std::optional<Colour>> row_colours(const Map& map, int place_down,
                                               const std::vector<int>& places_across) {
  std::vector<std::optional<Colour>> colours(places_across.size());
  if (map.palette.empty() || map.cells == nullptr) return colours;
  const size_t row = static_cast<size_t>(map.rows[static_cast<size_t>(place_down)]);
  const std::vector<std::string> fields = map.cells->fields(row);
  // A Simple Heatmap colours the row scaled (the whole row needed for
  // it); heatmap.2 the values as read, only those asked for.
  const std::vector<double> scaled =
      map.clustered ? std::vector<double>() : TableCells::scaled_fields(fields);
  for (size_t k = 0; k < places_across.size(); ++k) {
    const size_t c = static_cast<size_t>(map.columns[static_cast<size_t>(places_across[k])]);
    double v = NAN;
    if (!map.clustered && c < scaled.size())
      v = scaled[c];
    else if (map.clustered && c + 1 < fields.size() && !numeric_for_r(fields[c + 1], &v))
      v = NAN;
    colours[k] = value_colour(map, v);
  }
  return colours;
}
