// What R needs to draw a heat map of a table of a given size, memory and
// time, from figures measured with this program's own script, and the
// refusal of a table that this machine's memory cannot hold.
#include "r/estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Seconds for one element of a distance between two rows of `length`
// values: more once two rows no longer fit in the processor's first cache.
double per_element(double length) {
  const double fitting = 1.8e-9, beyond = 4.5e-9;
  if (length <= 800) return fitting;
  if (length <= 2000) return fitting + (beyond - fitting) * (length - 800) / 1200;
  return beyond;
}

}  // namespace

RunEstimate estimate_run(long rows, long columns, bool clustered) {
  // Fitted to Rscript temp.R on tables from 30 by 30 to 20,000 by 24,
  // 100 by 8,000 and 2,000 by 10,000 (see the estimate's test), on one
  // machine on two days, the drawing between the day it was quick and the
  // day it wrote its pictures slowly. R's peak grows in steps, so the
  // memory follows the upper ones. The script draws the heat map twice,
  // labels and all; a column's label costs more than a row's.
  const double n = static_cast<double>(rows), m = static_cast<double>(columns);
  const double cells = n * m, squares = n * n + m * m;
  const double drawing = 0.8 + 1.5e-6 * cells + 2.5e-5 * n + 1e-4 * m;
  if (!clustered) return {static_cast<long long>(320e6 + 66 * cells), drawing};
  // dist() of the rows and of the columns, each pair over the other side;
  // hclust() and the distances' memory grow with the square of each side.
  const double distances = n * n / 2 * m * per_element(m) + m * m / 2 * n * per_element(n);
  return {static_cast<long long>(320e6 + 90 * cells + 17.5 * squares),
          drawing + 1.6 * distances + 1.4e-7 * squares + 1.2e-3 * (n + m)};
}

Excess clustering_excess(const TableShape& shape, long long bytes, double seconds) {
  const auto exceeds = [&](long rows, long columns) {
    const RunEstimate e = estimate_run(rows, columns, true);
    return (bytes > 0 && e.bytes > bytes) || e.seconds > seconds;
  };
  return {exceeds(shape.rows, std::min(shape.columns, shape.rows)),
          exceeds(std::min(shape.rows, shape.columns), shape.columns)};
}

DataProblem memory_problem(const TableShape& shape, bool clustered,
                           const platform::Memory& memory) {
  if (memory.total == 0) return {};
  const RunEstimate need = estimate_run(shape.rows, shape.columns, clustered);
  if (need.bytes <= memory.available) return {};
  const std::string free =
      ", and this computer has " + platform::memory_text(memory.available) + " free";
  const std::string rows = platform::with_thousands(shape.rows) + " rows";
  const std::string columns = platform::with_thousands(shape.columns) + " columns";
  if (clustered) {
    const Excess e = clustering_excess(shape, memory.available, INFINITY);
    const std::string needs =
        ": clustering them needs about " + platform::memory_text(need.bytes) + " of memory" + free;
    if (e.rows && e.columns)
      return {"has " + rows + " and " + columns + needs,
              "choose Simple Heatmap, or keep fewer rows and columns"};
    if (e.columns)
      return {"has " + columns + needs,
              "choose Simple Heatmap, or keep fewer columns: a few hundred samples (or cells) "
              "cluster in seconds"};
    return {"has " + rows + needs,
            "choose Simple Heatmap, or keep fewer rows: the few thousand most variable genes "
            "are what such heat maps usually show"};
  }
  return {"has " + rows + " and " + columns + ": drawing them needs about " +
              platform::memory_text(need.bytes) + " of memory" + free,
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
