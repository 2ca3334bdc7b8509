// The viewer window: shows one picture file, scaled down smoothly to fit the
// screen's work area when it is larger, or says which file could not be shown.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "map/map.h"
#include "viewer/picture.h"

// The viewer: opens one more viewer window on the picture at `path`, which
// zooms in on its pixels (see PictureView); when it cannot be loaded,
// prints a diagnostic line and opens a message naming the file and why.
// Closed, a viewer is deleted with all it holds.
void show_image_window(const std::string& path);

// The diagnostic line and the message for a picture that cannot be shown.
void tell_picture_problem(const std::string& path, const DataProblem& problem);

// A line under a picture from the start: what its drawing left out, and
// a button (`offer`, when not empty) that takes a way out of it.
struct PictureNote {
  std::string text;
  std::string offer;
  std::function<void()> take;
};

// Opens a viewer window on `picture`, already loaded from `path` (see
// load_fitted_picture) and readable; `map`, when given, is its heat map's
// (the pointer then names the cell under it, Ctrl+F finds a gene, and a
// branch or a block can be picked), and `note` is said under it.
// `first_frame`, when given, is called from the event loop once the
// viewer's first frame is drawn.
void show_fitted_picture(const std::string& path, const FittedPicture& picture,
                         std::shared_ptr<const Map> map = nullptr, const PictureNote& note = {},
                         std::function<void()> first_frame = nullptr);

// The side of the square a viewer fits its picture to: 1000 pixels, or
// less where the screen's work area has less room (a laptop's 1366 by 768).
int viewer_side();
