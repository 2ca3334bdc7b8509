// The viewer's picture box with what a heat map's map adds: the box under
// a resting pointer, find, the branch or block picked, its copy and save.
#include "viewer/map_view.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "map/tree.h"
#include "message/fonts.h"
#include "platform/text.h"
#include "platform/tunables.h"
#include "viewer/close_up.h"
#include "viewer/keys.h"
#include "viewer/keys_card.h"
#include "viewer/saving.h"
#include "viewer/zoom.h"

namespace {

using tunables::click_slack;
using tunables::found_pixels;
using tunables::join_reach;
using tunables::label_room;
using tunables::pinned_pixels;
// The bars' heights.
const int find_bar_height = 50, pick_bar_height = 34;

const Fl_Color pick_colour = fl_rgb_color(0, 90, 200);
const Fl_Font tip_font = FL_HELVETICA;
const int tip_size = 14;
// The label beside what a find found.
const Fl_Color found_label = fl_rgb_color(225, 235, 255);
const Fl_Color pinned_ground = fl_rgb_color(255, 255, 235);
// The groups of a cut, a band each beside the map: Okabe and Ito's
// colours, which the common colour-vision deficiencies tell apart.
const Fl_Color group_colours[] = {fl_rgb_color(230, 159, 0), fl_rgb_color(86, 180, 233),
                                  fl_rgb_color(0, 158, 115), fl_rgb_color(0, 114, 178),
                                  fl_rgb_color(213, 94, 0),  fl_rgb_color(204, 121, 167),
                                  fl_rgb_color(240, 228, 66)};
// Screen pixels, not picture pixels, so the bands keep their width at every zoom. draw_cuts and
// band_under both use them and must agree: with the map's left edge at window x 100, the rows'
// band runs from 90 up to 98.
const int band_width = 8, band_gap = 2;

}  // namespace

// The map may be null, for a picture without a map of its cells. Methods that can be reached then
// test map_ first; those that need a pick or a cut count on it being there.
MapView::MapView(int x, int y, int w, int h, const std::string& path, Fl_Image* fitted, int iw,
                 int ih, std::shared_ptr<const Map> map)
    : PictureView(x, y, w, h, path, fitted, iw, ih), map_(std::move(map)) {}

// A timeout still pending holds a bare pointer to this view, so it has to be dropped before the
// view goes, or show_tip would run on a destroyed object.
MapView::~MapView() { Fl::remove_timeout(show_tip, this); }

// The view keeps these pointers and its destructor frees none of them. A null find_bar turns
// open_find off and a null pick_bar silences show_pick_line, but a bar that is given needs its
// field and label too, since those are used without a test.
void MapView::set_bars(Fl_Group* find_bar, Fl_Input* field, Fl_Box* find_says, Fl_Group* pick_bar,
                       Fl_Box* pick_says, Fl_Group* note_bar) {
  find_bar_ = find_bar;
  find_field_ = field;
  find_says_ = find_says;
  pick_bar_ = pick_bar;
  pick_says_ = pick_says;
  note_bar_ = note_bar;
  lay_out_bars();
}

// The bars stack along the window's foot, the find bar lowest.
void MapView::lay_out_bars() {
  Fl_Window* win = window();
  if (win == nullptr) return;
  // bottom is the upper edge of what has been stacked so far. In a window 600 high with the find
  // and pick bars visible, the find bar takes 550 to 600, the pick bar 516 to 550, and the foot is
  // set to 516; a hidden bar takes no room.
  int bottom = win->h();
  for (const auto& [bar, height] :
       {std::pair{find_bar_, find_bar_height}, std::pair{pick_bar_, pick_bar_height},
        std::pair{note_bar_, pick_bar_height}})
    if (bar != nullptr && bar->visible()) {
      bar->resize(0, bottom - height, win->w(), height);
      bottom -= height;
    }
  // 0 stands for no bar visible, rather than the window's full height.
  set_foot(bottom == win->h() ? 0 : bottom);
  win->redraw();
}

bool MapView::finding() const { return find_bar_ != nullptr && find_bar_->visible(); }

void MapView::open_find() {
  if (find_bar_ == nullptr || map_ == nullptr) return;
  find_bar_->show();
  lay_out_bars();
  find_field_->take_focus();
}

void MapView::close_find() {
  if (!finding()) return;
  find_bar_->hide();
  // The results go with the bar, so F3 has nothing to step to afterwards. The focus then returns
  // to the view, so that its own keys work again.
  found_.clear();
  found_text_.clear();
  listed_ = 0;
  missing_.clear();
  lay_out_bars();
  take_focus();
}

bool MapView::find_name(const std::string& text) {
  if (map_ == nullptr) return false;
  // The same text again steps through the results instead of searching, which is how F3 works:
  // handle_key passes found_text_ back in. An empty result always searches anew, which also keeps
  // the remainder below from dividing by zero.
  if (text != found_text_ || found_.empty()) {
    // A list pasted finds each of its names whole; a name, all it begins.
    const std::vector<std::string> list = listed_names(text);
    listed_ = list.size();
    found_ = list.empty() ? find_names(*map_, text) : find_listed(*map_, list, &missing_);
    found_at_ = 0;
    found_text_ = text;
  } else {
    // Wraps round: with three found, 2 is followed by 0.
    found_at_ = (found_at_ + 1) % found_.size();
  }
  find_says_->copy_label(
      (listed_ > 0 ? listed_words(listed_, found_, missing_) : find_words(text, found_, found_at_))
          .c_str());
  window()->redraw();
  // show_found indexes found_ without a test, so an empty result must stop here.
  if (found_.empty()) return false;
  show_found();
  return true;
}

