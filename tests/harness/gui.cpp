// Test helpers that run the real program under an X server of the test's
// own and drive it as a person would: xdotool clicks and keys, screenshots.
#include "harness/gui.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "create/create.h"

// Last: Xlib's macros (None, Bool) would clash with the test framework's names.
#include <FL/Fl.H>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

namespace gui {

namespace {

// Waits for the command to end and drops its exit status: a command that fails shows only in what
// the test sees afterwards.
void run(const std::string& command) { (void)std::system(command.c_str()); }

// A window that is gone by the time it is looked at is no error here.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// The window's pixels as the X server holds them now, RGB row by row;
// empty when the window is gone or not mapped.
std::vector<unsigned char> grab(const Window& win) {
  std::vector<unsigned char> rgb;
  // Each look has a connection of its own, to the display that XServer's constructor put in
  // DISPLAY.
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return rgb;
  // Xlib's own handler would end the whole test process on an error, such as a window closing
  // between the two requests below.
  XSetErrorHandler(ignore_x_errors);
  XWindowAttributes a;
  // The id is the decimal number xdotool printed. The empty id of a Window that was never found
  // makes stoul throw.
  const ::Window w = std::stoul(win.id);
  if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
    if (XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap)) {
      rgb.reserve(static_cast<size_t>(a.width) * a.height * 3);
      for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
          const unsigned long p = XGetPixel(image, x, y);
          // Red is in the third byte, as on the 24-bit screen XServer asks for: 0xFF8000 gives
          // 255, 128, 0.
          rgb.push_back(static_cast<unsigned char>(p >> 16));
          rgb.push_back(static_cast<unsigned char>(p >> 8));
          rgb.push_back(static_cast<unsigned char>(p));
        }
      XDestroyImage(image);
    }
  }
  XCloseDisplay(d);
  return rgb;
}

// Raises the window and moves the pointer to (x, y) in it. The X server
// has done it once xdotool ends, which closes its display with a sync.
void point_at(const Window& win, int x, int y) {
  run("xdotool windowraise " + win.id + " mousemove --window " + win.id + " " + std::to_string(x) +
      " " + std::to_string(y));
}

// With no window manager to hand out the focus, keys go to the window under the pointer, so any
// place inside it will do.
void point_into(const Window& win) { point_at(win, 5, 5); }

}  // namespace

void settle(const Window& win) {
  // The program draws within milliseconds of an event: the window is done
  // once its pixels stay the same over a few looks.
  std::vector<unsigned char> now = grab(win), before;
  int same = 0;
  const auto end = std::chrono::steady_clock::now() + seconds(5);
  // Three equal comparisons in a row are needed, so at least 90 ms of stillness; one change starts
  // the count again. A window that is gone gives no pixels and ends the wait, and one that keeps
  // changing is left after 5 seconds without an error.
  while (same < 3 && !now.empty() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    before.swap(now);
    now = grab(win);
    same = now == before ? same + 1 : 0;
  }
}

XServer::XServer(const std::string& screen) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the test, however it ends
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    const std::string depth = screen + "x24";
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", depth.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

XServer::~XServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

// Has FLTK show its own file chooser instead of GTK's, since choose_file and cancel_chooser drive
// it by its title and keys. It takes effect only when HOME is `home`, as launch_in arranges.
void write_fltk_prefs(const fs::path& home) {
  fs::create_directories(home / ".fltk/fltk.org");
  write_text(home / ".fltk/fltk.org/fltk.prefs",
             "; FLTK preferences file format 1.0\n"
             "; vendor: fltk.org\n"
             "; application: fltk\n"
             "\n"
             "[.]\n"
             "\n"
             "[./options]\n"
             "FNFCUsesGTK:0\n");
}

