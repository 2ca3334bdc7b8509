// How the desktop knows the program's windows: their X class, which a
// desktop entry names in StartupWMClass, and the program's icon.
#include "app/identity.h"

#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Window.H>

#include <cstddef>

// packaging/Brindlewoodcraft5.png, built into the program by CMake.
extern const unsigned char icon_png[];
extern const std::size_t icon_png_size;

void set_desktop_identity() {
  Fl_Window::default_xclass("Brindlewoodcraft5");
  static Fl_PNG_Image icon(nullptr, icon_png, static_cast<int>(icon_png_size));
  if (icon.w() > 0 && icon.h() > 0) Fl_Window::default_icon(&icon);
}