// The view about what was found: zoomed (no further than the wheel goes)
// until it is found_pixels across, or as it is when it is so already.
void MapView::show_found() {
  const Map& m = *map_;
  const Found& f = found_[found_at_];
  const bool row = f.side == Side::rows;
  const double size = row ? row_height(m) : column_width(m);
  // The scale, in screen pixels to a picture pixel, at which the row or column is found_pixels
  // across. A row 2 picture pixels high needs half of found_pixels.
  const double needed = found_pixels / size;
  const ViewArea a = area();
  const std::vector<double> steps = zoom_steps(a);
  // The last step stands if none reaches the needed scale; otherwise the loop takes the first that
  // does.
  double scale = steps.back();
  for (double step : steps)
    if (step >= needed) {
      scale = step;
      break;
    }
  const double fitted = static_cast<double>(a.fw) / a.iw;
  // 0 means that the present scale is enough. The fitted view has its own scale, the fitted width
  // over the picture's natural width, and is compared by that.
  if (zoom().fitted ? fitted >= needed : zoom().scale >= scale) scale = 0;  // it shows as it is
  // A zoomed view never zooms out for a find: it keeps at least its present scale and is only
  // centred anew. So scale stays 0 only in a fitted view that already shows the name large enough,
  // and that view is just redrawn.
  if (!zoom().fitted) scale = std::max(scale, zoom().scale);
  // The point to centre on is the middle of the row or column found along one axis, and the middle
  // of the whole map along the other.
  const double px = row ? (m.left + m.right) / 2 : column_left(m, f.place) + size / 2;
  const double py = row ? row_top(m, f.place) + size / 2 : (m.top + m.bottom) / 2;
  if (scale > 0)
    show_zoom(centred_on(a, scale, px, py));
  else
    redraw();
}

bool MapView::cell_under(int wx, int wy, int* down, int* across) const {
  if (map_ == nullptr || !shows(wx, wy)) return false;
  double px, py;
  picture_point(wx, wy, &px, &py);
  return cell_at(*map_, px, py, down, across);
}

// Gives the join's index on the side it sets, or -1 without a map or where shows() refuses the
// point. Callers must test the index before they use the side, which is left unset on that early
// return.
int MapView::join_under(int wx, int wy, Side* side) const {
  if (map_ == nullptr || !shows(wx, wy)) return -1;
  double px, py;
  picture_point(wx, wy, &px, &py);
  // The reach is given in screen pixels and turned into picture pixels here, so a join is as easy
  // to hit at any zoom. At 2 picture pixels to a screen pixel it is twice join_reach.
  const double reach = join_reach * picture_per_screen();
  const int row = join_near(map_->row_joins, px, py, reach);
  const int column = join_near(map_->column_joins, px, py, reach);
  // The nearer, where both trees reach (their corner).
  const auto distance = [&](const std::vector<Join>& joins, int k) {
    const Join& j = joins[static_cast<size_t>(k)];
    // The nearest point of the join's bounding box, so a pointer inside the box is at distance 0.
    // The ends may come in either order, and std::clamp needs the lower bound first, hence the min
    // and max.
    const double cx = std::clamp(px, std::min(j.x0, j.x1), std::max(j.x0, j.x1));
    const double cy = std::clamp(py, std::min(j.y0, j.y1), std::max(j.y0, j.y1));
    return std::hypot(px - cx, py - cy);
  };
  // The tests on the sign come first, so distance is never asked about a negative index. At equal
  // distances the rows' tree wins.
  if (row >= 0 &&
      (column < 0 || distance(map_->row_joins, row) <= distance(map_->column_joins, column))) {
    *side = Side::rows;
    return row;
  }
  *side = Side::columns;
  return column;
}

// The box follows the pointer once shown; else it comes once the pointer
// has rested on a cell or a join for a moment.
void MapView::pointer_at(int wx, int wy) {
  pointer_x_ = wx;
  pointer_y_ = wy;
  pointer_inside_ = true;
  int down, across;
  Side side;
  int group;
  // The box applies to a cell, a join or a group's band. Anywhere else, and on the overview, it is
  // hidden and its timer cancelled.
  if (on_overview(wx, wy) || (!cell_under(wx, wy, &down, &across) &&
                              join_under(wx, wy, &side) < 0 && !band_under(wx, wy, &side, &group)))
    return hide_tip();
  if (tip_shown_) return show_tip(this);
  // Each move starts the wait again, so the box comes only after a rest. Without the removal,
  // every move would leave one more timer pending.
  Fl::remove_timeout(show_tip, this);
  Fl::add_timeout(tunables::box_after_seconds, show_tip, this);
}