Program::Program(const Launch& launch) {
  const fs::path logs = make_temp_dir();
  out_ = logs / "stdout";
  err_ = logs / "stderr";
  int unread[2] = {-1, -1};
  if (launch.stderr_unread && pipe(unread) != 0) unread[0] = unread[1] = -1;
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);                     // so that the program ends with what it started
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the test, however it ends
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = unread[1] >= 0 ? unread[1] : open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (unread[0] >= 0) close(unread[0]);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (!launch.user.empty() && getuid() == 0) {
      const passwd* pw = getpwnam(launch.user.c_str());
      if (pw == nullptr || initgroups(pw->pw_name, pw->pw_gid) != 0 || setgid(pw->pw_gid) != 0 ||
          setuid(pw->pw_uid) != 0)
        _exit(125);
    }
    if (chdir(launch.cwd.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
    execl(launch.exe.c_str(), launch.exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid_, pid_);
  if (unread[1] >= 0) close(unread[1]);
  unread_ = unread[0];
}

Program::~Program() {
  if (running()) {
    // R runs in a process group of its own, led by the program's shell.
    // The program goes first: killed after R, it could see R end and put
    // the earlier pictures back before its own end.
    std::istringstream children(sh("pgrep -P " + std::to_string(pid_) + "; true"));
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    for (pid_t child; children >> child;) kill(-child, SIGKILL);
  }
  // In a sanitizer build the program's reports land in its standard error.
  const std::string errors = err();
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
    if (errors.find(mark) != std::string::npos)
      ADD_FAILURE() << "sanitizer report from the program:\n" << errors;
  std::error_code ec;
  fs::remove_all(out_.parent_path(), ec);
  if (unread_ >= 0) close(unread_);
}

// Asks without waiting whether the program has ended, and collects it if so.
bool Program::running() {
  if (pid_ <= 0) return false;
  int status;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    // A program ended by a signal gets 128 plus its number, as in a shell: SIGSEGV, 11, gives 139.
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // An ended process can be waited for only once and its id may be used again, so the id is
    // forgotten and the status kept for wait_exit.
    pid_ = -1;
    return false;
  }
  return true;
}

// Gives -1 when the program is still running at the limit. Asked again after the end, it gives the
// same status.
int Program::wait_exit(seconds limit) {
  if (!eventually([&] { return !running(); }, limit)) return -1;
  return exit_status_;
}

std::string Program::out() const { return read_text(out_); }
std::string Program::err() const { return read_text(err_); }

bool Program::wait_err(const std::string& text, seconds limit) const {
  return eventually([&] { return err().find(text) != std::string::npos; }, limit);
}

std::vector<Window> windows() {
  std::vector<Window> result;
  // The pattern "." matches any class name that is not empty.
  std::istringstream ids(sh("xdotool search --onlyvisible --classname . 2>/dev/null"));
  std::string id;
  while (ids >> id) {
    Window win;
    win.id = id;
    std::istringstream info(sh("xwininfo -id " + id));
    std::string line;
    while (std::getline(info, line)) {
      // A line that does not match a pattern leaves its field alone, so each line is simply tried
      // against all four.
      std::sscanf(line.c_str(), "  Absolute upper-left X: %d", &win.x);
      std::sscanf(line.c_str(), "  Absolute upper-left Y: %d", &win.y);
      std::sscanf(line.c_str(), "  Width: %d", &win.w);
      std::sscanf(line.c_str(), "  Height: %d", &win.h);
    }
    win.name = sh("xdotool getwindowname " + id + " 2>/dev/null");
    // The line end xdotool adds is removed, so that titles compare exactly and a window without a
    // title has an empty name, which is_viewer relies on.
    if (!win.name.empty() && win.name.back() == '\n') win.name.pop_back();
    result.push_back(win);
  }
  return result;
}

// A window that does not come in time fails the test but does not stop it: the caller then gets a
// Window with an empty id.
Window wait_window(const std::string& name, seconds limit) {
  Window found;
  const bool ok = eventually(
      [&] {
        for (const Window& w : windows())
          if (w.name == name) return found = w, true;
        return false;
      },
      limit);
  if (!ok) ADD_FAILURE() << "no window titled '" << name << "'";
  return found;
}

template <typename F>
std::vector<Window> wait_windows_where(F wanted, size_t count, seconds limit) {
  // Holds the last look only, so windows that have closed meanwhile do not count. At the limit it
  // may hold fewer than `count`, and more if more are there, so callers check the size.
  std::vector<Window> found;
  eventually(
      [&] {
        found.clear();
        for (const Window& win : windows())
          if (wanted(win)) found.push_back(win);
        return found.size() >= count;
      },
      limit);
  return found;
}

