// The viewer's picture box: shows the fitted picture as it first appears,
// and zooms in on the picture's own pixels with the wheel and keys, panned
// by dragging or with the arrow keys.
#pragma once

#include <FL/Fl_Box.H>

#include <string>

#include "platform/files.h"
#include "platform/problem.h"
#include "viewer/jpeg.h"
#include "viewer/zoom.h"

class Fl_Image;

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

 protected:
  void draw() override;

 private:
  // The part of the picture at k/8 of its natural size that a zoomed view
  // shows, in that picture's pixels: columns i0 to i1, rows j0 to j1.
  struct Span {
    int i0, j0, i1, j1;
  };
  ViewArea area() const;
  int eighths_of(const Zoom& z) const { return z.scale >= 1 ? 8 : static_cast<int>(z.scale * 8); }
  Span shown_span(const Zoom& z) const;
  void show_zoom(const Zoom& z);
  bool hold(const Zoom& z);
  bool decode(int eighths, const Span& want);
  DataProblem decode_part(int eighths, int* x, int y, int* w, int h, Pixels* out) const;
  bool handle_key();

  std::string path_;
  platform::FileStamp stamp_;  // the file as it was when shown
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
};