// Both the timer's callback and a direct call from pointer_at. It looks up afresh what lies under
// the stored pointer, since the view or the cuts may have changed while the timer ran. Bands are
// tried before cells, and cells before joins.
void MapView::show_tip(void* data) {
  auto* v = static_cast<MapView*>(data);
  int down, across, group;
  Side side;
  if (v->band_under(v->pointer_x_, v->pointer_y_, &side, &group)) {
    v->tip_ = group_words(*v->cut_on(side), group);
  } else if (v->cell_under(v->pointer_x_, v->pointer_y_, &down, &across)) {
    // Within the view, the names shortened in their middle if need be.
    fl_font(tip_font, tip_size);
    // fl_width measures in the current font, so the tip's font has to be set before this call. The
    // 24 pixels taken off the view's width cover the 12 that draw_tip adds around the words.
    v->tip_ = cell_label(*v->map_, down, across, v->area().vis_w - 24, [](const std::string& t) {
      return static_cast<int>(fl_width(t.c_str()));
    });
  } else if (const int join = v->join_under(v->pointer_x_, v->pointer_y_, &side); join >= 0) {
    v->tip_ = branch_words(*v->map_, side, join);
  } else {
    return v->hide_tip();
  }
  v->tip_shown_ = true;
  v->redraw();
}

void MapView::hide_tip() {
  // The timer is cancelled even when no box is shown, as one may be waiting to appear.
  Fl::remove_timeout(show_tip, this);
  if (!tip_shown_) return;
  tip_shown_ = false;
  redraw();
}

// The box goes as the view moves, and comes back once the pointer has
// rested on what is now under it.
void MapView::view_moved() {
  hide_tip();
  // hide_tip has just removed any pending timer, so at most one is left waiting. None is started
  // once the pointer has left the view.
  if (pointer_inside_) Fl::add_timeout(tunables::box_after_seconds, show_tip, this);
}

// The one line for picks, cuts, refusals, results and the first hint: each replaces the last.
// copy_label is needed because most callers pass a temporary, while a plain label would keep only
// its pointer. The bars are laid out again only when this one appears, since a change of words
// does not move them.
void MapView::show_pick_line(const std::string& line) {
  if (pick_bar_ == nullptr) return;
  pick_says_->copy_label(line.c_str());
  if (!pick_bar_->visible()) {
    pick_bar_->show();
    lay_out_bars();
  }
  pick_bar_->redraw();
}

// Needs a map. Clearing cut_taken_ makes Ctrl+C and Ctrl+S act on these cells from now on, though
// a cut may still be shown beside them.
void MapView::pick(const Selection& s) {
  pick_ = s;
  cut_taken_ = false;
  const bool branch = s.kind == Selection::Kind::rows || s.kind == Selection::Kind::columns;
  show_pick_line(selection_words(*map_, s) + "      Ctrl+C copies, Ctrl+S saves" +
                 (branch ? ", Up widens" : "") + ", Escape clears");
  redraw();
}

void MapView::clear_pick() {
  pick_ = Selection();
  // A cut still shown is what Ctrl+C and Ctrl+S take again.
  if (cutting()) {
    cut_taken_ = true;
    show_cut_line();
    return redraw();
  }
  if (pick_bar_ != nullptr && pick_bar_->visible()) {
    pick_bar_->hide();
    lay_out_bars();
  }
  redraw();
}

namespace {

// Why nothing can be copied or saved.
std::string nothing_picked(const Map* map) {
  if (map == nullptr)
    return "This picture has no map of its cells, so nothing can be picked from it: a heat map "
           "that Create New Heatmap makes has one";
  return map->clustered ? "Nothing is picked: click a join of a tree to pick its branch, or hold "
                          "Shift and drag over the cells"
                        : "Nothing is picked: hold Shift and drag over the cells";
}

}  // namespace

void MapView::open_close_up(bool found_first) {
  if (map_ == nullptr)
    return show_pick_line(
        "This picture has no map of its cells, so it has no close-up: a heat map that Create New "
        "Heatmap makes has one");
  // A name found whole is the one meant, not the names it begins.
  std::vector<Found> found;
  for (const Found& f : found_)
    if (f.whole) found.push_back(f);
  if (found.empty()) found = found_;
  CloseUpPlaces places;
  // A pick goes before found names, unless the caller asks for the found ones first and there are
  // some. With found_first set but nothing found, the pick is still used.
  if (picking() && !(found_first && !found.empty()))
    places = close_up_of(*map_, pick_);
  else if (!found.empty())
    places = close_up_of(*map_, found);
  else
    return show_pick_line(map_->clustered
                              ? "Nothing is picked or found: click a join of a tree, hold Shift "
                                "and drag over the cells, or find a name with Ctrl+F; then Enter "
                                "shows it close up"
                              : "Nothing is picked or found: hold Shift and drag over the cells, "
                                "or find a name with Ctrl+F; then Enter shows it close up");
  if (map_->palette.empty())
    return show_pick_line(
        "R did not tell the colours of this map's cells, so it has no close-up: Create New "
        "Heatmap again to have them");
  show_close_up(map_, std::move(places));
}

void MapView::copy_pick() {
  // Both tests are needed: remove_cut can take away the last cut and leave cut_taken_ set, and
  // copy_cut reads the cut without a test. save_pick does the same.
  if (cut_taken_ && cut_on(cut_side_)) return copy_cut();
  if (!picking()) return show_pick_line(nothing_picked(map_.get()));
  const std::string text = copied_text(*map_, pick_);
  // The length is in bytes, and the last argument chooses the clipboard rather than the selection
  // buffer.
  Fl::copy(text.c_str(), static_cast<int>(text.size()), 1);
  show_pick_line("Copied " + selection_words(*map_, pick_));
}

