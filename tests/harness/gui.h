// Test helpers that run the real program under an X server of the test's
// own and drive it as a person would: xdotool clicks and keys, screenshots.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "harness/support.h"
#include "r/r_script.h"

class Creator;
struct Machine;

namespace gui {

// An Xvfb server for this test process, of a screen `screen` ("1600x1200"
// unless given); DISPLAY points to it while it lives.
class XServer {
 public:
  explicit XServer(const std::string& screen = "1600x1200");
  ~XServer();

 private:
  pid_t pid_ = -1;
};

// A HOME whose FLTK preferences make the native chooser FLTK's own, so that
// a test can type into it (the program itself leaves the choice to FLTK).
void write_fltk_prefs(const fs::path& home);

struct Launch {
  fs::path exe = PROGRAM_PATH;
  fs::path cwd;
  std::map<std::string, std::string> env;  // added to, or replacing, the test's own
  std::string user;                        // when the test runs as root: the user to run it as
  bool stderr_unread = false;              // standard error a pipe that nobody reads
};

// A launch in `dir`, which is also its HOME, with FLTK's own chooser.
Launch launch_in(const fs::path& dir);

// An Rscript in `dir`/bin, first on the launch's search path, that runs
// the shell lines `before` and then the real Rscript with its arguments.
void wrap_rscript(Launch& launch, const fs::path& dir, const std::string& before);

// The real program, started in its own working directory; killed at the end.
class Program {
 public:
  explicit Program(const Launch& launch);
  ~Program();
  // Waits for the program to end; its exit status, or -1 when it did not end.
  int wait_exit(seconds limit);
  bool running();
  std::string out() const;
  std::string err() const;
  // Waits until standard error holds `text`.
  bool wait_err(const std::string& text, seconds limit) const;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int unread_ = -1;  // the end of standard error's pipe that nobody reads
  int exit_status_ = -1;
  fs::path out_, err_;
};

struct Window {
  std::string id;
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
};

// The program's visible top-level windows, oldest first.
std::vector<Window> windows();
// Waits for a visible window titled `name`, or for `count` windows of a size.
Window wait_window(const std::string& name, seconds limit = seconds(20));
std::vector<Window> wait_windows_of_size(int w, int h, size_t count, seconds limit = seconds(20));
// Waits for the main window of a second program, other than `main`.
Window wait_other_main(const Window& main, seconds limit = seconds(20));

// Whether the window is a viewer: square and untitled.
bool is_viewer(const Window& win);

// Whether the window is the program's message that no picture can be shown,
// and waiting for `count` of them.
bool is_message(const Window& win);
std::vector<Window> wait_messages(size_t count, seconds limit = seconds(20));
// The text of the window, read back from its pixels by OCR; and of one
// line of it, the w by h part at (x, y) in the window.
std::string ocr(const Window& win);
// The window's text once OCR reads `words` in it, within `limit`; else
// the last text read. For windows whose words come while they are shown.
std::string wait_ocr(const Window& win, const std::string& words, seconds limit = seconds(30));
// The window titled `name` in which OCR reads `words`, within `limit`, and
// its text; looked for afresh each time, as one window of that title may
// give way to another (the check's progress window to R's). None (and the
// last text read) when it does not come.
Window wait_window_saying(const std::string& name, const std::string& words, std::string* text,
                          seconds limit = seconds(60));
// `language` is tesseract's ("eng", "chi_sim+eng").
std::string ocr_line(const Window& win, int x, int y, int w, int h,
                     const std::string& language = "eng");
// The lines of text in a part of the window, turned `turn` degrees
// clockwise first (90 for names that read upwards), read by OCR.
std::string ocr_block(const Window& win, int x, int y, int w, int h, int turn = 0);
// The text of the box of colour (r, g, b) the window shows (a tooltip's,
// say), read by OCR; empty when it shows none. Its place, if asked.
std::string ocr_box(const Window& win, int r, int g, int b, const std::string& language = "eng",
                    int* left = nullptr, int* right = nullptr);

// ocr_box once the box has come (its colour is in the window's pixels)
// and is drawn whole, within `limit`; empty when none came.
std::string wait_box(const Window& win, int r, int g, int b, seconds limit = seconds(5),
                     const std::string& language = "eng", int* left = nullptr,
                     int* right = nullptr);

// Where OCR reads `word` in the window: the centre of its first
// occurrence, in window coordinates; false when it is not read there.
bool find_word(const Window& win, const std::string& word, int* x, int* y);

// Each action below waits until the program has drawn what it did to the
// window: until the window's pixels stay the same for a moment.
void settle(const Window& win);

// Raises the window and clicks at (x, y) inside it.
void click(const Window& win, int x, int y);
// Raises the window, points into it and presses keys (xdotool key names).
void key(const Window& win, const std::string& keys);
// Raises the window, points at (x, y) in it and presses keys there.
void key_at(const Window& win, int x, int y, const std::string& keys);
// Closes a window as its title bar's close button does.
void close_window(const Window& win);
// Drags with the left button from (x0, y0) to (x1, y1) in the window.
void drag(const Window& win, int x0, int y0, int x1, int y1);
// Turns the mouse wheel at (x, y): `notches` away from the user (up) when
// positive, towards the user when negative.
void wheel(const Window& win, int x, int y, int notches);
// Raises the window, points into it and types text.
void type(const Window& win, const std::string& text);
// In the program's file chooser: picks `name` (relative to its directory).
void choose_file(const std::string& name, seconds limit = seconds(20));
// Presses Create New Heatmap in the main window, picks `typed` in the
// chooser and waits for the viewer or the message that says why there is
// none; a window with no id when neither opened.
Window create_from(const Window& main, const std::string& typed, seconds limit = seconds(120));
// In the program's file chooser: presses Cancel.
void cancel_chooser(seconds limit = seconds(20));

// In the test's own process: runs the toolkit's event loop until `done`
// holds or the limit passes; whether it held.
bool run_until(const std::function<bool()>& done, seconds limit = seconds(120));
// Has `creator` draw `data_path` as `choice` says, in this process, and
// runs the event loop until the creation is done.
void create_here(Creator& creator, const std::string& data_path, const HeatmapChoice& choice,
                 const Machine* machine = nullptr);

// A fingerprint of the mouse pointer's current image, to tell cursors apart.
std::string cursor_image();

// Raises the window and saves a screenshot of it as PNG.
void screenshot(const Window& win, const fs::path& file);
// The window's pixels as RGB bytes, row by row.
std::vector<unsigned char> window_pixels(const Window& win);
// Mean brightness (0 dark to 1 light) of a region of the window.
double brightness(const Window& win, int x, int y, int w, int h);

}  // namespace gui
