// The viewer's picture box: shows the fitted picture as it first appears,
// and zooms in on the picture's own pixels with the wheel and keys, panned
// by dragging or with the arrow keys. What a heat map's map adds is
// MapView's.
#pragma once

#include <FL/Fl_Box.H>

#include <functional>
#include <memory>
#include <string>

#include "decode/pixels.h"
#include "platform/files.h"
#include "platform/problem.h"
#include "viewer/zoom.h"

class Fl_Image;
class Fl_Group;
class Fl_Input;

class PictureView : public Fl_Box {
 public:
  // `fitted` is the picture as first shown, `iw` by `ih` its natural size.
  PictureView(int x, int y, int w, int h, const std::string& path, Fl_Image* fitted, int iw,
              int ih);
  ~PictureView() override;

  int handle(int event) override;

  // What the wheel, the keys and a drag do; points in window coordinates.
  void zoom_to(double scale, int wx, int wy);
  void zoom_by(int steps, int wx, int wy);
  void fit();
  void pan_by(int dx, int dy);
  const Zoom& zoom() const { return zoom_; }

  // The same picture without losses (see FittedPicture), which natural
  // size and beyond show; the JPEG where it cannot be read.
  void set_lossless(const std::string& path);

  // Called once, from the event loop, when the box's first frame is drawn.
  void after_first_frame(std::function<void()> then) { first_frame_ = std::move(then); }

  // The window's foot from `y` down is its bars': the picture is not drawn
  // there (0: the window's whole height is the picture's).
  void set_foot(int y);

  // A picture point, in natural pixels, at a window point, and the window
  // point over a picture point; the picture pixels a screen pixel covers.
  void picture_point(int wx, int wy, double* px, double* py) const;
  void window_point(double px, double py, double* wx, double* wy) const;
  double picture_per_screen() const;
  // Whether the window point lies on the part of the box shown.
  bool shows(int wx, int wy) const;
  // Zoomed in, the small picture of the whole in the view's top left
  // corner: where it lies, and whether a window point falls on it.
  bool overview_shown(int* ox, int* oy, int* ow, int* oh) const;
  bool on_overview(int wx, int wy) const;

 protected:
  void draw() override;
  void draw_frame();
  // What a subclass draws over the picture, within the part shown; and
  // what it does when the view has moved (zoomed or panned).
  virtual void draw_over() {}
  virtual void view_moved() {}
  ViewArea area() const;
  // The view `z` shown, its pixels decoded; the view stays when they
  // cannot be had.
  void show_zoom(const Zoom& z);
  // The keys that zoom and pan; true when the key was one.
  bool handle_key();

 private:
  // The part of the picture at k/8 of its natural size that a zoomed view
  // shows, in that picture's pixels: columns i0 to i1, rows j0 to j1.
  struct Span {
    int i0, j0, i1, j1;
  };
  int eighths_of(const Zoom& z) const { return z.scale >= 1 ? 8 : static_cast<int>(z.scale * 8); }
  Span shown_span(const Zoom& z) const;
  bool hold(const Zoom& z);
  bool decode(int eighths, const Span& want, bool wide);
  static void widen(void* view);
  bool decode_lossless(int x, int y, int w, int h, Pixels* out) const;

  std::string path_;
  platform::FileStamp stamp_;  // the file as it was when shown
  std::string lossless_;
  platform::FileStamp lossless_stamp_;
  int iw_, ih_;
  Zoom zoom_;
  // Of the picture at the scale being shown (k/8 of its natural size), the
  // part around the view, from (held_x_, held_y_) of that picture: a JPEG's
  // decoded region by region as the view moves, another picture whole. Let
  // go when the view is fitted again.
  int level_eighths_ = 0;
  int held_x_ = 0, held_y_ = 0;
  Pixels level_;
  int drag_x_ = 0, drag_y_ = 0;
  bool dragging_overview_ = false;
  Pixels overview_;  // the whole picture at the overview's size
  void overview_size(int* ow, int* oh) const;
  static void make_overview(void* view);
  void draw_overview();
  void centre_on_overview(int wx, int wy);
  int foot_ = 0;
  bool widen_due_ = false;  // once the frame of a region just decoded is drawn
  std::function<void()> first_frame_;
};