// `text` written whole at `path`, said on the terminal and along the foot.
void MapView::save_as(const std::string& path, const std::string& text, const std::string& kind,
                      const std::string& what) {
  show_pick_line(saved_words(path, text, kind, what));
}

void MapView::save_pick() {
  if (cut_taken_ && cut_on(cut_side_)) return save_cut();
  if (!picking()) return show_pick_line(nothing_picked(map_.get()));
  const std::string path =
      chosen_file("Save the cells picked", map_->data_path, saved_name(*map_, pick_));
  // An empty path writes nothing and leaves the line along the foot as it was.
  if (!path.empty())
    save_as(path, saved_table(*map_, pick_), "table", selection_words(*map_, pick_));
}

// Tries the key's commands in the table's order and returns true at the first that applies. A case
// that breaks passes on to the next command: Up without a branch picked gives widen, which breaks,
// then pan_up, which is not handled here, so the result is false and the event goes on to
// PictureView.
bool MapView::handle_key() {
  using C = ViewerCommand;
  const bool branch = pick_.kind == Selection::Kind::rows || pick_.kind == Selection::Kind::columns;
  for (const C command : viewer_commands(Fl::event_key(), Fl::event_text(), Fl::event_state())) {
    switch (command) {
      case C::find:
        return open_find(), true;
      case C::copy:
        return copy_pick(), true;
      case C::save:
        return save_pick(), true;
      case C::find_next:
        // The text is the one already found and found_ is not empty, so find_name steps to the
        // next result.
        if (!found_.empty()) return find_name(found_text_), true;
        break;
      case C::widen:
        if (branch) return pick(parent_selection(*map_, pick_)), true;
        break;
      case C::narrow:
        if (branch) return pick(child_selection(*map_, pick_)), true;
        break;
      case C::sibling:
        if (branch) return pick(sibling_selection(*map_, pick_)), true;
        break;
      case C::more_groups:
      case C::fewer_groups:
        if (cutting()) return move_cut(command == C::more_groups), true;
        break;
      case C::close_up:
        return open_close_up(), true;
      case C::keys_card:
        return show_keys_card(), true;
      // Zooming and panning end up here and are left to PictureView.
      default:
        break;
    }
  }
  return false;
}

void MapView::show_hint() {
  show_pick_line("F1: keys and mouse");
  hinting_ = true;
}

int MapView::handle(int event) {
  // The first press, key or wheel step ends the hint and is then handled as usual. The label is
  // compared because a pick or a message may have replaced the hint meanwhile, and that line must
  // stay.
  if (hinting_ && (event == FL_PUSH || event == FL_KEYBOARD || event == FL_MOUSEWHEEL)) {
    hinting_ = false;
    const char* said = pick_says_ != nullptr ? pick_says_->label() : nullptr;
    if (said != nullptr && std::strcmp(said, "F1: keys and mouse") == 0 && pick_bar_->visible()) {
      pick_bar_->hide();
      lay_out_bars();
      window()->redraw();
    }
  }
  switch (event) {
    case FL_ENTER:
    case FL_MOVE:
      pointer_at(Fl::event_x(), Fl::event_y());
      return 1;
    case FL_LEAVE:
      pointer_inside_ = false;
      hide_tip();
      return 1;
    case FL_PUSH: {
      if (Fl::event_button() != FL_LEFT_MOUSE) break;
      // Keys go to the widget with the focus, so a click takes it back, for example from the find
      // field.
      take_focus();
      press_x_ = Fl::event_x(), press_y_ = Fl::event_y();
      // On the overview a press moves the view, and picks nothing.
      moved_ = on_overview(press_x_, press_y_);
      // moved_ set from the start makes the release end without a pick, while the press itself
      // still goes to PictureView.
      if (moved_) break;
      int down, across;
      if ((Fl::event_state() & FL_SHIFT) && cell_under(press_x_, press_y_, &down, &across)) {
        // Starts a block of the one cell pressed. This corner stays fixed while FL_DRAG moves the
        // opposite one, and blocking_ keeps the drag from moving the picture.
        blocking_ = true;
        corner_down_ = down, corner_across_ = across;
        pick(block_selection(down, across, down, across));
        return 1;
      }
      break;
    }
    case FL_DRAG: {
      pointer_x_ = Fl::event_x(), pointer_y_ = Fl::event_y();
      if (blocking_) {
        // The cell under the pointer, or the nearest one of the panel.
        double px, py;
        picture_point(pointer_x_, pointer_y_, &px, &py);
        const Map& m = *map_;
        // The upper bounds are the last values short of the right and bottom edges, so a pointer
        // dragged past the map lands within its last column or row and not on the edge itself.
        px = std::clamp(px, m.left, std::nextafter(m.right, m.left));
        py = std::clamp(py, m.top, std::nextafter(m.bottom, m.top));
        int down, across;
        if (cell_at(m, px, py, &down, &across))
          pick(block_selection(corner_down_, corner_across_, down, across));
        return 1;
      }
      // Once past the slack, moved_ stays set until the next press, so a drag that returns to its
      // start is still no click. Smaller movements are taken here, so an unsteady click does not
      // shift the picture.
      if (std::abs(pointer_x_ - press_x_) > click_slack ||
          std::abs(pointer_y_ - press_y_) > click_slack)
        moved_ = true;
      if (!moved_) return 1;
      break;
    }
    case FL_RELEASE: {
      // The order decides what a release means: the end of a block, the end of a drag, a cut with
      // Ctrl, then a click on a band or a join. A plain click elsewhere leaves the pick as it was.
      if (blocking_) {
        blocking_ = false;
        return 1;
      }
      if (moved_) return 1;
      if (Fl::event_state() & FL_CTRL) return cut_tree(Fl::event_x(), Fl::event_y()), 1;
      Side side;
      int group;
      if (band_under(Fl::event_x(), Fl::event_y(), &side, &group)) {
        // band_under counts groups from 1, the vector from 0: group 3 is groups[2].
        const Cut::Group& g = cut_on(side)->groups[group - 1];
        pick(places_selection(*map_, side, g.first, g.last));
      } else if (const int join = join_under(Fl::event_x(), Fl::event_y(), &side); join >= 0) {
        pick(branch_selection(*map_, side, join));
      }
      return 1;
    }
    case FL_MOUSEWHEEL:
      // Stored before PictureView handles the wheel, so that a box due after view_moved names what
      // lies under the pointer's present place.
      pointer_x_ = Fl::event_x(), pointer_y_ = Fl::event_y();
      break;
    case FL_KEYBOARD:
    // FLTK sends FL_SHORTCUT when the focused widget did not take the key, so the viewer's keys
    // can also work while the focus is elsewhere.
    case FL_SHORTCUT:
      if (handle_key()) return 1;
      break;
  }
  return PictureView::handle(event);
}

