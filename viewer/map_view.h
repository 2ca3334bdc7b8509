// The viewer's picture box with what a heat map's map adds: the box that
// names the cell or branch under a resting pointer, the finding of genes
// and samples, the branch or block picked with the mouse, and its copy
// and save.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/cut.h"
#include "map/map.h"
#include "map/selection.h"
#include "viewer/picture_view.h"

class Fl_Box;
class Fl_Group;
class Fl_Input;

class MapView : public PictureView {
 public:
  // `map` is null for a picture without one (a gallery picture, or a heat
  // map whose map R could not tell): the view then zooms, and says that
  // nothing can be picked.
  MapView(int x, int y, int w, int h, const std::string& path, Fl_Image* fitted, int iw, int ih,
          std::shared_ptr<const Map> map);
  ~MapView() override;

  int handle(int event) override;

  // The window's bars along its foot: the find bar, its field and its
  // words, the line that says what is picked, and the note on the picture;
  // each shown while it has something to say, the picture not drawn under
  // them.
  void set_bars(Fl_Group* find_bar, Fl_Input* field, Fl_Box* find_says, Fl_Group* pick_bar,
                Fl_Box* pick_says, Fl_Group* note_bar);
  // Says "F1: keys and mouse" along the foot until a key, a click or the
  // wheel is first used (the first viewer of a run).
  void show_hint();
  // The bars along the window's foot, as the window's size is now.
  void lay_out_bars();
  bool finding() const;
  void open_find();
  void close_find();

  // Centres the view on the gene or sample `text` finds (see find_names),
  // the next of them when the text is the one found last, zoomed so that
  // it shows at least 12 screen pixels wide (no further than the wheel
  // goes), outlined and named beside it; false, said beside the field,
  // when none is found.
  bool find_name(const std::string& text);
  // Whether `text` is what the names found were found by.
  bool found(const std::string& text) const { return !found_.empty() && text == found_text_; }

  // Opens a close-up of what is picked (else of the names found), or of
  // the names found (else of what is picked); says along the foot why
  // there is none.
  void open_close_up(bool found_first = false);

  // What is picked, and its end (Escape).
  bool picking() const { return pick_.kind != Selection::Kind::none; }
  void clear_pick();

  // The cuts across the trees, and their end (Escape): the one made last
  // goes first.
  bool cutting() const { return cuts_[0] || cuts_[1]; }
  void remove_cut();

 protected:
  void draw_over() override;
  void view_moved() override;

 private:
  bool handle_key();
  bool hinting_ = false;
  void show_found();
  // Where a point of the window falls: the cell (by its places), or the
  // join of a tree within a few screen pixels (and its tree).
  bool cell_under(int wx, int wy, int* down, int* across) const;
  int join_under(int wx, int wy, Side* side) const;
  void pointer_at(int wx, int wy);
  void hide_tip();
  static void show_tip(void* view);
  void pick(const Selection& s);
  void show_pick_line(const std::string& line);
  void copy_pick();
  void save_pick();
  void save_as(const std::string& path, const std::string& text, const std::string& kind,
               const std::string& what);
  // A cut of the tree under a Ctrl+click; moved a group on; said along the
  // foot; the group whose band is under a point; the bands and the line.
  void cut_tree(int wx, int wy);
  void move_cut(bool more);
  void show_cut_line();
  bool band_under(int wx, int wy, Side* side, int* group) const;
  void draw_cuts();
  void copy_cut();
  void save_cut();
  void outline(double px0, double py0, double px1, double py1, Fl_Color colour);
  void draw_tip();
  void draw_pinned_names();

  std::shared_ptr<const Map> map_;
  // The pointer, and the box that names what is under it once it rests.
  int pointer_x_ = 0, pointer_y_ = 0;
  bool pointer_inside_ = false;
  bool tip_shown_ = false;
  std::string tip_;
  // A press: where, whether it moved (then it pans), whether it picks a
  // block (Shift), and the block's first corner.
  int press_x_ = 0, press_y_ = 0;
  bool moved_ = false, blocking_ = false;
  int corner_down_ = 0, corner_across_ = 0;
  Selection pick_;
  // A cut of each tree at most (rows, columns), the one made last, and
  // whether Ctrl+C and Ctrl+S take its groups (it came after the pick).
  std::optional<Cut> cuts_[2];
  std::optional<Cut>& cut_on(Side side) { return cuts_[side == Side::rows ? 0 : 1]; }
  const std::optional<Cut>& cut_on(Side side) const { return cuts_[side == Side::rows ? 0 : 1]; }
  Side cut_side_ = Side::rows;
  bool cut_taken_ = false;
  // What a find found, the one shown, and the text it was found by.
  std::vector<Found> found_;
  size_t found_at_ = 0;
  std::string found_text_;
  // For a list pasted: how many names it gives, and those not found.
  size_t listed_ = 0;
  std::vector<std::string> missing_;
  Fl_Group* find_bar_ = nullptr;
  Fl_Input* find_field_ = nullptr;
  Fl_Box* find_says_ = nullptr;
  Fl_Group* pick_bar_ = nullptr;
  Fl_Box* pick_says_ = nullptr;
  Fl_Group* note_bar_ = nullptr;
};
