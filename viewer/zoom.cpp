// The arithmetic of zooming and panning a picture in the viewer's box: the
// steps, the picture point kept under the pointer, and the limits of a pan.
#include "viewer/zoom.h"

#include <algorithm>
#include <cmath>

#include "decode/jpeg.h"

namespace {

// Taken from the widths alone, so the height is expected to be fitted in the same proportion.
double fitted_scale(const ViewArea& a) { return static_cast<double>(a.fw) / a.iw; }

// A side of 600 in 1000 visible pixels sits at 200 whatever `at` is; a side of 1500 keeps `at`
// between -500 and 0, so no gap opens at either edge.
int clamp_axis(int at, int side, int visible) {
  if (side <= visible) return (visible - side) / 2;
  return std::min(0, std::max(visible - side, at));
}

}  // namespace

// Divides by the rounded side really shown, not by the scale, so that box_point inverts it but for
// the half pixel. A fitted view ignores z.x and z.y.
void point_under(const ViewArea& a, const Zoom& z, int bx, int by, double* px, double* py) {
  if (z.fitted) {
    *px = (bx - (a.box_w - a.fw) / 2 + 0.5) * a.iw / a.fw;
    *py = (by - (a.box_h - a.fh) / 2 + 0.5) * a.ih / a.fh;
  } else {
    *px = (bx - z.x + 0.5) * a.iw / zoomed_side(a.iw, z.scale);
    *py = (by - z.y + 0.5) * a.ih / zoomed_side(a.ih, z.scale);
  }
}

void box_point(const ViewArea& a, const Zoom& z, double px, double py, double* bx, double* by) {
  if (z.fitted) {
    *bx = (a.box_w - a.fw) / 2 + px * a.fw / a.iw;
    *by = (a.box_h - a.fh) / 2 + py * a.fh / a.ih;
  } else {
    *bx = z.x + px * zoomed_side(a.iw, z.scale) / a.iw;
    *by = z.y + py * zoomed_side(a.ih, z.scale) / a.ih;
  }
}

Zoom centred_on(const ViewArea& a, double scale, double px, double py) {
  Zoom to;
  to.fitted = false;
  to.scale = scale;
  to.x = static_cast<int>(std::lround(a.vis_w / 2.0 - px * zoomed_side(a.iw, scale) / a.iw));
  to.y = static_cast<int>(std::lround(a.vis_h / 2.0 - py * zoomed_side(a.ih, scale) / a.ih));
  return clamp(a, to);
}

std::vector<double> zoom_steps(const ViewArea& a) {
  std::vector<double> steps;
  // Strictly larger: a step equal to the fitted scale would repeat the fitted view. The list is
  // empty when the picture is fitted at 4 or more.
  for (double s : {0.125, 0.25, 0.5, 1.0, 2.0, 4.0})
    if (s > fitted_scale(a)) steps.push_back(s);
  return steps;
}

int zoomed_side(int side, double scale) {
  if (scale >= 1) return static_cast<int>(side * scale);
  return scaled_side(side, static_cast<int>(scale * 8));
}

Zoom zoom_about(const ViewArea& a, const Zoom& z, double scale, int bx, int by) {
  if (scale <= fitted_scale(a)) return Zoom();
  double px, py;
  point_under(a, z, bx, by, &px, &py);
  Zoom to;
  to.fitted = false;
  to.scale = scale;
  // Solves point_under for the corner: with iw 2000, scale 0.5, px 800 and bx 300, 300.5 - 400
  // rounds to -100. The clamp may then move the point off the pointer.
  to.x = static_cast<int>(std::lround(bx + 0.5 - px * zoomed_side(a.iw, scale) / a.iw));
  to.y = static_cast<int>(std::lround(by + 0.5 - py * zoomed_side(a.ih, scale) / a.ih));
  return clamp(a, to);
}

Zoom zoom_steps_about(const ViewArea& a, const Zoom& z, int steps, int bx, int by) {
  const std::vector<double> scales = zoom_steps(a);
  // Index of the current view among fitted (0) and the steps (1...).
  int at = 0;
  // Counts the steps not above the scale: with steps 0.5, 1, 2 and 4, scale 1 gives 2, and one
  // step out picks scales[0], 0.5.
  if (!z.fitted)
    at = static_cast<int>(std::upper_bound(scales.begin(), scales.end(), z.scale) - scales.begin());
  const int to = std::clamp(at + steps, 0, static_cast<int>(scales.size()));
  // At either end the view stays exactly as it is, not rounded or clamped anew.
  if (to == at) return z;
  return to == 0 ? Zoom() : zoom_about(a, z, scales[to - 1], bx, by);
}

Zoom pan(const ViewArea& a, const Zoom& z, int dx, int dy) {
  if (z.fitted) return z;
  Zoom moved = z;
  moved.x += dx;
  moved.y += dy;
  return clamp(a, moved);
}

Zoom clamp(const ViewArea& a, Zoom z) {
  if (z.fitted) return z;
  // Limits come from the visible part, since the box may reach past the window.
  z.x = clamp_axis(z.x, zoomed_side(a.iw, z.scale), a.vis_w);
  z.y = clamp_axis(z.y, zoomed_side(a.ih, z.scale), a.vis_h);
  return z;
}