std::vector<Window> wait_windows_of_size(int w, int h, size_t count, seconds limit) {
  return wait_windows_where([&](const Window& win) { return win.w == w && win.h == h; }, count,
                            limit);
}

bool is_message(const Window& win) {
  return win.name == "No heat map was made" || win.name == "Could not show the picture";
}

std::vector<Window> wait_messages(size_t count, seconds limit) {
  return wait_windows_where(is_message, count, limit);
}

// tesseract with one thread: with as many as there are cores, one OCR on
// a loaded machine took minutes instead of a second.
const std::string tesseract = "OMP_THREAD_LIMIT=1 tesseract ";

std::string ocr(const Window& win) {
  TempDir dir;
  const fs::path shot = dir.path() / "shot.png";
  screenshot(win, shot);
  // Enlarged, the small fixed-width text reads reliably.
  run("/usr/bin/convert " + quote(shot.string()) + " -resize 200% " + quote(shot.string()));
  return sh(tesseract + quote(shot.string()) + " - 2>/dev/null");
}

std::string wait_ocr(const Window& win, const std::string& words, seconds limit) {
  std::string text;
  eventually([&] { return (text = ocr(win)).find(words) != std::string::npos; }, limit);
  return text;
}

Window wait_window_saying(const std::string& name, const std::string& words, std::string* text,
                          seconds limit) {
  Window found;
  eventually(
      [&] {
        for (const Window& w : windows())
          if (w.name == name && (*text = ocr(w)).find(words) != std::string::npos)
            return found = w, true;
        return false;
      },
      limit);
  return found;
}

namespace {

// A part of the window's screenshot, enlarged (after `more` of convert's
// options), in a file of `dir`.
fs::path shot_part(const Window& win, const TempDir& dir, int x, int y, int w, int h,
                   const std::string& more = "") {
  const fs::path shot = dir.path() / "shot.png";
  screenshot(win, shot);
  const std::string crop = std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) +
                           "+" + std::to_string(y);
  run("/usr/bin/convert " + quote(shot.string()) + " -crop " + crop + " +repage " + more +
      " -resize 300% " + quote(shot.string()));
  return shot;
}

}  // namespace

std::string ocr_line(const Window& win, int x, int y, int w, int h, const std::string& language) {
  TempDir dir;
  const fs::path shot = shot_part(win, dir, x, y, w, h);
  return sh(tesseract + quote(shot.string()) + " - --psm 7 -l " + quote(language) + " 2>/dev/null");
}

std::string ocr_block(const Window& win, int x, int y, int w, int h, int turn) {
  TempDir dir;
  const fs::path shot = shot_part(win, dir, x, y, w, h, "-rotate " + std::to_string(turn));
  return sh(tesseract + quote(shot.string()) + " - --psm 6 2>/dev/null");
}

