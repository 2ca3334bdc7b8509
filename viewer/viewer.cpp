// The viewer window: shows one picture file, scaled down smoothly to fit a
// 1000 by 1000 area when it is larger, or says which file could not be shown.
#include "viewer/viewer.h"

#include <FL/Fl_Double_Window.H>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "message/message.h"
#include "viewer/picture.h"
#include "viewer/picture_view.h"

void show_image_window(const std::string& path) {
  const FittedPicture picture = load_fitted_picture(path, viewer_box, viewer_box);
  if (picture.image == nullptr) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    std::fprintf(stderr, "cannot show picture %s: %s\n", path.c_str(),
                 exists ? "not a readable picture" : "no such file");
    show_failure_window(
        {"Could not show the picture",
         path,
         exists ? "It is not a picture that can be read." : "The file does not exist.",
         {},
         exists ? "The file is damaged, or it is not a JPEG or PNG picture."
                : "It may have been moved or deleted since the program started."});
    return;
  }
  show_fitted_picture(path, picture);
}

void show_fitted_picture(const std::string& path, const FittedPicture& picture) {
  // The box reaches 10 pixels past the window's right and bottom edges.
  Fl_Double_Window* window = new Fl_Double_Window(1000, 1000);
  PictureView* view = new PictureView(10, 10, viewer_box, viewer_box, path, picture.image,
                                      picture.natural_w, picture.natural_h);
  view->redraw();
  window->end();
  window->show();
  view->take_focus();  // the keys zoom and pan from the start
}
