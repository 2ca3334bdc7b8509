// Measurements for scripts/bench.sh: the creation command against a bare R
// run, the viewer's load and fit against a bare decode, and start-up time.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_JPEG_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/options.h"
#include "render/create.h"
#include "viewer/viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Usage {
  long peak_kib;
  double cpu_seconds;
};

Usage usage(int who) {
  rusage u;
  getrusage(who, &u);
  const double cpu = u.ru_utime.tv_sec + u.ru_stime.tv_sec +
                     (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  return {u.ru_maxrss, cpu};
}

// Wall seconds; peak KiB of this process and of its largest child (R);
// CPU seconds of this process and of its children.
void report(double seconds) {
  const Usage self = usage(RUSAGE_SELF), children = usage(RUSAGE_CHILDREN);
  std::printf("%.3f %ld %ld %.3f %.3f\n", seconds, self.peak_kib, children.peak_kib,
              self.cpu_seconds, children.cpu_seconds);
}

// Starts `argv` and waits for a top-level window titled `title` to be mapped.
int time_to_mapped(const char* title, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execvp(argv[0], argv);
    _exit(127);
  }
  for (XEvent e;;) {
    XNextEvent(d, &e);
    if (e.type != MapNotify) continue;
    char* name = nullptr;
    const bool match = XFetchName(d, e.xmap.window, &name) && std::strcmp(name, title) == 0;
    if (name) XFree(name);
    if (match) break;
  }
  std::printf("%.4f\n", since(start));
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "create" && argc == 3) {
    // Defaults of the main window: clustered, green to red, TIFF.
    lowval = "green";
    highval = "red";
    heatmap2 = 1;
    const auto start = Clock::now();
    create_heatmap(argv[2]);
    Fl::flush();  // the viewer is on screen once its first drawing is sent
    report(since(start));
    return 0;
  }
  if (mode == "bare") {
    const auto start = Clock::now();
    (void)std::system("Rscript temp.R > /dev/null 2>&1");
    report(since(start));
    return 0;
  }
  if ((mode == "fit" || mode == "decode") && argc == 3) {
    fl_register_images();
    const auto start = Clock::now();
    if (mode == "fit")
      load_fitted_picture(argv[2], 1000, 1000);
    else
      Fl_JPEG_Image picture(argv[2]);
    report(since(start));
    return 0;
  }
  if (mode == "window") {  // the bare FLTK window start-up is compared with
    Fl_Double_Window window(601, 361, "bare");
    window.end();
    window.show();
    return Fl::run();
  }
  if (mode == "mapped" && argc > 3) return time_to_mapped(argv[2], argv + 3);
  std::fprintf(stderr,
               "usage: %s create DATA | bare | fit JPEG | decode JPEG | window |"
               " mapped TITLE COMMAND...\n",
               argv[0]);
  return 2;
}
