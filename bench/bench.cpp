// Measurements for scripts/bench.sh: the creation command against a bare R
// run and the cells its viewer names, the progress window and Cancel of a
// long run, writing the table of the most variable rows of a genome-wide
// one, the viewer's load and fit against a bare decode, zooming, and
// start-up time.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Shared_Image.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/loop_watch.h"
#include "app/main_window.h"
#include "app/options.h"
#include "create/create.h"
#include "decode/jpeg.h"
#include "map/cut.h"
#include "map/tree.h"
#include "r/estimate.h"
#include "r/r_script.h"
#include "table/cells.h"
#include "table/data_check.h"
#include "table/derived.h"
#include "viewer/picture.h"
#include "viewer/picture_view.h"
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
  const double cpu =
      u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  return {u.ru_maxrss, cpu};
}

// Wall seconds; peak KiB of this process and of its largest child (R);
// CPU seconds of this process and of its children; and what `more` holds.
void report(double seconds, const std::string& more = "") {
  const Usage self = usage(RUSAGE_SELF), children = usage(RUSAGE_CHILDREN);
  std::printf("%.4f %ld %ld %.3f %.3f%s\n", seconds, self.peak_kib, children.peak_kib,
              self.cpu_seconds, children.cpu_seconds, more.c_str());
}

