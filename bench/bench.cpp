// Measures the creation command against a bare R run, and the viewer's load
// and fit against a bare decode of the same picture. Driven by scripts/bench.sh.
#include <FL/Fl.H>
#include <FL/Fl_JPEG_Image.H>
#include <FL/Fl_Shared_Image.H>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "render/create.h"
#include "viewer/viewer.h"

namespace {

double seconds_of(void (*work)(const char*), const char* arg) {
  const auto start = std::chrono::steady_clock::now();
  work(arg);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peak_kib() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void create(const char* data) {
  create_heatmap(data);
  Fl::flush();  // the viewer is on screen once its first drawing is sent
}
void bare_r(const char*) { (void)std::system("Rscript temp.R > /dev/null 2>&1"); }
void fit(const char* path) { load_fitted_picture(path, 1000, 1000); }
void decode(const char* path) { Fl_JPEG_Image picture(path); }

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "create" && argc == 4) {
    // Defaults of the main window: clustered, green to red, TIFF.
    lowval = "green";
    highval = "red";
    heatmap2 = 1;
    const int runs = std::atoi(argv[3]);
    double with_command = 0, bare = 0;
    for (int i = 0; i < runs; ++i) {  // interleaved, so that drift hits both alike
      with_command += seconds_of(create, argv[2]);
      bare += seconds_of(bare_r, nullptr);
    }
    std::printf("create %.3f s  bare Rscript %.3f s  ratio %.3f\n", with_command / runs,
                bare / runs, with_command / bare);
    return 0;
  }
  if ((mode == "fit" || mode == "decode") && argc == 3) {
    fl_register_images();
    const double s = seconds_of(mode == "fit" ? fit : decode, argv[2]);
    std::printf("%s %.3f s  peak %ld KiB\n", mode.c_str(), s, peak_kib());
    return 0;
  }
  std::fprintf(stderr, "usage: %s create DATA RUNS | fit JPEG | decode JPEG\n", argv[0]);
  return 2;
}
