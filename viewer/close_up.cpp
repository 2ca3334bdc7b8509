// The close-up window: a widget that draws the cells in view and the names
// pinned beside them, two scrollbars and a foot line.
#include "viewer/close_up.h"

#include <FL/Fl.H>
#include <FL/Fl_Device.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "decode/png.h"
#include "map/colours.h"
#include "message/fonts.h"
#include "message/message.h"
#include "platform/text.h"
#include "platform/tunables.h"
#include "table/cells.h"
#include "viewer/saving.h"

namespace {

using tunables::close_up_cell;
using tunables::close_up_font;
constexpr int foot_h = 30;
constexpr int gap = 6;  // between the cells and their names

// Three kinds of index meet here. top_ and left_ count into places_.down and places_.across; the
// values found there are places in the drawn map; and map_->rows and map_->columns turn those into
// the table's own rows and columns.
class CloseUp : public Fl_Widget {
 public:
  CloseUp(int x, int y, int w, int h, std::shared_ptr<const Map> map, CloseUpPlaces places,
          Fl_Scrollbar* down_bar, Fl_Scrollbar* across_bar, Fl_Box* foot)
      : Fl_Widget(x, y, w, h),
        map_(std::move(map)),
        places_(std::move(places)),
        down_bar_(down_bar),
        across_bar_(across_bar),
        foot_(foot) {
    // The margins are measured once, from the longest gene name and the longest sample name,
    // because the cells in view and the window's size are both worked out from them.
    for (int p : places_.down)
      names_w_ = std::max(names_w_, runs_width(gene(p), FL_HELVETICA, close_up_font));
    for (int p : places_.across) {
      const std::string name = sample(p);
      fl_font(font_for(name, FL_HELVETICA), close_up_font);  // as it is drawn
      samples_h_ = std::max(samples_h_, int(fl_width(name.c_str())));
    }
    names_w_ += 2 * gap, samples_h_ += 2 * gap;
  }

  // The size that shows it all, names too.
  int whole_w() const { return int(places_.across.size()) * close_up_cell + names_w_; }
  int whole_h() const { return int(places_.down.size()) * close_up_cell + samples_h_; }

  // The scrollbars' ranges for the size it has now.
  void lay_out() {
    // The inner max keeps the upper bound from falling below 0 when everything fits. With 100 rows
    // and 30 in view, top_ stops at 70; with 10 rows it stays at 0.
    top_ = std::clamp(top_, 0, std::max(0, int(places_.down.size()) - rows_in_view()));
    left_ = std::clamp(left_, 0, std::max(0, int(places_.across.size()) - columns_in_view()));
    down_bar_->value(top_, rows_in_view(), 0, int(places_.down.size()));
    across_bar_->value(left_, columns_in_view(), 0, int(places_.across.size()));
  }

  // Callers may pass positions out of range, since lay_out clamps them and then moves the bars to
  // match.
  void scroll_to(int top, int left) {
    top_ = top, left_ = left;
    lay_out();
    redraw();
  }

  // Both bars share this callback, so it reads both values whichever one moved.
  static void scrolled(Fl_Widget*, void* data) {
    CloseUp* c = static_cast<CloseUp*>(data);
    c->scroll_to(c->down_bar_->value(), c->across_bar_->value());
  }

  void resize(int x, int y, int w, int h) override {
    // The base class must take the new size first, because lay_out counts the cells in view from
    // w() and h().
    Fl_Widget::resize(x, y, w, h);
    lay_out();
  }

  int handle(int event) override {
    switch (event) {
      case FL_ENTER:
      // FLTK sends FL_MOVE only to a widget that accepted FL_ENTER, and gives the keyboard only to
      // one that accepts FL_FOCUS.
      case FL_FOCUS:
      case FL_UNFOCUS:
        return 1;
      case FL_PUSH:
        take_focus();
        return 1;
      case FL_MOVE:
        say_cell(Fl::event_x(), Fl::event_y());
        return 1;
      case FL_MOUSEWHEEL:
        scroll_to(top_ + 3 * Fl::event_dy(), left_ + 3 * Fl::event_dx());
        // The cells moved under a still pointer, so the foot line is renewed without waiting for a
        // move.
        say_cell(Fl::event_x(), Fl::event_y());
        return 1;
      case FL_KEYBOARD:
      case FL_SHORTCUT:  // from wherever the focus is, a scrollbar say
        return key();
    }
    return Fl_Widget::handle(event);
  }

