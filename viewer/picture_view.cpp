// The viewer's picture box: shows the fitted picture as it first appears,
// and zooms in on the picture's own pixels with the wheel and keys, panned
// by dragging or with the arrow keys.
#include "viewer/picture_view.h"

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "decode/area_average.h"
#include "decode/jpeg.h"
#include "decode/picture_file.h"
#include "platform/terminal.h"
#include "platform/text.h"
#include "platform/tunables.h"
#include "viewer/keys.h"
#include "viewer/picture.h"

namespace {

using tunables::arrow_step;
// A decoded region's pixels this near its edge (not the picture's) may
// differ from a full decode's: they are decoded but not shown.
const int edge_margin = 16;

// Whether the toolkit's picture is plain pixels (not a pixmap or bitmap).
bool plain_pixels(const Fl_Image* image) {
  return image != nullptr && image->count() == 1 && image->d() >= 1 && image->d() <= 4;
}

}  // namespace

PictureView::PictureView(int x, int y, int w, int h, const std::string& path, Fl_Image* fitted,
                         int iw, int ih)
    : Fl_Box(x, y, w, h), path_(path), stamp_(platform::stamp_of(path)), iw_(iw), ih_(ih) {
  image(fitted);
}

PictureView::~PictureView() {
  Fl::remove_timeout(widen, this);
  Fl::remove_timeout(make_overview, this);
  // The fitted picture is the cache's (released), or this view's own.
  if (auto* shared = dynamic_cast<Fl_Shared_Image*>(image()))
    shared->release();
  else
    delete image();
  image(nullptr);
}

ViewArea PictureView::area() const {
  const Fl_Window* win = window();
  const int vis_w = win ? std::min(w(), win->w() - x()) : w();
  // The bars cover the window's foot.
  const int bottom = foot_ > 0 ? foot_ : win ? win->h() : y() + h();
  const int vis_h = std::max(0, std::min(h(), bottom - y()));
  return {iw_, ih_, image()->w(), image()->h(), w(), h(), vis_w, vis_h};
}

void PictureView::set_foot(int y) {
  if (y == foot_) return;
  foot_ = y;
  show_zoom(zoom_.fitted ? zoom_ : clamp(area(), zoom_));  // the view within its new bounds
  if (window() != nullptr) window()->redraw();
}

void PictureView::picture_point(int wx, int wy, double* px, double* py) const {
  point_under(area(), zoom_, wx - x(), wy - y(), px, py);
}

void PictureView::window_point(double px, double py, double* wx, double* wy) const {
  box_point(area(), zoom_, px, py, wx, wy);
  *wx += x(), *wy += y();
}

double PictureView::picture_per_screen() const {
  return zoom_.fitted ? static_cast<double>(iw_) / image()->w() : 1 / zoom_.scale;
}

bool PictureView::shows(int wx, int wy) const {
  const ViewArea a = area();
  return wx >= x() && wy >= y() && wx < x() + a.vis_w && wy < y() + a.vis_h;
}

PictureView::Span PictureView::shown_span(const Zoom& z) const {
  const ViewArea a = area();
  const int m = z.scale >= 1 ? static_cast<int>(z.scale) : 1;
  const int k = eighths_of(z);
  const int lw = scaled_side(iw_, k), lh = scaled_side(ih_, k);
  return {std::max(0, -z.x / m), std::max(0, -z.y / m), std::min(lw, (a.vis_w - z.x + m - 1) / m),
          std::min(lh, (a.vis_h - z.y + m - 1) / m)};
}

void PictureView::set_lossless(const std::string& path) {
  lossless_ = path;
  lossless_stamp_ = platform::stamp_of(path);
}

// The region at natural size from the picture without losses, when it is
// still the one shown with it and reads whole within the budget.
bool PictureView::decode_lossless(int x, int y, int w, int h, Pixels* out) const {
  if (lossless_.empty()) return false;
  PictureFile file(lossless_);
  if (file.stamp() != lossless_stamp_ || file.width() != iw_ || file.height() != ih_) return false;
  return !file.decode_region(&x, y, &w, h, out);
}

