// Where a heat map's cells lie in its picture, as R draws them, told by R
// from a script of the program's own, run after temp.R on the same table.
#include "render/cell_map.h"

#include <FL/Fl.H>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/process.h"

namespace {

// What R's device for a picture reports the panel in, and the picture's
// side: its pixels at 600 an inch, 20 cm.
const char* const side_pixels = "4724";

// The panel's place, told from within the call that draws it: the device
// is a PDF of the picture's size, which writes nothing, and whose
// coordinates (points, from the bottom) are turned to the picture's
// pixels (from the top).
const std::string note_panel =
    "add.expr = {u <- par(\"usr\"); cat(\"panel\", sprintf(\"%.4f\", "
    "c(grconvertX(u[1:2], \"user\", \"device\") * 600 / 72, " +
    std::string(side_pixels) +
    " - grconvertY(u[4:3], \"user\", \"device\") * 600 / 72)), \"\\n\")}";

// The end of a run, looked at again a moment later when R has closed its
// pipes but not yet ended.
void finish_later(void* run);

}  // namespace

std::string map_function_text() {
  // The reading lines are temp.R's, and so is each plot call, the panel's
  // note added; the colours are the ones drawn, and change no place.
  std::string s;
  s += "brindlewood_map <- function(infile, clustered, low = \"green\", high = \"red\") {\n";
  s += "genexp <- read.table(infile, header = TRUE, sep=\"\", stringsAsFactors=FALSE)\n";
  s += "names_genexp <-genexp[, 1]\n";
  s += "genexp <- data.matrix(genexp[-1])\n";
  s += "suppressPackageStartupMessages(require (gplots))\n";
  s += "row.names(genexp) <- names_genexp\n";
  s += "pdf(NULL, width = " + std::string(side_pixels) + " / 600, height = " + side_pixels +
       " / 600)\n";
  s += "col <- colorpanel (256, low=low, high=high)\n";
  s += "if (clustered) h <- heatmap.2(genexp, trace=\"none\", dendrogram=\"both\", Rowv=TRUE, "
       "Colv=TRUE, col = col, margins=c(15,15), " +
       note_panel + ")\n";
  s += "if (!clustered) h <- heatmap(genexp, Rowv=NA, Colv=NA, col = col, margins=c(15,15), " +
       note_panel + ")\n";
  s += "invisible(dev.off())\n";
  s += "cat(\"rows\", h$rowInd, \"\\n\")\n";
  s += "cat(\"columns\", h$colInd, \"\\n\")\n";
  s += "cat(\"end\\n\")\n";
  s += "}\n";
  return s;
}

std::string map_script_text(const std::string& data_path, const HeatmapChoice& choice) {
  return map_function_text() + "brindlewood_map(\"" + quote_for_r(data_path) + "\", " +
         (choice.clustered ? "TRUE" : "FALSE") + ", \"" + choice.low + "\", \"" + choice.high +
         "\")\n";
}

bool parse_drawn_order(const std::string& output, DrawnOrder* order) {
  std::istringstream in(output);
  bool panel = false, rows = false, columns = false, end = false;
  std::vector<int> row_ind;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string what;
    words >> what;
    if (what == "panel") {
      panel =
          static_cast<bool>(words >> order->left >> order->right >> order->top >> order->bottom);
    } else if (what == "rows" || what == "columns") {
      std::vector<int>& into = what == "rows" ? row_ind : order->columns;
      into.clear();
      for (int i; words >> i;) into.push_back(i - 1);
      (what == "rows" ? rows : columns) = true;
    } else if (what == "end") {
      end = true;
    }
  }
  // R draws rowInd from the bottom up.
  order->rows.assign(row_ind.rbegin(), row_ind.rend());
  const auto all_there = [](const std::vector<int>& places) {
    std::vector<int> sorted = places;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
      if (sorted[i] != static_cast<int>(i)) return false;
    return !sorted.empty();
  };
  return panel && rows && columns && end && all_there(order->rows) && all_there(order->columns) &&
         order->left < order->right && order->top < order->bottom;
}

MapRun::MapRun(const std::string& data_path, const HeatmapChoice& choice, Done done)
    : done_(std::move(done)) {
  int out[2], err[2];
  if (pipe(out) != 0) return;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  for (int fd : {out[0], out[1], err[0], err[1]}) fcntl(fd, F_SETFD, FD_CLOEXEC);
  const int spawned = platform::spawn_program({"Rscript", "-e", map_script_text(data_path, choice)},
                                              out[1], err[1], &pid_);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    pid_ = 0;
    close(out[0]);
    close(err[0]);
    error_ = std::string("could not start Rscript: ") + std::strerror(spawned);
    return;
  }
  out_ = out[0];
  err_ = err[0];
  for (int fd : {out_, err_}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  Fl::add_fd(out_, FL_READ, on_output, this);
  Fl::add_fd(err_, FL_READ, on_error, this);
}

MapRun::~MapRun() {
  Fl::remove_timeout(finish_later, this);
  if (out_ >= 0) Fl::remove_fd(out_), close(out_);
  if (err_ >= 0) Fl::remove_fd(err_), close(err_);
  if (pid_ > 0) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

namespace {

// Reads what `fd` holds now into `into`; false at its end.
bool read_into(int fd, std::string* into) {
  char buf[8192];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      into->append(buf, static_cast<size_t>(n));
      if (into->size() > (64u << 20)) return false;  // no order is that long
      continue;
    }
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

}  // namespace

void MapRun::on_output(int, void* data) {
  auto* run = static_cast<MapRun*>(data);
  if (read_into(run->out_, &run->output_)) return;
  Fl::remove_fd(run->out_);
  close(run->out_);
  run->out_ = -1;
  run->finish();
}

void MapRun::on_error(int, void* data) {
  auto* run = static_cast<MapRun*>(data);
  if (read_into(run->err_, &run->error_)) return;
  Fl::remove_fd(run->err_);
  close(run->err_);
  run->err_ = -1;
  run->finish();
}

namespace {

void finish_later(void* run) { static_cast<MapRun*>(run)->finish(); }

}  // namespace

void MapRun::finish() {
  if (out_ >= 0 || err_ >= 0 || pid_ <= 0) return;
  // Both pipes are closed: R has ended, or is about to. Another reaper of
  // the program's may have waited for it already; the output says then.
  int status = 0;
  const pid_t w = waitpid(pid_, &status, WNOHANG);
  if (w == 0) {
    Fl::add_timeout(0.05, finish_later, this);
    return;
  }
  pid_ = 0;
  DrawnOrder order;
  const bool ok = parse_drawn_order(output_, &order) &&
                  (w < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
  // R's last words, from its error on, for a line on the terminal.
  std::string why = error_.substr(std::min(error_.rfind("Error"), error_.size()));
  if (why.empty()) why = error_;
  while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back()))) why.pop_back();
  std::replace(why.begin(), why.end(), '\n', ' ');
  if (why.empty()) why = "R told no order";
  const Done done = done_;
  done(ok, order, why);  // may delete this run
}
