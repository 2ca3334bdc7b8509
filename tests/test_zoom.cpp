// The zoom arithmetic: its steps, the picture point kept under the pointer,
// and pans that stop where the picture's edges meet the window's.
#include <gtest/gtest.h>

#include <cmath>

#include "viewer/zoom.h"

namespace {

// The viewer's box is 1000 by 1000 and shows 990 by 990 inside its window.
ViewArea area(int iw, int ih, int fw, int fh) { return {iw, ih, fw, fh, 1000, 1000, 990, 990}; }

const ViewArea heat_map = area(4724, 4724, 1000, 1000);

TEST(ZoomSteps, GoFromBeyondTheFitToFourTimes) {
  const struct {
    ViewArea a;
    std::vector<double> steps;
  } cases[] = {
      {heat_map, {0.25, 0.5, 1, 2, 4}},
      {area(800, 600, 800, 600), {2, 4}},        // shown at natural size
      {area(2000, 1000, 1000, 500), {1, 2, 4}},  // fitted at exactly 1/2
      {area(20000, 20000, 1000, 1000), {0.125, 0.25, 0.5, 1, 2, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(zoom_steps(c.a), c.steps) << c.a.iw;
  EXPECT_EQ(zoomed_side(4724, 0.25), 1181);
  EXPECT_EQ(zoomed_side(4724, 0.5), 2362);
  EXPECT_EQ(zoomed_side(4724, 2), 9448);
}

// The picture point (natural pixels) under box point (bx, by).
double under(const ViewArea& a, const Zoom& z, int bx) {
  if (z.fitted) return (bx + 0.5 - (a.box_w - a.fw) / 2) * a.iw / a.fw;
  return (bx + 0.5 - z.x) * a.iw / zoomed_side(a.iw, z.scale);
}

TEST(ZoomAbout, KeepsThePointUnderThePointer) {
  const ViewArea wide = area(1500, 800, 1000, 533);
  for (const ViewArea& a : {heat_map, wide})
    for (double scale : zoom_steps(a))
      for (int b : {300, 495, 700}) {
        const Zoom z = zoom_about(a, Zoom(), scale, b, b);
        ASSERT_FALSE(z.fitted);
        // Within one screen pixel of the new view, in picture pixels.
        const double pixel = static_cast<double>(a.iw) / zoomed_side(a.iw, scale);
        EXPECT_NEAR(under(a, z, b), under(a, Zoom(), b), pixel)
            << a.iw << " at " << scale << ", " << b;
        // And on, from one zoomed view to the next.
        const Zoom further = zoom_about(a, z, 4.0, b, b);
        EXPECT_NEAR(under(a, further, b), under(a, z, b), pixel);
      }
}

TEST(ZoomAbout, AtOrBelowTheFitGivesTheFittedView) {
  EXPECT_TRUE(zoom_about(area(800, 600, 800, 600), Zoom(), 1.0, 400, 300).fitted);
  EXPECT_TRUE(zoom_about(heat_map, zoom_about(heat_map, Zoom(), 2.0, 1, 1), 0.2, 1, 1).fitted);
}

TEST(ZoomStepsAbout, StepsInAndBackOutToTheFittedView) {
  Zoom z;
  for (double expected : {0.25, 0.5, 1.0, 2.0, 4.0, 4.0}) {
    z = zoom_steps_about(heat_map, z, 1, 600, 200);
    EXPECT_EQ(z.scale, expected);
  }
  z = zoom_steps_about(heat_map, z, -3, 600, 200);
  EXPECT_EQ(z.scale, 0.5);
  EXPECT_TRUE(zoom_steps_about(heat_map, z, -5, 600, 200).fitted);
  EXPECT_TRUE(zoom_steps_about(heat_map, Zoom(), -1, 600, 200).fitted);
}

TEST(Pan, StopsWhereThePicturesEdgesMeetTheVisibleBox) {
  const Zoom natural = zoom_about(heat_map, Zoom(), 1.0, 495, 495);
  const struct {
    int dx, dy, x, y;
  } cases[] = {
      {100000, 100000, 0, 0},                      // top left corner shown
      {-100000, -100000, 990 - 4724, 990 - 4724},  // bottom right corner
      {-37, 21, natural.x - 37, natural.y + 21},   // within: moved as asked
  };
  for (const auto& c : cases) {
    const Zoom moved = pan(heat_map, natural, c.dx, c.dy);
    EXPECT_EQ(moved.x, c.x) << c.dx;
    EXPECT_EQ(moved.y, c.y) << c.dy;
  }
  // A fitted view does not move; a picture smaller than the box is centred.
  EXPECT_EQ(pan(heat_map, Zoom(), 50, 50).x, 0);
  const Zoom small = zoom_about(area(300, 200, 300, 200), Zoom(), 2.0, 10, 10);
  EXPECT_EQ(small.x, (990 - 600) / 2);
  EXPECT_EQ(small.y, (990 - 400) / 2);
  EXPECT_EQ(pan(area(300, 200, 300, 200), small, 80, -80).x, small.x);
}

}  // namespace