// Reads the text in the smallest box that holds every pixel of exactly the given colour. When
// there is none, the result is empty and `left` and `right` stay as they were.
std::string ocr_box(const Window& win, int r, int g, int b, const std::string& language, int* left,
                    int* right) {
  const std::vector<unsigned char> px = window_pixels(win);
  if (px.size() < static_cast<size_t>(win.w) * win.h * 3) return {};
  // The box starts inside out, so that the first match sets all four sides, and x1 still at -1
  // means no match.
  int x0 = win.w, y0 = win.h, x1 = -1, y1 = -1;
  for (int y = 0; y < win.h; ++y)
    for (int x = 0; x < win.w; ++x) {
      const unsigned char* p = &px[(static_cast<size_t>(y) * win.w + x) * 3];
      if (p[0] == r && p[1] == g && p[2] == b)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (x1 < 0) return {};
  if (left != nullptr) *left = x0;
  if (right != nullptr) *right = x1;
  // Both edges belong to the box: columns 10 to 19 are 19 - 10 + 1 = 10 wide.
  return ocr_line(win, x0, y0, x1 - x0 + 1, y1 - y0 + 1, language);
}

std::string wait_box(const Window& win, int r, int g, int b, seconds limit,
                     const std::string& language, int* left, int* right) {
  // What the pointer's last move did drawn first: a box it hid is gone.
  settle(win);
  const bool came = eventually(
      [&] {
        const std::vector<unsigned char> px = window_pixels(win);
        for (size_t i = 0; i + 2 < px.size(); i += 3)
          if (px[i] == r && px[i + 1] == g && px[i + 2] == b) return true;
        return false;
      },
      limit);
  if (!came) return {};
  settle(win);
  return ocr_box(win, r, g, b, language, left, right);
}

bool find_word(const Window& win, const std::string& word, int* x, int* y) {
  TempDir dir;
  const fs::path shot = dir.path() / "shot.png";
  screenshot(win, shot);
  run("/usr/bin/convert " + quote(shot.string()) + " -resize 200% " + quote(shot.string()));
  // Tesseract's table: level page block par line word left top width height conf text.
  std::istringstream rows(sh(tesseract + quote(shot.string()) + " - tsv 2>/dev/null"));
  for (std::string row; std::getline(rows, row);) {
    std::istringstream f(row);
    std::string level, page, block, par, line, number, text;
    int left = 0, top = 0, width = 0, height = 0;
    double conf = 0;
    if (f >> level >> page >> block >> par >> line >> number >> left >> top >> width >> height >>
            conf >> text &&
        text == word) {
      *x = (left + width / 2) / 2;
      *y = (top + height / 2) / 2;
      return true;
    }
  }
  return false;
}

void click(const Window& win, int x, int y) {
  point_at(win, x, y);
  run("xdotool click 1");
  settle(win);
}

// `keys` are xdotool's key names with spaces between, pressed in turn, as in "Delete Return".
void key(const Window& win, const std::string& keys) {
  point_into(win);
  run("xdotool key --delay 50 " + keys);
  settle(win);
}

void close_window(const Window& win) {
  // What a window manager's close button sends: WM_DELETE_WINDOW.
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return;
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = std::stoul(win.id);
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  // With format 32, Xlib takes the data as longs, whatever their size on the machine.
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
  // Closing the display also sends what is still queued, so the event needs no flush of its own.
  XCloseDisplay(d);
}

void key_at(const Window& win, int x, int y, const std::string& keys) {
  point_at(win, x, y);
  run("xdotool key --delay 50 " + keys);
  settle(win);
}

void drag(const Window& win, int x0, int y0, int x1, int y1) {
  const std::string to = " mousemove --window " + win.id + " ";
  point_at(win, x0, y0);
  // Each step of the drag drawn before the next, as a hand moves: the
  // toolkit sends a move on only once the events before it are handled,
  // so a release right behind it would come first.
  run("xdotool mousedown 1" + to + std::to_string((x0 + x1) / 2) + " " +
      std::to_string((y0 + y1) / 2));
  settle(win);
  run("xdotool" + to + std::to_string(x1) + " " + std::to_string(y1));
  settle(win);
  run("xdotool mouseup 1");
  settle(win);
}

void wheel(const Window& win, int x, int y, int notches) {
  // X reports the wheel as buttons: 4 is a notch up, for positive `notches`, and 5 a notch down.
  const std::string button = notches > 0 ? "4" : "5";
  point_at(win, x, y);
  for (int i = 0; i < std::abs(notches); ++i) {
    run("xdotool click " + button);
    settle(win);
  }
}

void type(const Window& win, const std::string& text) {
  point_into(win);
  run("xdotool type --delay 20 " + quote(text));
  settle(win);
}

void choose_file(const std::string& name, seconds limit) {
  const Window chooser = wait_window("Open a data file", limit);
  type(chooser, name);
  // The chooser may complete a name while it is typed; Delete drops the added rest, so that Return
  // accepts just what was typed.
  key(chooser, "Delete Return");
}

// The viewer has no title, so it is known by its square shape; the least side keeps out small
// untitled windows.
bool is_viewer(const Window& win) { return win.name.empty() && win.w == win.h && win.w >= 200; }

// Clicks at a fixed place in the main window to open the chooser, then returns the first viewer or
// message. One still open from before would be taken at once. When neither comes within `limit`,
// the Window is empty and no failure is recorded.
Window create_from(const Window& main, const std::string& typed, seconds limit) {
  click(main, 130, 113);
  choose_file(typed);
  const std::vector<Window> results =
      wait_windows_where([](const Window& w) { return is_viewer(w) || is_message(w); }, 1, limit);
  return results.empty() ? Window() : results[0];
}

void cancel_chooser(seconds limit) {
  const Window chooser = wait_window("Open a data file", limit);
  key(chooser, "Escape");
}

std::string cursor_image() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return {};
  std::string print;
  if (XFixesCursorImage* c = XFixesGetCursorImage(d)) {
    unsigned long sum = 0;
    // A running hash in which the order of pixels counts: 1 then 2 gives 31 + 2 = 33, 2 then 1
    // gives 63. Overflow merely wraps, as the sum is unsigned.
    for (int i = 0; i < c->width * c->height; ++i) sum = sum * 31 + c->pixels[i];
    print = std::to_string(c->width) + "x" + std::to_string(c->height) + ":" + std::to_string(sum);
    XFree(c);
  }
  XCloseDisplay(d);
  return print;
}

