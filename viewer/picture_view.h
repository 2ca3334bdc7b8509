// The viewer's picture box: shows the fitted picture as it first appears,
// and zooms in on the picture's own pixels with the wheel and keys, panned
// by dragging or with the arrow keys.
#pragma once

#include <FL/Fl_Box.H>

#include <memory>
#include <string>

#include "decode/jpeg.h"
#include "map/map.h"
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

  // A heat map's cells: the pointer resting on one names it in a box
  // beside it.
  void set_map(std::shared_ptr<const Map> map) { map_ = std::move(map); }
  // The find bar the window holds along its foot, its field, and the word
  // beside it; the picture is not drawn under the bar while it is open.
  void set_find(Fl_Group* bar, Fl_Input* field, Fl_Box* says);
  bool finding() const;
  void open_find();
  void close_find();
  // Centres the view on the row `text` names (see find_row), zoomed so that
  // it is at least 12 screen pixels high, and outlines it until the view
  // moves; false, said beside the field, when no row has such a name.
  bool find_gene(const std::string& text);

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
  bool decode(int eighths, const Span& want, bool wide);
  static void widen(void* view);
  DataProblem decode_part(int eighths, int* x, int y, int* w, int h, Pixels* out) const;
  bool handle_key();
  const Map* map() const { return map_.get(); }
  // The cell under window point (wx, wy), by its places; false for none.
  bool cell_under(int wx, int wy, int* down, int* across) const;
  void pointer_at(int wx, int wy);
  void moved_under_pointer();
  void hide_tip();
  static void show_tip(void* view);
  void draw_tip();
  void draw_mark();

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
  // The cells, the box that names one (shown once the pointer rests), the
  // row a find outlines, and the find field.
  std::shared_ptr<const Map> map_;
  int pointer_x_ = 0, pointer_y_ = 0;
  bool pointer_inside_ = false;
  bool tip_shown_ = false;
  std::string tip_;
  int marked_ = -1;
  Fl_Group* find_bar_ = nullptr;
  Fl_Input* find_field_ = nullptr;
  Fl_Box* find_says_ = nullptr;
};
