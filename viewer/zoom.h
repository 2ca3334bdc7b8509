// The arithmetic of zooming and panning a picture in the viewer's box: the
// steps, the picture point kept under the pointer, and the limits of a pan.
#pragma once

#include <vector>

// The viewer's geometry: the picture's natural size, the size it is fitted
// to and shown at first (centred in the box), the box, and the part of the
// box inside the window.
struct ViewArea {
  int iw, ih;
  int fw, fh;
  int box_w, box_h;
  int vis_w, vis_h;
};

// The fitted view, or a zoomed one: `scale` screen pixels per picture
// pixel, with the picture's top left corner at (x, y) from the box's.
struct Zoom {
  bool fitted = true;
  double scale = 0;
  int x = 0, y = 0;
};

// The picture point, in natural pixels, under box point (bx, by) (a
// pixel's centre at .5), and the box point over a picture point.
void point_under(const ViewArea& a, const Zoom& z, int bx, int by, double* px, double* py);
void box_point(const ViewArea& a, const Zoom& z, double px, double py, double* bx, double* by);

// A zoom at `scale` with the picture point (px, py) at the middle of the
// visible part of the box, within the limits of a pan.
Zoom centred_on(const ViewArea& a, double scale, double px, double py);

// The scales beyond the fitted one, smallest first: 1/8, 1/4 and 1/2 (the
// scales a JPEG decodes at directly), 1, 2 and 4.
std::vector<double> zoom_steps(const ViewArea& a);

// A side of the picture shown at `scale`: below 1 as a k/8 decode makes it
// (rounded up), above it whole multiples.
int zoomed_side(int side, double scale);

// `z` zoomed to `scale` with the picture point under box point (bx, by)
// kept there; the fitted view for a scale no larger than the fitted one.
Zoom zoom_about(const ViewArea& a, const Zoom& z, double scale, int bx, int by);

// `z` zoomed by `steps` steps (negative: out) about box point (bx, by).
Zoom zoom_steps_about(const ViewArea& a, const Zoom& z, int steps, int bx, int by);

// `z` moved by (dx, dy) screen pixels, within the limits.
Zoom pan(const ViewArea& a, const Zoom& z, int dx, int dy);

// A zoomed picture larger than the visible part of the box covers it (its
// edges go no further in); one smaller is centred in it.
Zoom clamp(const ViewArea& a, Zoom z);
