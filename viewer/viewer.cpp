// The viewer window: shows one picture file, scaled down smoothly to fit the
// screen's work area when it is larger, or says which file could not be shown.
#include "viewer/viewer.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>

#include "message/fonts.h"
#include "message/message.h"
#include "platform/terminal.h"
#include "platform/text.h"
#include "platform/tunables.h"
#include "viewer/map_view.h"
#include "viewer/picture.h"

void tell_picture_problem(const std::string& path, const DataProblem& problem) {
  platform::say("cannot show picture " + path + ": " + problem.what);
  Failure f;
  f.heading = "Could not show the picture";
  f.file = path;
  f.reason = "The picture " + problem.what + ".";
  f.hint = platform::sentence(problem.fix);
  show_failure_window(f);
}

int viewer_side() {
  fl_open_display();
  int x, y, w, h;
  Fl::screen_work_area(x, y, w, h);
  // Room for the window's frame and title, which the work area leaves in.
  return std::max(200, std::min({tunables::viewer_box, w - 10, h - 40}));
}

void show_image_window(const std::string& path) {
  // A large picture takes a while to decode: the windows go on answering.
  const int side = viewer_side();
  const FittedPicture picture = load_fitted_picture(path, side, side, [] { Fl::check(); });
  if (picture.image == nullptr) return tell_picture_problem(path, picture.problem);
  show_fitted_picture(path, picture);
}

namespace {

// Escape closes the find field first, then clears what is picked, then
// removes the cuts, then, as any window's, closes the viewer.
void viewer_callback(Fl_Widget* w, void* view) {
  auto* v = static_cast<MapView*>(view);
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
    if (v->finding()) return v->close_find();
    if (v->picking()) return v->clear_pick();
    if (v->cutting()) return v->remove_cut();
  }
  w->hide();
}

// Enter finds the next name; Ctrl+Enter shows what is found close up.
void find_callback(Fl_Widget* w, void* data) {
  MapView* view = static_cast<MapView*>(data);
  const std::string text = static_cast<Fl_Input*>(w)->value();
  if (Fl::event_state() & FL_CTRL) {
    if (!view->found(text)) view->find_name(text);
    return view->open_close_up(true);
  }
  view->find_name(text);
}

}  // namespace

namespace {

// A viewer: its bars follow its foot when it is resized.
class ViewerWindow : public ClosingWindow {
 public:
  using ClosingWindow::ClosingWindow;
  MapView* view = nullptr;
  void resize(int x, int y, int w, int h) override {
    ClosingWindow::resize(x, y, w, h);
    if (view != nullptr) view->lay_out_bars();
  }
};

// The find field, its text drawn in a font that holds it: a name in
// another script is typed or pasted as it was drawn.
class FindField : public Fl_Input {
 public:
  using Fl_Input::Fl_Input;
  int handle(int event) override {
    const int used = Fl_Input::handle(event);
    const Fl_Font f = font_for(value(), FL_HELVETICA);
    if (f != textfont()) {
      textfont(f);
      redraw();
    }
    return used;
  }
};

// The note's way out: the viewer's own, kept with its button.
class NoteButton : public Fl_Button {
 public:
  NoteButton(int x, int y, int w, const PictureNote& note)
      : Fl_Button(x, y, w, 26), take(note.take) {
    copy_label(note.offer.c_str());
  }
  const std::function<void()> take;
};

void note_callback(Fl_Widget* w, void*) {
  const std::function<void()> take = static_cast<NoteButton*>(w)->take;
  w->deactivate();  // taken once
  take();
}

}  // namespace

void show_fitted_picture(const std::string& path, const FittedPicture& picture,
                         std::shared_ptr<const Map> map, const PictureNote& note,
                         std::function<void()> first_frame) {
  // The box reaches 10 pixels past the window's right and bottom edges.
  // Closed, it goes with its picture and all it decoded.
  const int side = viewer_side();
  ViewerWindow* window = new ViewerWindow(side, side);
  MapView* view = new MapView(10, 10, side, side, path, picture.image, picture.natural_w,
                              picture.natural_h, std::move(map));
  window->view = view;
  // The note, the line that says what is picked, and the find bar, along
  // the window's foot while they have something to say (see MapView,
  // which lays them out).
  Fl_Group* note_bar = new Fl_Group(0, 0, side, 34);
  note_bar->box(FL_FLAT_BOX);
  const int offer_w = note.offer.empty() ? 0 : 330;
  PlainText* noted = new PlainText(15, 5, side - 30 - offer_w, 24, note.text);
  noted->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  if (offer_w > 0) (new NoteButton(side - offer_w, 4, offer_w - 15, note))->callback(note_callback);
  note_bar->resizable(noted);
  note_bar->end();
  if (note.text.empty()) note_bar->hide();
  Fl_Group* pick_bar = new Fl_Group(0, 0, side, 34);
  pick_bar->box(FL_FLAT_BOX);
  PlainText* picked = new PlainText(15, 5, side - 30, 24, "");
  picked->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  pick_bar->resizable(picked);
  pick_bar->end();
  pick_bar->hide();
  Fl_Group* find_bar = new Fl_Group(0, 0, side, 50);
  find_bar->box(FL_FLAT_BOX);
  (new PlainText(15, 13, 80, 24, "Find"))->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  Fl_Input* field = new FindField(100, 11, std::min(240, side - 115), 28);
  field->when(FL_WHEN_ENTER_KEY_ALWAYS);
  field->callback(find_callback, view);
  PlainText* says = new PlainText(355, 13, std::max(10, side - 370), 24, "");
  says->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  find_bar->resizable(says);
  find_bar->end();
  find_bar->hide();
  view->set_bars(find_bar, field, says, pick_bar, picked, note_bar);
  // The run's first viewer tells where the keys are, unless its foot
  // already holds a note; then the next does.
  static bool hinted = false;
  if (!hinted && note.text.empty()) {
    view->show_hint();
    hinted = true;
  }
  if (!picture.lossless.empty()) view->set_lossless(picture.lossless);
  view->after_first_frame(std::move(first_frame));
  view->redraw();
  window->end();
  window->resizable(view);
  window->size_range(200, 200);
  window->callback(viewer_callback, view);
  window->show();
  view->take_focus();  // the keys zoom and pan from the start
}
