// Area averaging: each pixel the mean of the area it covers, thin lines
// kept, and the row-by-row reduction equal to a plain one at every shape.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "decode/area_average.h"

namespace {

TEST(AreaAverage, AveragesTheCoveredPixels) {
  // 4 by 2 grey: columns 0,100 | 200,250 reduce to two cells of 50 and 225.
  const unsigned char grey[] = {0, 100, 200, 250, 0, 100, 200, 250};
  EXPECT_EQ(area_average(grey, 4, 2, 1, 0, 2, 1), (std::vector<unsigned char>{50, 225}));

  // 3 to 2 columns: each cell covers one and a half pixels.
  const unsigned char row[] = {0, 90, 180};
  EXPECT_EQ(area_average(row, 3, 1, 1, 0, 2, 1), (std::vector<unsigned char>{30, 150}));

  // Channels stay apart, and padded rows are read by their stride.
  const unsigned char rgb[] = {255, 0, 0, 255, 0, 0, 9, 9, 0, 0, 255, 0, 0, 255, 9, 9};
  EXPECT_EQ(area_average(rgb, 2, 2, 3, 8, 1, 1), (std::vector<unsigned char>{128, 0, 128}));
}

TEST(AreaAverage, KeepsThinLinesVisible) {
  // One black column in 8 white ones: a nearest-neighbour pick loses it
  // or keeps it whole; averaging leaves a clear grey line.
  std::vector<unsigned char> src(64, 255);
  for (int y = 0; y < 8; ++y) src[y * 8 + 3] = 0;
  const std::vector<unsigned char> out = area_average(src.data(), 8, 8, 1, 0, 2, 2);
  EXPECT_EQ(out[0], 191);
  EXPECT_EQ(out[1], 255);
}

// The mean of the source area each destination pixel covers, in doubles.
std::vector<double> plain_average(const std::vector<unsigned char>& src, int sw, int sh, int d,
                                  int dw, int dh) {
  std::vector<double> out(static_cast<size_t>(dw) * dh * d, 0);
  const double sx = static_cast<double>(sw) / dw, sy = static_cast<double>(sh) / dh;
  for (int r = 0; r < dh; ++r)
    for (int y = static_cast<int>(r * sy); y < std::ceil((r + 1) * sy) && y < sh; ++y) {
      const double wy = std::min(y + 1.0, (r + 1) * sy) - std::max<double>(y, r * sy);
      for (int i = 0; i < dw; ++i)
        for (int x = static_cast<int>(i * sx); x < std::ceil((i + 1) * sx) && x < sw; ++x) {
          const double wx = std::min(x + 1.0, (i + 1) * sx) - std::max<double>(x, i * sx);
          for (int k = 0; k < d; ++k)
            out[(static_cast<size_t>(r) * dw + i) * d + k] +=
                wx * wy * src[(static_cast<size_t>(y) * sw + x) * d + k] / (sx * sy);
        }
    }
  return out;
}

TEST(AreaAverage, EqualsThePlainMeanAtEveryShape) {
  const struct {
    int sw, sh, d, dw, dh;
  } cases[] = {
      {1181, 1181, 3, 1000, 1000}, {1181, 887, 3, 1000, 750}, {300, 300, 1, 100, 100},
      {97, 61, 4, 13, 60},         {64, 64, 2, 64, 31},       {500, 7, 3, 3, 2},
      {10, 10, 3, 1, 1},
  };
  std::mt19937 random(5);
  for (const auto& c : cases) {
    std::vector<unsigned char> src(static_cast<size_t>(c.sw) * c.sh * c.d);
    for (unsigned char& v : src) v = static_cast<unsigned char>(random());
    const std::vector<unsigned char> fast =
        area_average(src.data(), c.sw, c.sh, c.d, 0, c.dw, c.dh);
    const std::vector<double> exact = plain_average(src, c.sw, c.sh, c.d, c.dw, c.dh);
    ASSERT_EQ(fast.size(), exact.size());
    double worst = 0;
    for (size_t i = 0; i < fast.size(); ++i) worst = std::max(worst, std::abs(fast[i] - exact[i]));
    EXPECT_LE(worst, 1.0) << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
  }
}

}  // namespace
