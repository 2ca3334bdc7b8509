// Program entry: probe for R, build the main window, run the event loop.
// Every command after start-up runs from a callback of the main window.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <signal.h>

#include <string>

#include "app/identity.h"
#include "app/loop_watch.h"
#include "app/main_window.h"
#include "app/probe.h"
#include "create/create.h"
#include "existing/existing.h"
#include "platform/exe_path.h"
#include "r/keep.h"

#if defined(__APPLE__)
// macOS passes the executable's path as the first string of a fourth vector.
int main(int argc, char** argv, char**, char** apple) {
  const std::string exe_path = platform::path_from_apple_vector(apple);
#else
int main(int argc, char** argv) {
  const std::string exe_path = platform::executable_path();
#endif
  // A terminal or pipe that has gone away must not end the program at its
  // next diagnostic line.
  signal(SIGPIPE, SIG_IGN);
  if (!init1()) return 0;
  // Pictures a killed run of the program hid, in the gallery and here.
  restore_leftovers(directory_of(exe_path));
  restore_leftovers(".");
  set_desktop_identity();
  // Its end removes what the last heat map left to tidy.
  Creator creator;
  Fl_Double_Window* window = make_main_window(exe_path, creator);
  window->show(argc, argv);
  watch_event_loop();
  const int status = Fl::run();
  say_event_loop_held();
  return status;
}
