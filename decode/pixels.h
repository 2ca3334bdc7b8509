// What the picture readers hand over: pixels in memory, or rows one by one
// as a decoder produces them.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

// Interleaved pixels, `d` bytes each, rows packed.
struct Pixels {
  int w = 0, h = 0, d = 0;
  std::vector<unsigned char> data;
};

// Receives a decoded picture's rows, top to bottom.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void row(const unsigned char* pixels) = 0;
};

// Rows of three bytes a pixel kept one after the other in `out`, whose
// room is made for all of them.
class KeptRows : public RowSink {
 public:
  explicit KeptRows(Pixels* out) : at_(out->data.data()), stride_(3 * size_t(out->w)) {}
  void row(const unsigned char* pixels) override {
    std::memcpy(at_, pixels, stride_);
    at_ += stride_;
  }

 private:
  unsigned char* at_;
  const size_t stride_;
};