// Decodes the part of the picture at `eighths`/8 around `want`: `wide`, a
// quarter of the view more on each side, so that a drag goes on a while
// before the next part is needed, while the part held stays small (some 7
// MB at natural size); else only what the view shows, so that its frame
// comes at once, and the rest (see widen) just after.
bool PictureView::decode(int eighths, const Span& want, bool wide) {
  const int lw = scaled_side(iw_, eighths), lh = scaled_side(ih_, eighths);
  const int mx = wide ? std::max(edge_margin, (want.i1 - want.i0) / 4) : edge_margin;
  const int my = wide ? std::max(edge_margin, (want.j1 - want.j0) / 4) : edge_margin;
  int x = std::max(0, want.i0 - mx), w = std::min(lw, want.i1 + mx) - x;
  const int y = std::max(0, want.j0 - my), h = std::min(lh, want.j1 + my) - y;
  Pixels pixels;
  const Fl_Image* fitted = image();
  if (eighths == 8 && fitted->w() == iw_ && fitted->h() == ih_) {
    // A picture that fits is the one shown: its own pixels, as cached.
    if (!pixels_of(fitted, 8, &pixels)) return false;
  } else {
    PictureFile file(path_);
    if (file.stamp() != stamp_) {
      // A new heat map of the same name: its pixels are not this picture's.
      platform::say("cannot zoom picture " + path_ + ": the file changed since it was shown");
      return false;
    }
    // The part held before goes first: the two together would double the
    // memory at natural size. From natural size on, the picture without
    // losses is shown where there is one.
    level_ = Pixels();
    level_eighths_ = 0;
    DataProblem unread;
    if (eighths != 8 || !decode_lossless(x, y, w, h, &pixels))
      unread = file.decode_part(eighths, &x, y, &w, h, &pixels);
    if (unread) {
      platform::say("cannot zoom picture " + path_ + ": it " + unread.what);
      return false;
    }
  }
  const bool whole = pixels.w == lw && pixels.h == lh;
  level_ = std::move(pixels);
  level_eighths_ = eighths;
  held_x_ = whole ? 0 : x;
  held_y_ = whole ? 0 : y;
  return true;
}

// Whether the pixels a zoomed view shows are held, decoding them if not.
// Near a region's edge that is not the picture's, a decoded pixel may
// differ from a full decode's: those are never shown.
bool PictureView::hold(const Zoom& z) {
  const int k = eighths_of(z);
  const Span want = shown_span(z);
  if (level_eighths_ == k) {
    const int lw = scaled_side(iw_, k), lh = scaled_side(ih_, k);
    const int x1 = held_x_ + level_.w, y1 = held_y_ + level_.h;
    const auto inner = [](int at, int edge) { return at == edge ? 0 : edge_margin; };
    if (want.i0 >= held_x_ + inner(held_x_, 0) && want.j0 >= held_y_ + inner(held_y_, 0) &&
        want.i1 <= x1 - inner(x1, lw) && want.j1 <= y1 - inner(y1, lh))
      return true;
  }
  if (!decode(k, want, false)) return false;
  widen_due_ = level_.w < scaled_side(iw_, k) || level_.h < scaled_side(ih_, k);
  return true;
}

// Once the view's frame is drawn: the part held widened around it (or, if
// that cannot be had, the view's own again).
void PictureView::widen(void* data) {
  auto* v = static_cast<PictureView*>(data);
  const int k = v->level_eighths_;
  if (v->zoom_.fitted || k != v->eighths_of(v->zoom_)) return;
  if (!v->decode(k, v->shown_span(v->zoom_), true)) v->decode(k, v->shown_span(v->zoom_), false);
}

void PictureView::show_zoom(const Zoom& z) {
  view_moved();
  if (z.fitted) {
    level_ = Pixels();
    level_eighths_ = 0;
  } else if (!hold(z)) {
    return;  // stay as we are
  }
  // The fitted picture covers only part of the box, so the window's own
  // background is drawn under it again, as when it first appeared.
  if (z.fitted && !zoom_.fitted) window()->redraw();
  zoom_ = z;
  redraw();
}

void PictureView::zoom_to(double scale, int wx, int wy) {
  show_zoom(zoom_about(area(), zoom_, scale, wx - x(), wy - y()));
}

void PictureView::zoom_by(int steps, int wx, int wy) {
  show_zoom(zoom_steps_about(area(), zoom_, steps, wx - x(), wy - y()));
}

void PictureView::fit() { show_zoom(Zoom()); }

void PictureView::pan_by(int dx, int dy) {
  const Zoom moved = pan(area(), zoom_, dx, dy);
  if (moved.x == zoom_.x && moved.y == zoom_.y) return;
  if (!hold(moved)) return;
  zoom_ = moved;
  view_moved();
  redraw();
}

// What waits for a frame (the part held widened, what waits for the
// first) goes once the frame is sent, outside the drawing: a timeout
// comes in the next turn of the event loop, after the toolkit's flush.
void PictureView::draw() {
  draw_frame();
  if (overview_.data.empty() && !Fl::has_timeout(make_overview, this))
    Fl::add_timeout(0.05, make_overview, this);
  if (widen_due_) {
    widen_due_ = false;
    Fl::add_timeout(0, widen, this);
  }
  if (first_frame_) {
    auto* then = new std::function<void()>(std::move(first_frame_));
    first_frame_ = nullptr;
    Fl::add_timeout(
        0,
        [](void* f) {
          auto* then = static_cast<std::function<void()>*>(f);
          (*then)();
          delete then;
        },
        then);
  }
}