  void draw() override {
    // The view may have room for more cells than remain, so the counts are cut to what is left: 10
    // rows in a view that holds 30 paint 10. The same paint serves save, which passes the whole
    // close-up instead.
    paint(x(), y(), w(), h(), top_, left_,
          std::min(rows_in_view(), int(places_.down.size()) - top_),
          std::min(columns_in_view(), int(places_.across.size()) - left_));
  }

 private:
  // In the box (bx, by, bw, bh): `rows` by `columns` cells from the `top`
  // row and the `left` column, the genes' names to their right and the
  // samples' under them, turned to read upwards as R writes them.
  void paint(int bx, int by, int bw, int bh, int top, int left, int rows, int columns) const {
    fl_push_clip(bx, by, bw, bh);
    fl_color(FL_WHITE);  // R's ground, left where a cell has no colour
    fl_rectf(bx, by, bw, bh);
    const int cells_w = columns * close_up_cell, cells_h = rows * close_up_cell;
    for (int r = 0; r < rows; ++r) {
      // The reference lasts only until the next call of colours_of, which may empty the cache; it
      // is used up within this pass of the loop.
      const std::vector<std::optional<Colour>>& colours = colours_of(places_.down[size_t(top + r)]);
      for (int c = 0; c < columns; ++c) {
        if (!colours[size_t(left + c)]) continue;
        const Colour& rgb = *colours[size_t(left + c)];
        fl_color(rgb[0], rgb[1], rgb[2]);
        fl_rectf(bx + c * close_up_cell, by + r * close_up_cell, close_up_cell, close_up_cell);
      }
    }
    fl_color(FL_BLACK);
    const int baseline = (close_up_cell + close_up_font) / 2 - 2;
    // Gene names are clipped to the height of the cells, and below, sample names to their width,
    // so neither runs into the corner between them. Each push needs its own pop.
    fl_push_clip(bx, by, bw, cells_h);
    for (int r = 0; r < rows; ++r)
      draw_runs(gene(places_.down[size_t(top + r)]), FL_HELVETICA, close_up_font,
                bx + cells_w + gap, by + r * close_up_cell + baseline);
    fl_pop_clip();
    fl_push_clip(bx, by + cells_h, cells_w, bh - cells_h);
    for (int c = 0; c < columns; ++c) {
      const std::string name = sample(places_.across[size_t(left + c)]);
      fl_font(font_for(name, FL_HELVETICA), close_up_font);
      // Text turned by 90 degrees runs upwards from its starting point, so it starts one text
      // width lower, and its end then lies `gap` below the cells.
      fl_draw(90, name.c_str(), bx + c * close_up_cell + baseline,
              by + cells_h + gap + int(fl_width(name.c_str())));
    }
    fl_pop_clip();
    fl_pop_clip();
  }