// A rectangle of the picture, in its natural pixels, outlined on the view
// in `colour` and white, at least 2 screen pixels across.
void MapView::outline(double px0, double py0, double px1, double py1, Fl_Color colour) {
  double x0, y0, x1, y1;
  window_point(px0, py0, &x0, &y0);
  window_point(px1, py1, &x1, &y1);
  const auto widened = [](double* a, double* b) {
    // Rows can be thinner than a screen pixel when the picture is fitted. Edges at 10.2 and 10.8
    // become 9.5 and 11.5, about the same middle.
    if (*b - *a >= 2) return;
    const double middle = (*a + *b) / 2;
    *a = middle - 1, *b = middle + 1;
  };
  widened(&x0, &x1);
  widened(&y0, &y1);
  // Rounding outward and adding 2 leaves room for two lines of colour with the white one inside
  // them. Edges at 9.5 and 11.5 give l = 7 and r = 14, with the white line starting at 9.
  const int l = static_cast<int>(std::floor(x0)) - 2, t = static_cast<int>(std::floor(y0)) - 2;
  const int r = static_cast<int>(std::ceil(x1)) + 2, b = static_cast<int>(std::ceil(y1)) + 2;
  fl_color(colour);
  fl_rect(l, t, r - l, b - t);
  fl_rect(l + 1, t + 1, r - l - 2, b - t - 2);
  fl_color(FL_WHITE);
  fl_rect(l + 2, t + 2, r - l - 4, b - t - 4);
}