// A field of /proc/self/status, in KiB.
long status_kib(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

// libjpeg-turbo's own decompressor on a JPEG file, its header read.
struct BareJpeg {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  std::FILE* file;
  explicit BareJpeg(const char* path) : file(std::fopen(path, "rb")) {
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
  }
  ~BareJpeg() {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
  }
};

// libjpeg alone, at the scale the viewer decodes a picture fitted to 1000
// by 1000 at: the least a reduced decode can cost.
void bare_decode(const char* path) {
  BareJpeg jpeg(path);
  jpeg_decompress_struct& info = jpeg.info;
  const PictureSize fit = fit_size(info.image_width, info.image_height, 1000, 1000);
  info.scale_num = eighths_for(info.image_width, info.image_height, fit.w, fit.h);
  info.scale_denom = 8;
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  std::vector<unsigned char> pixels(static_cast<size_t>(info.output_width) * info.output_height *
                                    3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &pixels[static_cast<size_t>(info.output_scanline) * info.output_width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
}

// libjpeg-turbo alone, called directly, decoding at natural size the
// 1,032-pixel square about the picture's middle (the part key 1's view
// shows, with the few pixels a region's edge needs): seconds.
void bare_libjpeg_region(const char* path) {
  const auto start = Clock::now();
  BareJpeg jpeg(path);
  jpeg_decompress_struct& info = jpeg.info;
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const JDIMENSION side = 1032;
  JDIMENSION x = (info.output_width - side) / 2, w = side;
  jpeg_crop_scanline(&info, &x, &w);
  jpeg_skip_scanlines(&info, (info.output_height - side) / 2);
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * side * 3);
  for (JDIMENSION row = 0; row < side; ++row) {
    JSAMPROW at = &pixels[static_cast<size_t>(row) * w * 3];
    jpeg_read_scanlines(&info, &at, 1);
  }
  jpeg_abort_decompress(&info);
  std::printf("%.4f\n", since(start));
}

// Sends what is drawn to the X server and waits until it is done.
void drawn() {
  Fl::flush();
  XSync(fl_display, False);
}

// The viewer on `path`: seconds from key 1 to the natural-size frame drawn;
// the median and the slowest of 60 small redraws while dragging there; the
// slowest of drags that leave the decoded part, to their frames; and the
// program's size in the fitted view and its peak at natural size, in KiB.
void zoom(const char* path) {
  show_image_window(path);
  for (int i = 0; i < 20; ++i) Fl::check();
  auto* view = static_cast<PictureView*>(Fl::first_window()->child(0));
  const long fitted = status_kib("VmRSS:");
  std::ofstream("/proc/self/clear_refs") << "5";
  auto start = Clock::now();
  view->zoom_to(1.0, 500, 500);
  drawn();
  const double natural = since(start);
  // The event loop turns, as the program's would: the part around the view
  // is decoded once the frame is drawn.
  for (int i = 0; i < 5; ++i) Fl::wait(0);
  std::vector<double> redraws;
  for (int i = 0; i < 60; ++i) {
    start = Clock::now();
    view->pan_by(i % 2 ? 7 : -9, i % 2 ? 5 : -4);
    drawn();
    redraws.push_back(since(start));
  }
  std::sort(redraws.begin(), redraws.end());
  // Across the picture and back, 300 pixels a step.
  double leaving = 0;
  for (int i = 0; i < 24; ++i) {
    start = Clock::now();
    view->pan_by(i < 12 ? -300 : 300, i < 12 ? -300 : 300);
    drawn();
    leaving = std::max(leaving, since(start));
  }
  std::printf("%.4f %.4f %.4f %.4f %ld %ld\n", natural, redraws[redraws.size() / 2], redraws.back(),
              leaving, fitted, status_kib("VmHWM:"));
}

// libjpeg alone decoding the part a 1000 by 1000 window shows at natural
// size about the picture's middle: seconds.
void bare_region(const char* path) {
  Pixels pixels;
  JpegFile jpeg(path);
  const int side = 990;
  int x = std::max(0, jpeg.width() / 2 - side / 2), w = std::min(side, jpeg.width());
  const int y = std::max(0, jpeg.height() / 2 - side / 2), h = std::min(side, jpeg.height());
  const auto start = Clock::now();
  jpeg.decode_region(8, &x, y, &w, h, &pixels);
  std::printf("%.4f\n", since(start));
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

// Seconds from the command's start to the progress window shown, and from
// its Cancel to the command's end (R's group gone and the message shown).
struct CancelTimes {
  Clock::time_point start, shown, cancelled;
};

// Cancel pressed, as its button's callback.
void press_cancel(Fl_Window* w) {
  for (int i = 0; i < w->children(); ++i)
    if (w->child(i)->label() != nullptr && std::strcmp(w->child(i)->label(), "Cancel") == 0)
      w->child(i)->do_callback();
}

void watch_for_progress(void* data) {
  auto* t = static_cast<CancelTimes*>(data);
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
    if (w->label() != nullptr && std::strcmp(w->label(), "Drawing the heat map") == 0) {
      t->shown = t->cancelled = Clock::now();
      press_cancel(w);
      return;
    }
  Fl::repeat_timeout(0.005, watch_for_progress, data);
}

// Has `creator` draw `data_path` with the main window's choice, the event
// loop running until the creation is done.
void create_heatmap(Creator& creator, const std::string& data_path,
                    const HeatmapChoice& choice = chosen_heatmap()) {
  creator.create(data_path, choice);
  while (creator.busy()) Fl::wait(0.5);
}

void cancel(const char* data_path) {
  Creator creator;
  make_main_window("bench", creator)->show();
  for (int i = 0; i < 20; ++i) Fl::check();
  CancelTimes t;
  t.start = Clock::now();
  Fl::add_timeout(0.005, watch_for_progress, &t);
  create_heatmap(creator, data_path);
  const double shown = std::chrono::duration<double>(t.shown - t.start).count();
  std::printf("%.4f %.4f\n", shown, since(t.cancelled));
}

}  // namespace

// A heat map of n genes by `columns` samples, in a grey ramp, over a
// 4724-pixel square picture; its genes' tree joins neighbours pairwise,
// level by level, in a panel of the picture's left 1000 pixels. Each join is a little higher than the
// one before, and R draws the first leaves at the bottom: within a level
// the top join is the highest, so that ] splits the top group and every
// band below it takes the next colour.
Map tree_map(int n, int columns = 2) {
  std::string text = "gene";
  for (int c = 1; c <= columns; ++c) text += " s" + std::to_string(c);
  for (int i = 0; i < n; ++i) {
    text += "\ng" + std::to_string(i);
    for (int c = 0; c < columns; ++c) text += " " + std::to_string((i * 7 + c * 3) % 256);
  }
  Map map;
  map.cells = std::make_shared<const TableCells>(std::make_shared<const std::string>(text + "\n"));
  map.clustered = true;
  map.left = 1000, map.right = 4724, map.top = 0, map.bottom = 4724;
  for (int i = 0; i < n; ++i) map.rows.push_back(i);
  for (int c = 0; c < columns; ++c) map.columns.push_back(c);
  // A grey ramp over the values 0 to 255.
  for (int v = 0; v < 256; ++v) {
    const auto g = static_cast<unsigned char>(v);
    map.palette.push_back({g, g, g});
    map.breaks.push_back(v - 0.5);
  }
  map.breaks.push_back(255.5);
  Tree tree;
  std::vector<int> members;
  for (int i = 1; i <= n; ++i) members.push_back(-i);
  for (double level = 1; members.size() > 1; ++level) {
    std::vector<int> next;
    for (size_t i = 0; i + 1 < members.size(); i += 2) {
      tree.merge.push_back({members[i], members[i + 1]});
      tree.height.push_back(level + 1e-6 * static_cast<double>(tree.merge.size()));
      next.push_back(static_cast<int>(tree.merge.size()));
    }
    if (members.size() % 2) next.push_back(members.back());
    members = next;
  }
  map.row_tree = tree;
  map.row_tree_panel = {tree.height.back(), 0, 0.5, n + 0.5, 0, 1000, 4724, 0};
  map.row_joins = drawn_joins(map, Side::rows);
  return map;
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "create" && argc == 3) {
    // The program at rest, its main window shown with the defaults
    // (clustered, green to red, TIFF); then the peak over one creation.
    Creator creator;
    make_main_window(argv[0], creator)->show();
    for (int i = 0; i < 20; ++i) Fl::check();
    const long rest = status_kib("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";
    const double cpu = usage(RUSAGE_SELF).cpu_seconds;
    const auto start = Clock::now();
    create_heatmap(creator, argv[2]);
    Fl::flush();  // the viewer is on screen once its first drawing is sent
    const double seconds = since(start);
    // And the program's size at rest, its peak over the creation, and its
    // CPU time over it.
    char own[32];
    std::snprintf(own, sizeof own, " %.4f", usage(RUSAGE_SELF).cpu_seconds - cpu);
    report(seconds, " " + std::to_string(rest) + " " + std::to_string(status_kib("VmHWM:")) + own);
    // The files beside the data follow the viewer's first frame, as in the
    // program; the next run must not find them half made.
    for (const auto until = Clock::now() + std::chrono::milliseconds(1500); Clock::now() < until;)
      Fl::wait(0.1);
    return 0;
  }
  if (mode == "cells" && argc == 3) {
    // Seconds from the chooser's answer to the viewer shown, and to the
    // cells known: R's map tells them, and the table of the drawn order is
    // written as they are.
    Creator creator;
    make_main_window(argv[0], creator)->show();
    for (int i = 0; i < 20; ++i) Fl::check();
    const std::string order = std::string(argv[2]) + ".order.txt";
    const auto start = Clock::now();
    create_heatmap(creator, argv[2]);
    Fl::flush();
    const double viewer = since(start);
    while (access(order.c_str(), F_OK) != 0 && since(start) < 600) Fl::wait(0.005);
    std::printf("%.4f %.4f\n", viewer, since(start));
    for (const auto until = Clock::now() + std::chrono::milliseconds(1500); Clock::now() < until;)
      Fl::wait(0.1);
    return 0;
  }
  if (mode == "after" && (argc == 3 || argc == 4)) {
    // The longest time the event loop was held over a creation (clustered,
    // or "simple"), its files beside the data written, said on standard
    // error.
    Creator creator;
    make_main_window(argv[0], creator)->show();
    for (int i = 0; i < 20; ++i) Fl::check();
    HeatmapChoice choice = chosen_heatmap();
    choice.clustered = argc == 3 || std::strcmp(argv[3], "simple") != 0;
    watch_event_loop();
    create_heatmap(creator, argv[2], choice);
    // The order table comes first of them, the clustering's within half a
    // second after it.
    const std::string order = std::string(argv[2]) + ".order.txt";
    for (const auto until = Clock::now() + std::chrono::seconds(60);
         access(order.c_str(), F_OK) != 0 && Clock::now() < until;)
      Fl::wait(0.01);
    for (const auto until = Clock::now() + std::chrono::milliseconds(500); Clock::now() < until;)
      Fl::wait(0.01);
    say_event_loop_held();
    return 0;
  }
  if (mode == "view" && argc == 3) {  // a viewer on the picture, for an outside measure
    show_image_window(argv[2]);
    return Fl::run();
  }
  if (mode == "libjpeg-region" && argc == 3) {
    bare_libjpeg_region(argv[2]);
    return 0;
  }
  if (mode == "cancel" && argc == 3) {
    cancel(argv[2]);
    return 0;
  }
  if (mode == "cut" && argc == 3) {
    // A cut across a tree of N genes: made, moved ten joins down, and its
    // table copied; milliseconds each, the move's the slowest of the ten.
    const Map map = tree_map(std::atoi(argv[2]));
    const Tree& tree = *map.row_tree;
    const auto ms = [](Clock::time_point t) { return 1000 * since(t); };
    auto t = Clock::now();
    Cut cut = cut_at(map, Side::rows, tree.height.back() / 2);
    const double made = ms(t);
    double moved = 0;
    for (int i = 0; i < 10; ++i) {
      t = Clock::now();
      cut_moved(map, &cut, true);
      moved = std::max(moved, ms(t));
    }
    t = Clock::now();
    const std::string table = cut_table(map, cut);
    std::printf("%.2f %.2f %.2f %zu\n", made, moved, ms(t), cut.groups.size());
    return table.empty();
  }
  if (mode == "cut-view" && argc == 5) {
    // A viewer on a map of N genes by M samples, for an outside measure.
    const int side = viewer_side();
    const FittedPicture picture = load_fitted_picture(argv[4], side, side);
    if (picture.image == nullptr) return 1;
    const Map map = tree_map(std::atoi(argv[2]), std::atoi(argv[3]));
    show_fitted_picture(argv[4], picture, std::make_shared<const Map>(map));
    return Fl::run();
  }
  if (mode == "top" && argc == 3) {
    const auto start = Clock::now();
    std::string text;
    DerivedTable top;
    read_data_file(argv[2], &text);
    write_top_rows(argv[2], text, 2000, &top);
    report(since(start));
    return 0;
  }
  if (mode == "bare") {
    const auto start = Clock::now();
    (void)std::system("Rscript temp.R > /dev/null 2>&1");
    report(since(start));
    return 0;
  }
  if (mode == "bare-aside" && argc == 3) {
    // As the program runs R: the earlier pictures of DATA moved aside
    // first, so that R writes new files rather than over old ones; they are
    // removed afterwards, out of the time.
    const std::string data = argv[2];
    for (const char* ext : {".tif", ".jpg"})
      std::rename((data + ext).c_str(), (data + ext + ".aside").c_str());
    const auto start = Clock::now();
    (void)std::system("Rscript temp.R > /dev/null 2>&1");
    report(since(start));
    for (const char* ext : {".tif", ".jpg"}) std::remove((data + ext + ".aside").c_str());
    return 0;
  }
  if (mode == "script" && argc == 4) {  // temp.R for DATA, clustered or simple
    const HeatmapChoice choice{"green", "red", std::strcmp(argv[3], "clustered") == 0,
                               SaveFormat::tiff};
    return write_r_script(argv[2], choice) ? 1 : 0;
  }
  if (mode == "estimate" && argc == 5) {  // seconds and MB for ROWS by COLUMNS
    const RunEstimate e = estimate_run(std::atol(argv[2]), std::atol(argv[3]),
                                       std::strcmp(argv[4], "clustered") == 0);
    std::printf("%.2f %.0f\n", e.seconds, e.bytes / 1e6);
    return 0;
  }
  if ((mode == "fit" || mode == "decode") && argc == 3) {
    const auto start = Clock::now();
    if (mode == "fit")
      load_fitted_picture(argv[2], 1000, 1000);
    else
      bare_decode(argv[2]);
    report(since(start));
    return 0;
  }
  if (mode == "zoom" && argc == 3) {
    zoom(argv[2]);
    return 0;
  }
  if (mode == "show" && argc == 3) {
    // The viewer on the picture, from the call until its first frame is
    // drawn on the screen, fitted.
    fl_open_display();
    const auto start = Clock::now();
    show_image_window(argv[2]);
    Fl_Window* viewer = Fl::first_window();
    while (viewer != nullptr && (!viewer->visible_r() || fl_xid(viewer) == 0 || viewer->damage()))
      Fl::wait(0.001);
    drawn();
    report(since(start));
    return 0;
  }
  if (mode == "map") {  // a bare 1000 by 1000 window, until it is mapped and drawn
    Fl_Double_Window window(1000, 1000, "bare");
    window.end();
    const auto start = Clock::now();
    window.show();
    while (!window.visible_r() || fl_xid(&window) == 0) Fl::wait(0.001);
    drawn();
    std::printf("%.4f\n", since(start));
    return 0;
  }
  if (mode == "region" && argc == 3) {
    bare_region(argv[2]);
    return 0;
  }
  if (mode == "window") {  // the bare FLTK window start-up is compared with
    Fl_Double_Window window(601, 361, "bare");
    window.end();
    window.show();
    return Fl::run();
  }
  if (mode == "mapped" && argc > 3) return time_to_mapped(argv[2], argv + 3);
  std::fprintf(
      stderr,
      "usage: %s create DATA | cells DATA | cancel DATA | top DATA | bare | script DATA "
      "clustered|simple |"
      " estimate ROWS COLUMNS clustered|simple | fit JPEG | decode JPEG | zoom JPEG | region JPEG |"
      " map | window | after DATA [simple] | view PICTURE | libjpeg-region JPEG |"
      " mapped TITLE COMMAND...\n",
      argv[0]);
  return 2;
}
