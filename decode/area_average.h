// Area averaging: a picture reduced so that each pixel is the mean of the
// area it covers, fed row by row as a decoder produces them.
#pragma once

#include <cstdint>
#include <vector>

// Reduces an interleaved `sw` by `sh` picture with `d` bytes per pixel
// (1 to 4) to `dw` by `dh` into `dst`, taking its rows one at a time, top
// to bottom, so that each is used while still in the cache. The result is
// complete once the last row is in. Reduces only: dw <= sw, dh <= sh.
class AreaReducer {
 public:
  AreaReducer(int sw, int sh, int d, int dw, int dh, unsigned char* dst);
  void add_row(const unsigned char* row);

  // How one destination cell of an axis covers the source: `taps` pixels
  // from `first` on, each with its share of the cell, in weights that sum
  // to exactly 2^bits per cell. Every cell gets the same number of taps
  // (zero-weighted where it covers less), so that the loops over them run
  // a fixed length.
  struct Cells {
    int taps;
    std::vector<int> first;
    std::vector<uint32_t> weight;
    std::vector<float> scaled;  // the weights over both axes' fixed point
  };
  using RowFinish = void (*)(const uint32_t* sum, const Cells& xs, int dw, unsigned char* out);

 private:
  int sw_, d_, dw_, dh_;
  unsigned char* dst_;
  Cells xs_, ys_;
  std::vector<int> first_, last_;  // per destination row: its source rows with weight
  RowFinish finish_;
  int next_row_ = 0;               // the source row expected next
  int pending_ = 0;                // the first destination row not finished
  std::vector<uint32_t> sums_[2];  // for the two destination rows a source row can reach
};

// The whole reduction of a picture in memory, `ld` bytes per source row
// (0 meaning sw * d); empty unless it reduces.
std::vector<unsigned char> area_average(const unsigned char* src, int sw, int sh, int d, int ld,
                                        int dw, int dh);