// Zoomed in so far that R's labels of the rows in view lie outside it and
// the rows are tall enough to read: their names in a pale band along the
// view's right edge, each beside its row; the columns' so along its foot,
// turned to read upwards.
void MapView::draw_pinned_names() {
  const Map& m = *map_;
  const ViewArea a = area();
  // Screen pixels to a picture pixel, the inverse of what picture_per_screen gives.
  const double scale = 1 / picture_per_screen();
  const int right = x() + a.vis_w, bottom = y() + a.vis_h;
  double map_right, map_bottom, px0, py0, px1, py1;
  window_point(m.right, m.bottom, &map_right, &map_bottom);
  picture_point(x(), y(), &px0, &py0);
  picture_point(right, bottom, &px1, &py1);
  // The places in view, of `n` rows (or columns) from `start`, `size` each.
  const auto in_view = [](double from, double to, double start, double size, size_t n) {
    // The clamp keeps both places valid when the view reaches beyond the map. With rows 10 high
    // from 100, a view from 135 to 182 gives places 3 to 8. There must be at least one place,
    // which the tests on empty names below ensure.
    const int last = static_cast<int>(n) - 1;
    return std::make_pair(std::clamp(static_cast<int>((from - start) / size), 0, last),
                          std::clamp(static_cast<int>((to - start) / size), 0, last));
  };
  const double row_px = row_height(m) * scale, column_px = column_width(m) * scale;
  // Names are pinned only when a row is at least pinned_pixels high on the screen and less than
  // label_room is left between the map's right edge and the view's.
  const bool rows = row_px >= pinned_pixels && map_right + label_room > right && !m.rows.empty();
  const bool columns =
      column_px >= pinned_pixels && map_bottom + label_room > bottom && !m.columns.empty();
  fl_push_clip(x(), y(), a.vis_w, a.vis_h);
  int band_w = 0;
  if (rows) {
    // The text is kept 2 pixels below the row's height, and at 14 at most: rows 12 pixels high get
    // names of size 10.
    const int size = static_cast<int>(std::min<double>(14, row_px - 2));
    const auto [first, last] = in_view(py0, py1, m.top, row_height(m), m.rows.size());
    std::vector<std::string> names;
    // A pass of its own, since the band must be as wide as its longest name before anything is
    // drawn on it. Only names in view count, so the band's width can change as the view moves.
    for (int p = first; p <= last; ++p) {
      names.push_back(shown_name(row_name(m, p)));
      band_w = std::max(band_w, runs_width(names.back(), FL_HELVETICA, size) + 10);
    }
    fl_color(pinned_ground);
    fl_rectf(right - band_w, y(), band_w, a.vis_h);
    fl_color(FL_BLACK);
    fl_font(FL_HELVETICA, size);
    for (int p = first; p <= last; ++p) {
      double wx, wy;
      // wy is the row's middle; half the font's height less its descent takes it down to the
      // baseline. With a height of 16 and a descent of 4 the baseline lies 4 below the middle.
      window_point(m.right, row_top(m, p) + row_height(m) / 2, &wx, &wy);
      draw_runs(names[static_cast<size_t>(p - first)], FL_HELVETICA, size, right - band_w + 5,
                static_cast<int>(wy) + (fl_height() / 2 - fl_descent()));
    }
  }
  if (columns) {
    const int size = static_cast<int>(std::min<double>(14, column_px - 2));
    const auto [first, last] = in_view(px0, px1, m.left, column_width(m), m.columns.size());
    int band_h = 0;
    for (int p = first; p <= last; ++p) {
      const std::string name = shown_name(column_name(m, p));
      fl_font(font_for(name, FL_HELVETICA), size);
      band_h = std::max(band_h, static_cast<int>(fl_width(name.c_str())) + 10);
    }
    // The corner where both bands meet is left to the rows' names, by clipping the columns' band
    // short of it.
    fl_push_clip(x(), y(), a.vis_w - band_w, a.vis_h);
    fl_color(pinned_ground);
    fl_rectf(x(), bottom - band_h, a.vis_w, band_h);
    fl_color(FL_BLACK);
    for (int p = first; p <= last; ++p) {
      const std::string name = shown_name(column_name(m, p));
      // Set for each name, because font_for may choose another font, and fl_height and fl_descent
      // below read the current one.
      fl_font(font_for(name, FL_HELVETICA), size);
      double wx, wy;
      window_point(column_left(m, p) + column_width(m) / 2, m.bottom, &wx, &wy);
      // Text turned by 90 degrees runs upwards from its start, so the baseline is now vertical and
      // the centring shift goes to x instead of y.
      fl_draw(90, name.c_str(), static_cast<int>(wx) + (fl_height() / 2 - fl_descent()),
              bottom - 5);
    }
    fl_pop_clip();
  }
  fl_pop_clip();
}

void MapView::draw_over() {
  if (map_ != nullptr) {
    const Map& m = *map_;
    // Later drawing covers earlier: the cuts, the pinned names, the pick, the names found, and the
    // tip last so that nothing hides it.
    draw_cuts();
    if (!zoom().fitted) draw_pinned_names();
    if (picking()) {
      // A selection's bounds include their last places, so the far edge is where the next place
      // would begin: columns 3 to 5 are outlined from the left of 3 to the left of 6.
      outline(column_left(m, pick_.across0), row_top(m, pick_.down0),
              column_left(m, pick_.across1 + 1), row_top(m, pick_.down1 + 1), pick_colour);
      if (pick_.kind != Selection::Kind::block && pick_.join >= 0) {
        // The join picked, marked on its tree.
        const Join& j =
            (pick_.side == Side::rows ? m.row_joins
                                      : m.column_joins)[static_cast<size_t>(pick_.join)];
        double wx, wy;
        window_point((j.x0 + j.x1) / 2, (j.y0 + j.y1) / 2, &wx, &wy);
        fl_color(FL_WHITE);
        // The white disc of 13 under the coloured one of 9 leaves a ring 2 pixels wide, which sets
        // the mark off from the tree's lines.
        fl_pie(static_cast<int>(wx) - 6, static_cast<int>(wy) - 6, 13, 13, 0, 360);
        fl_color(pick_colour);
        fl_pie(static_cast<int>(wx) - 4, static_cast<int>(wy) - 4, 9, 9, 0, 360);
      }
    }
    // The outlines show only while the find bar is open.
    if (finding() && !found_.empty()) {
      if (listed_ > 0)  // every name of a list, the one gone to named below
        for (const Found& g : found_) {
          const bool row = g.side == Side::rows;
          const double px0 = row ? m.left : column_left(m, g.place);
          const double py0 = row ? row_top(m, g.place) : m.top;
          outline(px0, py0, row ? m.right : px0 + column_width(m),
                  row ? py0 + row_height(m) : m.bottom, FL_BLACK);
        }
      const Found& f = found_[found_at_];
      const bool row = f.side == Side::rows;
      const double px0 = row ? m.left : column_left(m, f.place);
      const double py0 = row ? row_top(m, f.place) : m.top;
      const double px1 = row ? m.right : px0 + column_width(m);
      const double py1 = row ? py0 + row_height(m) : m.bottom;
      outline(px0, py0, px1, py1, FL_BLACK);
      // Its name beside it: right of the row, or below the column.
      double wx, wy;
      // The label's anchor: the middle of a row's right edge, or of a column's bottom edge.
      window_point(row ? px1 : (px0 + px1) / 2, row ? (py0 + py1) / 2 : py1, &wx, &wy);
      const std::string name = shown_name(found_name(m, f));
      fl_font(FL_HELVETICA_BOLD, 14);
      const int w = runs_width(name, FL_HELVETICA_BOLD, 14) + 10, h = fl_height() + 6;
      const ViewArea a = area();
      int lx = row ? static_cast<int>(wx) + 6 : static_cast<int>(wx) - w / 2;
      int ly = row ? static_cast<int>(wy) - h / 2 : static_cast<int>(wy) + 6;
      // A row or column may reach past the view, so the label is moved back inside it and stays
      // readable.
      lx = std::clamp(lx, x(), x() + a.vis_w - w);
      ly = std::clamp(ly, y(), y() + a.vis_h - h);
      fl_color(found_label);
      fl_rectf(lx, ly, w, h);
      fl_color(FL_BLACK);
      fl_rect(lx, ly, w, h);
      draw_runs(name, FL_HELVETICA_BOLD, 14, lx + 5, ly + 3 + fl_height() - fl_descent());
    }
  }
  draw_tip();
}

