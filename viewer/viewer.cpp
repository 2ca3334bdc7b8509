// The viewer window: shows one picture file, scaled down smoothly to fit a
// 1000 by 1000 area when it is larger, or says which file could not be shown.
#include "viewer/viewer.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <cstdio>

#include "message/message.h"
#include "viewer/picture.h"
#include "viewer/picture_view.h"

void tell_picture_problem(const std::string& path, const DataProblem& problem) {
  std::fprintf(stderr, "cannot show picture %s: %s\n", path.c_str(), problem.what.c_str());
  Failure f;
  f.heading = "Could not show the picture";
  f.file = path;
  f.reason = "The picture " + problem.what + ".";
  f.hint = sentence(problem.fix);
  show_failure_window(f);
}

void show_image_window(const std::string& path) {
  // A large picture takes a while to decode: the windows go on answering.
  const FittedPicture picture =
      load_fitted_picture(path, viewer_box, viewer_box, [] { Fl::check(); });
  if (picture.image == nullptr) return tell_picture_problem(path, picture.problem);
  show_fitted_picture(path, picture);
}

void show_fitted_picture(const std::string& path, const FittedPicture& picture) {
  // The box reaches 10 pixels past the window's right and bottom edges.
  // Closed, it goes with its picture and all it decoded.
  Fl_Double_Window* window = new ClosingWindow(1000, 1000);
  PictureView* view = new PictureView(10, 10, viewer_box, viewer_box, path, picture.image,
                                      picture.natural_w, picture.natural_h);
  view->redraw();
  window->end();
  window->show();
  view->take_focus();  // the keys zoom and pan from the start
}
