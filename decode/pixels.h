// What the picture readers hand over: pixels in memory, or rows one by one
// as a decoder produces them.
#pragma once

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