  // Ctrl+S: the table of the cells, or (a name ending in .png, offered by
  // Shift+Ctrl+S) the whole close-up as a picture, when one can hold it.
  void save(bool picture) {
    const std::string what = close_up_title(*map_, places_);
    std::string name = close_up_name(*map_, places_);
    // This swaps the last four characters, so it relies on close_up_name ending in a dot and three
    // letters. Only the suggested name changes: the ending of the path chosen decides what is
    // written.
    if (picture) name.replace(name.size() - 4, 4, ".png");
    const std::string path = chosen_file("Save the close-up", map_->data_path, name);
    if (path.empty()) return;
    if (!platform::ends_with(path, ".png")) {
      return foot_->copy_label(saved_words(path, table(), "table", what).c_str());
    }
    const int pw = whole_w(), ph = whole_h();
    // The product is taken in double because an int could overflow: 50000 by 50000 is 2.5 billion,
    // past the 32-bit limit.
    if (pw > tunables::close_up_picture_side || ph > tunables::close_up_picture_side ||
        double(pw) * ph > tunables::close_up_picture_pixels) {
      const std::string why = "The close-up is too large for one picture (" + std::to_string(pw) +
                              " by " + std::to_string(ph) +
                              " pixels): save its table instead, under a name ending in .txt";
      return foot_->copy_label(why.c_str());
    }
    Fl_Image_Surface surface(pw, ph);
    // Drawing goes to the off-screen surface until the display is made current again below;
    // without that step, later drawing would still aim at the surface after it is gone.
    surface.set_current();
    paint(0, 0, pw, ph, 0, 0, int(places_.down.size()), int(places_.across.size()));
    std::unique_ptr<Fl_RGB_Image> shot(surface.image());
    Fl_Display_Device::display_device()->set_current();
    Pixels pixels{shot->w(), shot->h(), 3, {}};
    const auto* data = reinterpret_cast<const unsigned char*>(shot->data()[0]);
    const size_t n = size_t(shot->w()) * size_t(shot->h()), d = size_t(shot->d());
    pixels.data.resize(3 * n);
    // Only the first three bytes of each pixel are kept. If the shot has four per pixel, pixel 2
    // is read from byte 8 and written at byte 6.
    for (size_t i = 0; i < n; ++i) std::memcpy(&pixels.data[3 * i], data + i * d, 3);
    foot_->copy_label(saved_words(path, png_bytes(pixels), "picture", what).c_str());
  }

  // Both the copy and the saved table come from here. A place is looked up in the map's order
  // first: with map rows {1, 0}, place 0 is the table's row 1.
  std::string table() const {
    std::vector<int> rows, columns;
    for (int p : places_.down) rows.push_back(map_->rows[size_t(p)]);
    for (int p : places_.across) columns.push_back(map_->columns[size_t(p)]);
    return drawn_order_table(*map_->cells, rows, columns);
  }

  // A row's colours at every column of the close-up, worked out once: a
  // row of a wide table is split whole to find any of its cells. Let go
  // of, all at once, past a budget.
  const std::vector<std::optional<Colour>>& colours_of(int place) const {
    if (const auto kept = colours_.find(place); kept != colours_.end()) return kept->second;
    // The check counts the row about to be added. With 1000 columns and a budget of 100000 cells,
    // 100 rows are kept and the next one empties the cache first. A single row over the budget is
    // still stored, as the caller needs a reference to it.
    if ((colours_.size() + 1) * places_.across.size() > tunables::close_up_kept_cells)
      colours_.clear();
    return colours_[place] = row_colours(*map_, place, places_.across);
  }

  std::string gene(int place) const { return shown_name(row_name(*map_, place)); }
  std::string sample(int place) const { return shown_name(column_name(*map_, place)); }
  // Only whole cells count, and at least one, so that paging still moves in a window smaller than
  // its names. A height of 500 with 80 for names and 16-pixel cells gives 420 / 16 = 26 rows.
  int rows_in_view() const { return std::max(1, (h() - samples_h_) / close_up_cell); }
  int columns_in_view() const { return std::max(1, (w() - names_w_) / close_up_cell); }

  void say_cell(int wx, int wy) {
    const int r = (wy - y()) / close_up_cell, c = (wx - x()) / close_up_cell;
    // The pointer is compared with x() and y() because integer division rounds towards zero: a
    // point 5 pixels left of the widget would otherwise count as column 0.
    const bool in = wx >= x() && wy >= y() &&
                    r < std::min(rows_in_view(), int(places_.down.size())) &&
                    c < std::min(columns_in_view(), int(places_.across.size()));
    const std::string said =
        in ? cell_label(*map_, places_.down[size_t(top_ + r)], places_.across[size_t(left_ + c)])
           : "";
    // Setting the label only when it changes avoids a copy and a redraw on each pointer move
    // within one cell.
    if (said != foot_->label()) foot_->copy_label(said.c_str());
  }

