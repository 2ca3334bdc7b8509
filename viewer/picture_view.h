// The viewer's picture box: shows the fitted picture as it first appears,
// and zooms in on the picture's own pixels with the wheel and keys, panned
// by dragging or with the arrow keys.
#pragma once

#include <FL/Fl_Box.H>

#include <string>

#include "viewer/jpeg.h"
#include "viewer/zoom.h"

class Fl_Image;

class PictureView : public Fl_Box {
 public:
  // `fitted` is the picture as first shown, `iw` by `ih` its natural size.
  PictureView(int x, int y, int w, int h, const std::string& path, Fl_Image* fitted, int iw,
              int ih);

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
  ViewArea area() const;
  void show_zoom(const Zoom& z);
  bool hold_level(int eighths);
  bool handle_key();

  std::string path_;
  std::string stamp_;  // the file's time and size when it was shown
  int iw_, ih_;
  Zoom zoom_;
  // The picture at the scale being shown (k/8 of its natural size), decoded
  // when first needed and let go when the view is fitted again.
  int level_eighths_ = 0;
  Pixels level_;
  int drag_x_ = 0, drag_y_ = 0;
};