void screenshot(const Window& win, const fs::path& file) {
  // Without a window manager windows overlap: what covers a window shows
  // in its screenshot, so it comes to the top first, and has redrawn what
  // was covered.
  run("xdotool windowraise " + win.id);
  settle(win);
  // The time limit ends an import that hangs, and the "png:" prefix sets the format whatever the
  // file's name.
  run("timeout 20 import -window " + win.id + " " + quote("png:" + file.string()));
}

std::vector<unsigned char> window_pixels(const Window& win) {
  run("xdotool windowraise " + win.id);
  settle(win);
  return grab(win);
}

double brightness(const Window& win, int x, int y, int w, int h) {
  TempDir dir;
  const fs::path shot = dir.path() / "shot.png";
  screenshot(win, shot);
  const std::string crop = std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) +
                           "+" + std::to_string(y);
  // The mean runs from 0 for black to 1 for white. If convert prints nothing, atof gives 0 too.
  return std::atof(sh("/usr/bin/convert " + quote(shot.string()) + " -crop " + crop +
                      " -colorspace Gray -format '%[fx:mean]' info:")
                       .c_str());
}

Launch launch_in(const fs::path& dir) {
  write_fltk_prefs(dir);
  Launch launch;
  launch.cwd = dir;
  launch.env["HOME"] = dir.string();
  return launch;
}

void wrap_rscript(Launch& launch, const fs::path& dir, const std::string& before) {
  // The real Rscript is looked up with the test's own PATH, which stays unchanged, so the wrapper
  // cannot end up calling itself.
  const std::string real = sh("command -v Rscript | tr -d '\\n'");
  fs::create_directories(dir / "bin");
  // Runs `before` as shell lines, then exec puts the real Rscript in the shell's place, under the
  // same process id and with the arguments unchanged.
  write_text(dir / "bin/Rscript", "#!/bin/sh\n" + before + "\nexec " + real + " \"$@\"\n");
  fs::permissions(dir / "bin/Rscript", fs::perms(0755));
  launch.env["PATH"] = (dir / "bin").string() + ":" + std::getenv("PATH");
}

Window wait_other_main(const Window& main, seconds limit) {
  Window other;
  eventually(
      [&] {
        for (const Window& w : windows())
          if (w.name == "Brindlewoodcraft5" && w.id != main.id) other = w;
        return !other.id.empty();
      },
      limit);
  return other;
}

bool run_until(const std::function<bool()>& done, seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // Lets FLTK handle events while waiting, for 0.05 seconds at most, so that `done` and the
    // limit are looked at again even when nothing happens.
    Fl::wait(0.05);
  }
  return true;
}

void create_here(Creator& creator, const std::string& data_path, const HeatmapChoice& choice,
                 const Machine* machine) {
  // Runs the creation in the test's own process, without the program's windows; run_until keeps
  // the event loop going until it is no longer busy or the default limit has passed.
  creator.create(data_path, choice, nullptr, machine);
  run_until([&] { return !creator.busy(); });
}

}  // namespace gui