void PictureView::draw_frame() {
  if (zoom_.fitted) {
    // Never under the bars, which the window draws.
    const ViewArea a = area();
    fl_push_clip(x(), y(), a.vis_w, a.vis_h);
    Fl_Box::draw();
    draw_over();
    fl_pop_clip();
    return;
  }
  // Only the part inside the window is drawn, and of the picture only
  // the pixels that fall there.
  const ViewArea a = area();
  fl_push_clip(x(), y(), a.vis_w, a.vis_h);
  const int m = zoom_.scale >= 1 ? static_cast<int>(zoom_.scale) : 1;
  const int px = x() + zoom_.x, py = y() + zoom_.y;
  // The part shown, in the held pixels' own places.
  const Span s = shown_span(zoom_);
  const int i0 = std::max(s.i0, held_x_), j0 = std::max(s.j0, held_y_);
  const int i1 = std::min(s.i1, held_x_ + level_.w), j1 = std::min(s.j1, held_y_ + level_.h);
  const int d = level_.d, ld = level_.w * d;
  // The background only where the picture leaves some of the view bare:
  // filling under it too would cost a zoomed frame a millisecond.
  if (px + i0 * m > x() || py + j0 * m > y() || px + i1 * m < x() + a.vis_w ||
      py + j1 * m < y() + a.vis_h)
    fl_rectf(x(), y(), a.vis_w, a.vis_h, color());
  if (i0 < i1 && j0 < j1) {
    const unsigned char* first =
        &level_.data[static_cast<size_t>(j0 - held_y_) * ld + (i0 - held_x_) * d];
    if (m == 1) {
      fl_draw_image(first, px + i0, py + j0, i1 - i0, j1 - j0, d, ld);
    } else {
      // Magnified: each picture pixel becomes an m by m square.
      const int w = (i1 - i0) * m, h = (j1 - j0) * m;
      std::vector<unsigned char> big(static_cast<size_t>(w) * h * d);
      for (int r = 0; r < h; ++r) {
        const unsigned char* in = first + static_cast<size_t>(r / m) * ld;
        unsigned char* out = &big[static_cast<size_t>(r) * w * d];
        for (int c = 0; c < w; ++c) std::memcpy(out + c * d, in + (c / m) * d, d);
      }
      fl_draw_image(big.data(), px + i0 * m, py + j0 * m, w, h, d);
    }
  }
  draw_over();
  draw_overview();
  fl_pop_clip();
}

// The overview, area-averaged from the fitted picture once: after the
// first frame, so that neither it nor the first zoomed frame waits the two
// milliseconds it takes (made for each frame, it would cost them each).
void PictureView::make_overview(void* view) {
  PictureView& v = *static_cast<PictureView*>(view);
  const Fl_Image* fitted = v.image();
  if (!v.overview_.data.empty() || !plain_pixels(fitted)) return;
  int ow, oh;
  v.overview_size(&ow, &oh);
  const int d = fitted->d(), ld = fitted->ld() ? fitted->ld() : fitted->w() * d;
  v.overview_ = {ow, oh, d,
                 area_average(reinterpret_cast<const unsigned char*>(fitted->data()[0]),
                              fitted->w(), fitted->h(), d, ld, ow, oh)};
}

void PictureView::overview_size(int* ow, int* oh) const {
  const int side = tunables::overview_side;
  *ow = iw_ >= ih_ ? side : std::max(1, side * iw_ / ih_);
  *oh = ih_ >= iw_ ? side : std::max(1, side * ih_ / iw_);
}

bool PictureView::overview_shown(int* ox, int* oy, int* ow, int* oh) const {
  if (zoom_.fitted || !plain_pixels(image())) return false;
  overview_size(ow, oh);
  *ox = x() + 10, *oy = y() + 10;
  const ViewArea a = area();
  return *ow + 20 < a.vis_w && *oh + 40 < a.vis_h;
}

bool PictureView::on_overview(int wx, int wy) const {
  int ox, oy, ow, oh;
  return overview_shown(&ox, &oy, &ow, &oh) && wx >= ox && wx < ox + ow && wy >= oy && wy < oy + oh;
}