  int key() {
    const int k = Fl::event_key();
    if ((Fl::event_state() & FL_CTRL) && k == 'c') {
      const std::string text = table();
      // The last argument, 1, picks the clipboard rather than the selection buffer.
      Fl::copy(text.c_str(), int(text.size()), 1);
      foot_->copy_label("Copied the table of these cells");
      return 1;
    }
    if ((Fl::event_state() & FL_CTRL) && k == 's') return save(Fl::event_state() & FL_SHIFT), 1;
    const int page = rows_in_view();
    switch (k) {
      case FL_Up:
        return scroll_to(top_ - 1, left_), 1;
      case FL_Down:
        return scroll_to(top_ + 1, left_), 1;
      case FL_Left:
        return scroll_to(top_, left_ - 1), 1;
      case FL_Right:
        return scroll_to(top_, left_ + 1), 1;
      case FL_Page_Up:
        return scroll_to(top_ - page, left_), 1;
      case FL_Page_Down:
        return scroll_to(top_ + page, left_), 1;
      case FL_Home:
        return scroll_to(0, 0), 1;
      case FL_End:
        // This is one step past the last full view, or further, and lay_out brings it back. End
        // keeps the column, while Home resets both.
        return scroll_to(int(places_.down.size()), left_), 1;
    }
    // Zero tells FLTK that the key was not used, so other widgets may have it.
    return 0;
  }

  // Sharing ownership keeps the map alive for as long as this window is open, whatever its opener
  // does with its own pointer.
  std::shared_ptr<const Map> map_;
  CloseUpPlaces places_;
  Fl_Scrollbar *down_bar_, *across_bar_;
  Fl_Box* foot_;
  int names_w_ = 0, samples_h_ = 0;
  int top_ = 0, left_ = 0;  // the first row and column in view
  // Keyed by place in the map, each entry lists its colours in the order of places_.across. It is
  // mutable because the const paint fills it.
  mutable std::unordered_map<int, std::vector<std::optional<Colour>>> colours_;
};

}  // namespace

void show_close_up(std::shared_ptr<const Map> map, CloseUpPlaces places) {
  // The title is taken first, since map and places are moved into the view further down.
  const std::string title = close_up_title(*map, places);
  int sx, sy, sw, sh;
  Fl::screen_work_area(sx, sy, sw, sh);
  const int bar = Fl::scrollbar_size();
  // Made at the size that shows it all, or the screen's; the bars placed
  // once the size is known.
  ClosingWindow* window = new ClosingWindow(100, 100);
  window->copy_label(title.c_str());
  Fl_Scrollbar* down_bar = new Fl_Scrollbar(0, 0, bar, 100);
  Fl_Scrollbar* across_bar = new Fl_Scrollbar(0, 0, 100, bar);
  across_bar->type(FL_HORIZONTAL);
  PlainText* foot = new PlainText(0, 0, 100, foot_h, "");
  foot->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  CloseUp* view =
      new CloseUp(0, 0, 100, 100, std::move(map), std::move(places), down_bar, across_bar, foot);
  // The inner max keeps clamp's bounds in order on a small screen. On a 1920-pixel screen, 5000
  // pixels of content give a width of 1880, and 120 give 300.
  const int w = std::clamp(view->whole_w() + bar, 300, std::max(300, sw - 40));
  const int h = std::clamp(view->whole_h() + bar + foot_h, 200, std::max(200, sh - 80));
  window->size(w, h);
  view->resize(0, 0, w - bar, h - bar - foot_h);
  down_bar->resize(w - bar, 0, bar, h - bar - foot_h);
  across_bar->resize(0, h - bar - foot_h, w - bar, bar);
  foot->resize(10, h - foot_h, w - 20, foot_h);
  down_bar->callback(CloseUp::scrolled, view);
  across_bar->callback(CloseUp::scrolled, view);
  view->lay_out();
  window->end();
  // Set after the layout, this gives the view the space gained or lost when the user resizes,
  // while the bars keep their thickness and the foot its height.
  window->resizable(view);
  window->show();
  view->take_focus();
}
