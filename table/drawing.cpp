// What R's drawing of a heat map asks of a table's numbers, computed as R
// computes it: means and sums in long double, as R's C code does.
#include "table/drawing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// R's mean of the numbers among `values`: a sum in long double, then a
// correction by the sum of what is left.
double r_mean(const std::vector<double>& values, size_t n) {
  long double sum = 0;
  for (double v : values)
    if (!std::isnan(v)) sum += v;
  long double mean = sum / n;
  if (std::isfinite(static_cast<double>(mean))) {
    long double rest = 0;
    for (double v : values)
      if (!std::isnan(v)) rest += v - mean;
    mean += rest / n;
  }
  return static_cast<double>(mean);
}

}  // namespace

std::vector<double> scaled_row(const std::vector<double>& values) {
  const size_t n = static_cast<size_t>(
      std::count_if(values.begin(), values.end(), [](double v) { return !std::isnan(v); }));
  std::vector<double> scaled(values.size(), NAN);
  if (n == 0) return scaled;
  // rowMeans sums in long double and divides once.
  long double sum = 0;
  for (double v : values)
    if (!std::isnan(v)) sum += v;
  const double mean = static_cast<double>(sum / n);
  std::vector<double> centred;
  for (double v : values) centred.push_back(v - mean);
  // sd: var's mean of the centred row, then its squares (each a double)
  // summed in long double.
  const double m = r_mean(centred, n);
  long double squares = 0;
  for (double c : centred)
    if (!std::isnan(c)) squares += (c - m) * (c - m);
  const double sd = n < 2 ? NAN : std::sqrt(static_cast<double>(squares / (n - 1)));
  for (size_t i = 0; i < values.size(); ++i) scaled[i] = centred[i] / sd;
  return scaled;
}

RowSpread row_spread(const std::vector<double>& values) {
  std::vector<double> numbers;
  for (double v : values)
    if (!std::isnan(v)) numbers.push_back(v);
  if (numbers.empty()) return RowSpread::no_numbers;
  if (numbers.size() == 1) return RowSpread::single_number;
  if (std::all_of(numbers.begin(), numbers.end(), [&](double v) { return v == numbers[0]; }))
    return RowSpread::alike;
  std::vector<double> drawn;
  for (double s : scaled_row(values))
    if (std::isfinite(s)) drawn.push_back(s);
  std::sort(drawn.begin(), drawn.end());
  if (!drawn.empty() && drawn.front() != drawn.back()) return RowSpread::spread;
  // Blank when the deviation is 0 (squares too small for a double), flat
  // when it overflows.
  return drawn.empty() ? RowSpread::too_close : RowSpread::too_large;
}

bool key_breaks_differ(double lowest, double highest) {
  // Around 0 the breaks run from -extreme to extreme: far apart.
  if (lowest < 0) return std::isfinite(2 * std::max(-lowest, highest));
  // R's seq(lowest, highest, length = 257).
  const int n1 = 256;
  const double by = (highest - lowest) / n1;
  double before = lowest, least = INFINITY;
  for (int i = 1; i <= n1; ++i) {
    const double b = i == n1 ? highest : lowest + i * by;
    least = std::min(least, b - before);
    before = b;
  }
  // The key then steps by a hundredth of the least difference.
  return least / 100 > 0;
}

bool distances_overflow(const std::vector<double>& ranges, double scale_up) {
  long double sum = 0;
  for (double r : ranges) sum += static_cast<long double>(r) * r;
  return !(sum * scale_up < DBL_MAX);
}
