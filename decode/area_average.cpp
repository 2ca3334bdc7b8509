// Area averaging: a picture reduced so that each pixel is the mean of the
// area it covers, fed row by row as a decoder produces them.
#include "decode/area_average.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Cells = AreaReducer::Cells;

// Fixed-point weights: a whole destination cell is 4096 down the picture
// and 4096 along a row, so that a cell's sum, at most 4096 * 4096 * 255
// plus the rounding, just fits 32 bits.
const int row_bits = 12;
const int column_bits = 12;

Cells cells(int s, int n, int bits) {
  const double scale = static_cast<double>(s) / n;
  const int one = 1 << bits;
  Cells c;
  c.taps = std::min(static_cast<int>(std::ceil(scale)) + 1, s);
  c.first.resize(n);
  c.weight.assign(static_cast<size_t>(n) * c.taps, 0);
  for (int i = 0; i < n; ++i) {
    const double a = i * scale, b = std::min((i + 1) * scale, static_cast<double>(s));
    const int first = std::min(static_cast<int>(a), s - c.taps);
    c.first[i] = first;
    // Each weight is the step of the rounded running share, so that they
    // add up to exactly one cell however many there are.
    uint32_t* w = &c.weight[static_cast<size_t>(i) * c.taps];
    double share = 0;
    long before = 0;
    for (int t = 0; t < c.taps; ++t) {
      const double lo = std::max(a, static_cast<double>(first + t));
      const double hi = std::min(b, static_cast<double>(first + t + 1));
      if (hi > lo) share += (hi - lo) / (b - a);
      const long now = std::lround(std::min(share, 1.0) * one);
      w[t] = static_cast<uint32_t>(now - before);
      before = now;
    }
  }
  return c;
}

// Colour rows keep a pixel's channels in the lanes of one vector (a
// three-channel pixel's fourth lane is the next pixel's, or the sums'
// padding, and is dropped), so that a tap is one multiply-add for all.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t IntLanes __attribute__((vector_size(16)));

// One destination row from its summed source rows: `T` taps per cell, or
// the cells' own count when T is 0.
template <int D, int T>
void finish_row(const uint32_t* sum, const Cells& xs, int dw, unsigned char* out) {
  const int taps = T > 0 ? T : xs.taps;
  for (int i = 0; i < dw; ++i) {
    const uint32_t* in = sum + static_cast<size_t>(xs.first[i]) * D;
    if constexpr (D >= 3) {
      const float* w = &xs.scaled[static_cast<size_t>(i) * taps];
      Lanes v = {0.5f, 0.5f, 0.5f, 0.5f};
      for (int t = 0; t < taps; ++t) {
        IntLanes s;
        std::memcpy(&s, in + t * D, sizeof s);
        v += __builtin_convertvector(s, Lanes) * w[t];
      }
      const IntLanes r = __builtin_convertvector(v, IntLanes);
      for (int k = 0; k < D; ++k) out[i * D + k] = static_cast<unsigned char>(r[k]);
    } else {
      const int shift = row_bits + column_bits;
      const uint32_t* w = &xs.weight[static_cast<size_t>(i) * taps];
      uint32_t v[D] = {};
      for (int t = 0; t < taps; ++t)
        for (int k = 0; k < D; ++k) v[k] += w[t] * in[t * D + k];
      for (int k = 0; k < D; ++k)
        out[i * D + k] = static_cast<unsigned char>((v[k] + (1u << (shift - 1))) >> shift);
    }
  }
}

// A fixed count of taps unrolls; these are the usual ones.
template <int D>
AreaReducer::RowFinish pick(int taps) {
  switch (taps) {
    case 2:
      return finish_row<D, 2>;
    case 3:
      return finish_row<D, 3>;
    case 4:
      return finish_row<D, 4>;
  }
  return finish_row<D, 0>;
}

}  // namespace

AreaReducer::AreaReducer(int sw, int sh, int d, int dw, int dh, unsigned char* dst)
    : sw_(sw),
      d_(d),
      dw_(dw),
      dh_(dh),
      dst_(dst),
      xs_(cells(sw, dw, column_bits)),
      ys_(cells(sh, dh, row_bits)),
      first_(dh, -1),
      last_(dh) {
  for (int r = 0; r < dh; ++r)
    for (int t = 0; t < ys_.taps; ++t)
      if (ys_.weight[static_cast<size_t>(r) * ys_.taps + t] != 0) {
        if (first_[r] < 0) first_[r] = ys_.first[r] + t;
        last_[r] = ys_.first[r] + t;
      }
  const AreaReducer::RowFinish by_depth[] = {pick<1>(xs_.taps), pick<2>(xs_.taps),
                                             pick<3>(xs_.taps), pick<4>(xs_.taps)};
  finish_ = by_depth[d - 1];
  // Both axes' weights at once, for the colour rows' floating-point pass.
  for (uint32_t w : xs_.weight)
    xs_.scaled.push_back(static_cast<float>(w) / static_cast<float>(1 << (row_bits + column_bits)));
  for (auto& s : sums_) s.assign(static_cast<size_t>(sw) * d + 1, 0);  // a lane of padding
}

void AreaReducer::add_row(const unsigned char* row) {
  const int j = next_row_++;
  const size_t width = static_cast<size_t>(sw_) * d_;
  // A source row reaches at most two destination rows, each at least a
  // source row high: the first unfinished one and the next.
  for (int r = pending_; r < dh_ && r <= pending_ + 1 && ys_.first[r] <= j; ++r) {
    const int t = j - ys_.first[r];
    if (t >= ys_.taps) continue;
    const uint32_t w = ys_.weight[static_cast<size_t>(r) * ys_.taps + t];
    uint32_t* sum = sums_[r % 2].data();
    if (j == first_[r])  // a row's first source row starts its sum afresh
      for (size_t k = 0; k < width; ++k) sum[k] = w * row[k];
    else if (w != 0)
      for (size_t k = 0; k < width; ++k) sum[k] += w * row[k];
  }
  for (; pending_ < dh_ && last_[pending_] <= j; ++pending_)
    finish_(sums_[pending_ % 2].data(), xs_, dw_, dst_ + static_cast<size_t>(pending_) * dw_ * d_);
}

std::vector<unsigned char> area_average(const unsigned char* src, int sw, int sh, int d, int ld,
                                        int dw, int dh) {
  if (ld == 0) ld = sw * d;
  if (d < 1 || d > 4 || dw < 1 || dh < 1 || dw > sw || dh > sh) return {};  // reduces only
  std::vector<unsigned char> result(static_cast<size_t>(dw) * dh * d);
  AreaReducer reducer(sw, sh, d, dw, dh, result.data());
  for (int j = 0; j < sh; ++j) reducer.add_row(src + static_cast<size_t>(j) * ld);
  return result;
}