// The box naming what is under the pointer, beside it and within the view.
void MapView::draw_tip() {
  if (!tip_shown_ || tip_.empty()) return;
  fl_font(tip_font, tip_size);
  const int w = runs_width(tip_, tip_font, tip_size) + 12, h = fl_height() + 8;
  const ViewArea a = area();
  int tx = pointer_x_ + 16, ty = pointer_y_ + 16;
  // Where the box would pass the right edge it goes to the pointer's other side. In a view from 0
  // to 400 with the pointer at 380, a box 100 wide would end at 496, so it starts at 272. The
  // bottom edge is treated likewise.
  if (tx + w > x() + a.vis_w) tx = pointer_x_ - 8 - w;
  if (ty + h > y() + a.vis_h) ty = pointer_y_ - 8 - h;
  // The left edge is applied last, so a box wider than the view still shows its beginning.
  tx = std::max(x(), std::min(tx, x() + a.vis_w - w));
  ty = std::max(y(), std::min(ty, y() + a.vis_h - h));
  fl_color(fl_rgb_color(255, 255, 225));
  fl_rectf(tx, ty, w, h);
  fl_color(FL_BLACK);
  fl_rect(tx, ty, w, h);
  draw_runs(tip_, tip_font, tip_size, tx + 6, ty + 4 + fl_height() - fl_descent());
}

// The cuts across the trees: a Ctrl+click on a tree, the bands of their
// groups beside the map, and their table.
namespace {

bool within(const Panel& p, double x, double y) {
  // A panel's ends may come in either order, hence the min and max. The edges count as inside.
  return x >= std::min(p.x0, p.x1) && x <= std::max(p.x0, p.x1) && y >= std::min(p.y0, p.y1) &&
         y <= std::max(p.y0, p.y1);
}

}  // namespace

void MapView::cut_tree(int wx, int wy) {
  if (map_ == nullptr)
    return show_pick_line(
        "This picture has no map of its cells, so it has no tree to cut: a heat map that Create "
        "New Heatmap makes has one");
  if (!map_->clustered)
    return show_pick_line(
        "A Simple Heatmap has no trees to cut: it keeps the rows and columns of the file");
  double px, py;
  picture_point(wx, wy, &px, &py);
  Side side;
  if (within(map_->row_tree_panel, px, py))
    side = Side::rows;
  else if (within(map_->column_tree_panel, px, py))
    side = Side::columns;
  else
    return show_pick_line(
        "Ctrl and a click on a tree cuts it: the genes' tree left of the map, or the samples' "
        "above it");
  // Each side has a cut of its own, so this replaces only the one on the tree clicked. cut_side_
  // then records which of the two the keys act on. The refusals above return earlier and leave
  // both cuts alone.
  cut_on(side) = cut_at(*map_, side, tree_height_at(*map_, side, px, py));
  cut_side_ = side;
  cut_taken_ = true;
  show_cut_line();
  redraw();
}

// There must be a cut on cut_side_; handle_key asks cutting() first. When cut_moved reports no
// change, only the line along the foot is replaced, to say why.
void MapView::move_cut(bool more) {
  Cut& cut = *cut_on(cut_side_);
  if (!cut_moved(*map_, &cut, more)) {
    const char* what = cut_side_ == Side::rows ? "gene" : "sample";
    return show_pick_line(more ? std::string("No more groups: every ") + what +
                                     " is a group of its own"
                               : std::string("No fewer groups: the ") + what + "s are one group");
  }
  cut_taken_ = true;
  show_cut_line();
  redraw();
}

void MapView::show_cut_line() {
  show_pick_line(cut_words(*cut_on(cut_side_)) +
                 "      Ctrl+C copies, Ctrl+S saves, ] more, [ fewer, Escape removes");
}

