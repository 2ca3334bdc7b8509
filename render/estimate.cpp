// What R needs to draw a heat map of a table of a given size, memory and
// time, from figures measured with this program's own script, and the
// refusal of a table that this machine's memory cannot hold.
#include "render/estimate.h"

#include <cmath>
#include <cstdio>

RunEstimate estimate_run(long rows, long columns, bool clustered) {
  // Fitted to Rscript temp.R on tables of 1,000 to 20,000 rows (peaks of
  // 0.28 GB at 1,000 and 6.1 GB at 20,000 rows clustered). R's peak grows
  // in steps, so the memory follows the upper ones.
  const double n = static_cast<double>(rows), cells = n * static_cast<double>(columns);
  const double base = 300e6 + 60 * cells;
  if (!clustered) return {static_cast<long long>(base), 1.0 + 2e-6 * cells};
  return {static_cast<long long>(base + 17.5 * n * n), 3.0 + 0.9e-3 * n + 0.28e-6 * n * n};
}

DataProblem memory_problem(const TableShape& shape, bool clustered,
                           const platform::Memory& memory) {
  if (memory.total == 0) return {};
  const RunEstimate need = estimate_run(shape.rows, shape.columns, clustered);
  if (need.bytes <= memory.available) return {};
  const std::string free = ", and this computer has " + memory_text(memory.available) + " free";
  const std::string rows = with_thousands(shape.rows) + " rows";
  if (clustered)
    return {"has " + rows + ": clustering them needs about " + memory_text(need.bytes) +
                " of memory" + free,
            "choose Simple Heatmap, or keep fewer rows: the few thousand most variable genes "
            "are what such heat maps usually show"};
  return {"has " + rows + " and " + with_thousands(shape.columns) +
              " columns: drawing them needs about " + memory_text(need.bytes) + " of memory" +
              free,
          "keep fewer rows, or close other programs and try again"};
}

std::string about_duration(double seconds) {
  char text[40];
  if (seconds < 10) return "a few seconds";
  if (seconds < 55) {
    std::snprintf(text, sizeof text, "about %.0f seconds", std::round(seconds / 10) * 10);
  } else if (seconds < 10 * 60) {  // in half minutes
    const double minutes = std::round(seconds / 30) / 2;
    std::snprintf(text, sizeof text, "about %g minute%s", minutes, minutes == 1 ? "" : "s");
  } else if (seconds < 90 * 60) {
    const long minutes = std::lround(seconds / 60);
    std::snprintf(text, sizeof text, "about %ld minutes", minutes);
  } else {
    const long hours = std::lround(seconds / 3600);
    std::snprintf(text, sizeof text, "about %ld hour%s", hours, hours == 1 ? "" : "s");
  }
  return text;
}

std::string memory_text(long long bytes) {
  char text[32];
  if (bytes < 1000000000LL)
    std::snprintf(text, sizeof text, "%.0f MB", std::ceil(bytes / 1e6));
  else
    std::snprintf(text, sizeof text, "%.1f GB", bytes / 1e9);
  return text;
}

std::string with_thousands(long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
  return n < 0 ? "-" + digits : digits;
}