// The whole picture small, the part in view outlined on it, and the zoom
// beneath it ("4x": screen pixels to a picture pixel).
void PictureView::draw_overview() {
  int ox, oy, ow, oh;
  if (!overview_shown(&ox, &oy, &ow, &oh)) return;
  fl_color(FL_WHITE);
  fl_rectf(ox - 3, oy - 3, ow + 6, oh + 6);
  fl_color(FL_BLACK);
  fl_rect(ox - 4, oy - 4, ow + 8, oh + 8);
  if (overview_.data.empty()) make_overview(this);
  fl_draw_image(overview_.data.data(), ox, oy, ow, oh, overview_.d);
  const ViewArea a = area();
  double px0, py0, px1, py1;
  picture_point(x(), y(), &px0, &py0);
  picture_point(x() + a.vis_w, y() + a.vis_h, &px1, &py1);
  const auto at_x = [&](double px) {
    return ox + static_cast<int>(std::clamp(px / iw_, 0.0, 1.0) * ow);
  };
  const auto at_y = [&](double py) {
    return oy + static_cast<int>(std::clamp(py / ih_, 0.0, 1.0) * oh);
  };
  const int rx = at_x(px0), ry = at_y(py0);
  const int rw = std::max(3, at_x(px1) - rx), rh = std::max(3, at_y(py1) - ry);
  fl_color(FL_WHITE);
  fl_rect(rx - 1, ry - 1, rw + 2, rh + 2);
  fl_color(FL_BLUE);
  fl_line_style(FL_SOLID, 2);
  fl_rect(rx, ry, rw, rh);
  fl_line_style(0);
  char level[32];
  if (zoom_.scale >= 1)
    std::snprintf(level, sizeof level, "%gx", zoom_.scale);
  else
    std::snprintf(level, sizeof level, "1/%gx", 1 / zoom_.scale);
  fl_font(FL_HELVETICA, 14);
  const int lw = static_cast<int>(fl_width(level)) + 10, lh = fl_height() + 4;
  fl_color(FL_WHITE);
  fl_rectf(ox - 3, oy + oh + 6, lw, lh);
  fl_color(FL_BLACK);
  fl_rect(ox - 4, oy + oh + 5, lw + 2, lh + 2);
  fl_draw(level, ox + 2, oy + oh + 6 + lh - 2 - fl_descent());
}

void PictureView::centre_on_overview(int wx, int wy) {
  int ox, oy, ow, oh;
  if (!overview_shown(&ox, &oy, &ow, &oh)) return;
  const double px = std::clamp(static_cast<double>(wx - ox) / ow, 0.0, 1.0) * iw_;
  const double py = std::clamp(static_cast<double>(wy - oy) / oh, 0.0, 1.0) * ih_;
  show_zoom(centred_on(area(), zoom_.scale, px, py));
}

bool PictureView::handle_key() {
  const Fl_Window* win = window();
  const int cx = win->w() / 2, cy = win->h() / 2;
  // The pointer's place, or the window's centre when it is elsewhere.
  const bool inside = Fl::event_inside(x(), y(), area().vis_w, area().vis_h);
  const int mx = inside ? Fl::event_x() : cx, my = inside ? Fl::event_y() : cy;
  using C = ViewerCommand;
  for (const C command : viewer_commands(Fl::event_key(), Fl::event_text(), Fl::event_state())) {
    switch (command) {
      case C::natural_size:
        zoom_to(1.0, mx, my);
        return true;
      case C::fit:
        fit();
        return true;
      case C::zoom_in:
        zoom_by(1, cx, cy);
        return true;
      case C::zoom_out:
        zoom_by(-1, cx, cy);
        return true;
      case C::pan_left:
        pan_by(arrow_step, 0);
        return true;
      case C::pan_right:
        pan_by(-arrow_step, 0);
        return true;
      case C::pan_up:
        pan_by(0, arrow_step);
        return true;
      case C::pan_down:
        pan_by(0, -arrow_step);
        return true;
      default:
        break;
    }
  }
  return false;
}

int PictureView::handle(int event) {
  if (!plain_pixels(image())) return Fl_Box::handle(event);
  switch (event) {
    case FL_ENTER:
    case FL_MOVE:
    case FL_LEAVE:
    case FL_FOCUS:
    case FL_UNFOCUS:
      return 1;
    case FL_PUSH:
      if (Fl::event_button() != FL_LEFT_MOUSE) return 0;
      take_focus();
      drag_x_ = Fl::event_x();
      drag_y_ = Fl::event_y();
      // A press on the overview moves the view there; a drag goes on so.
      dragging_overview_ = on_overview(drag_x_, drag_y_);
      if (dragging_overview_) centre_on_overview(drag_x_, drag_y_);
      return 1;
    case FL_DRAG:
      if (dragging_overview_) return centre_on_overview(Fl::event_x(), Fl::event_y()), 1;
      pan_by(Fl::event_x() - drag_x_, Fl::event_y() - drag_y_);
      drag_x_ = Fl::event_x();
      drag_y_ = Fl::event_y();
      return 1;
    case FL_RELEASE:
      return 1;
    case FL_MOUSEWHEEL:
      zoom_by(-Fl::event_dy(), Fl::event_x(), Fl::event_y());
      return 1;
    case FL_KEYBOARD:
    case FL_SHORTCUT:
      return handle_key() ? 1 : 0;
  }
  return Fl_Box::handle(event);
}