void MapView::remove_cut() {
  // Removes the cut made last, or the other side's if that one is gone, and then turns cut_side_
  // to a side that still has a cut. With the rows cut first and the columns after, the first call
  // removes the columns' cut and the second the rows'.
  std::optional<Cut>& last = cut_on(cut_side_);
  (last ? last : cut_on(cut_side_ == Side::rows ? Side::columns : Side::rows)).reset();
  if (!cut_on(cut_side_)) cut_side_ = cut_side_ == Side::rows ? Side::columns : Side::rows;
  if (cutting()) {
    show_cut_line();
  } else if (picking()) {
    // Picking the same cells again brings their line back and hands Ctrl+C and Ctrl+S over to
    // them.
    pick(pick_);
  } else if (pick_bar_ != nullptr && pick_bar_->visible()) {
    pick_bar_->hide();
    lay_out_bars();
  }
  redraw();
}

bool MapView::band_under(int wx, int wy, Side* side, int* group) const {
  if (map_ == nullptr) return false;
  const Map& m = *map_;
  double left, top;
  window_point(m.left, m.top, &left, &top);
  for (const Side s : {Side::rows, Side::columns}) {
    const std::optional<Cut>& cut = cut_on(s);
    if (!cut) continue;
    double px, py;
    picture_point(wx, wy, &px, &py);
    int down, across;
    // Tested in window pixels, with the same offsets that draw_cuts uses, so what is hit is what
    // is drawn.
    const bool beside = s == Side::rows ? wx >= left - band_gap - band_width && wx < left - band_gap
                                        : wy >= top - band_gap - band_width && wy < top - band_gap;
    if (!beside) continue;
    // The place the band's point lies across from.
    const double cx = s == Side::rows ? m.left : px, cy = s == Side::rows ? py : m.top;
    // The point is moved across the gap onto the map's edge and looked up as a cell there, which
    // also turns away points beyond the ends of the band.
    if (!cell_at(m, cx, cy, &down, &across)) continue;
    *side = s;
    *group = group_of(*cut, s == Side::rows ? down : across);
    return true;
  }
  return false;
}

void MapView::draw_cuts() {
  const Map& m = *map_;
  for (const Side side : {Side::rows, Side::columns}) {
    const std::optional<Cut>& cut = cut_on(side);
    if (!cut) continue;
    for (size_t g = 0; g < cut->groups.size(); ++g) {
      const Cut::Group& group = cut->groups[g];
      double x0, y0, x1, y1;
      if (side == Side::rows) {
        window_point(m.left, row_top(m, group.first), &x0, &y0);
        // group.last is included in the group, so its band ends where the next place begins.
        window_point(m.left, row_top(m, group.last + 1), &x1, &y1);
        x0 -= band_gap + band_width, x1 -= band_gap;
      } else {
        window_point(column_left(m, group.first), m.top, &x0, &y0);
        window_point(column_left(m, group.last + 1), m.top, &x1, &y1);
        y0 -= band_gap + band_width, y1 -= band_gap;
      }
      // Only the bands in view: a cut of 20,000 genes may have as many.
      const ViewArea a = area();
      if (x1 < x() || y1 < y() || x0 > x() + a.vis_w || y0 > y() + a.vis_h) continue;
      // The colours repeat when there are more groups than colours: the eighth group gets the
      // first one again.
      fl_color(group_colours[g % std::size(group_colours)]);
      fl_rectf(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
               std::max(1, static_cast<int>(std::ceil(x1 - x0))),
               std::max(1, static_cast<int>(std::ceil(y1 - y0))));
    }
    // The cut's line across its tree.
    const Panel& p = side == Side::rows ? m.row_tree_panel : m.column_tree_panel;
    double ax, ay, bx, by;
    if (side == Side::rows) {
      // The rows' tree grows sideways, so a height is an x and the cut's line runs down its panel.
      // For the columns' tree a height is a y and the line runs across.
      window_point(p.x(cut->height), p.y0, &ax, &ay);
      window_point(p.x(cut->height), p.y1, &bx, &by);
    } else {
      window_point(p.x0, p.y(cut->height), &ax, &ay);
      window_point(p.x1, p.y(cut->height), &bx, &by);
    }
    fl_color(pick_colour);
    // The style is set after the colour, as FLTK requires on Windows, and put back to 0 below so
    // that later lines are not dashed.
    fl_line_style(FL_DASH, 2);
    fl_line(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx), static_cast<int>(by));
    fl_line_style(0);
  }
}

// Like save_cut, reads the cut on cut_side_ without a test, so callers must first see that there
// is one.
void MapView::copy_cut() {
  const Cut& cut = *cut_on(cut_side_);
  const std::string text = cut_table(*map_, cut);
  Fl::copy(text.c_str(), static_cast<int>(text.size()), 1);
  show_pick_line("Copied " + cut_words(cut));
}

void MapView::save_cut() {
  const Cut& cut = *cut_on(cut_side_);
  const std::string path = chosen_file("Save the groups", map_->data_path, cut_name(*map_, cut));
  if (path.empty()) return;
  // A name ending in .gmt takes the groups as gene sets.
  if (platform::ends_with(path, ".gmt"))
    save_as(path, cut_gmt(*map_, cut), "gene sets", cut_words(cut));
  else
    save_as(path, cut_table(*map_, cut), "table", cut_words(cut));
}
