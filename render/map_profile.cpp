// The start-up profile that has temp.R's own plot calls tell R's map of
// the heat map: R_PROFILE names it, and it reads the site profile after.
#include "render/map_profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "render/r_script.h"

namespace {

// Everything in a local(), so that R's workspace gets no name of ours;
// every step of the report in tryCatch, so that a surprise here never
// changes temp.R's run. Each plot call gets two steps, after its last own
// on.exit (which would replace ours): the start of its panels, and an
// on.exit of ours with its value. A panel is noted as the next plot
// begins, and as the call ends.
const char* const hooks = R"(local({
  report <- REPORT
  panels <- NULL
  note_panel <- function() {
    if (is.null(panels)) return(invisible())
    u <- graphics::par("usr")
    panels[[length(panels) + 1L]] <<- c(graphics::grconvertX(u[1:2], "user", "device"),
                                         graphics::grconvertY(u[3:4], "user", "device"), u)
  }
  tell <- function(kind, h) {
    num <- function(x) sprintf("%.17g", x)
    lines <- c(paste("map", kind), paste("device", paste(grDevices::dev.size("px"), collapse = " ")),
               vapply(panels, function(p) paste("panel", paste(num(p), collapse = " ")), ""),
               paste("rows", paste(h$rowInd, collapse = " ")),
               paste("columns", paste(h$colInd, collapse = " ")))
    for (side in c("row", "col")) {
      d <- h[[paste0(side, "Dendrogram")]]
      if (!inherits(d, "dendrogram")) next
      tree <- stats::as.hclust(d)
      lines <- c(lines, paste(paste0(side, "merge"), paste(t(tree$merge), collapse = " ")),
                 paste(paste0(side, "height"), paste(num(tree$height), collapse = " ")))
    }
    writeLines(c(lines, "end"), report)
  }
  start <- function() panels <<- list()
  finish <- function(kind, h) {
    tryCatch({note_panel(); tell(kind, h)}, error = function(e) NULL)
    panels <<- NULL
  }
  hook <- function(pkg, name) setHook(packageEvent(pkg, "attach"), function(...) tryCatch({
    env <- as.environment(paste0("package:", pkg))
    f <- get(name, envir = env)
    steps <- as.list(body(f))
    exits <- which(vapply(steps, function(e) is.call(e) && identical(e[[1]], quote(on.exit)), NA))
    at <- if (length(exits)) max(exits) else 1L
    ours <- bquote({.(start)(); on.exit(.(finish)(.(name), returnValue()), add = TRUE)})
    body(f) <- as.call(c(steps[seq_len(at)], ours, steps[-seq_len(at)]))
    unlockBinding(name, env)
    assign(name, f, envir = env)
    lockBinding(name, env)
  }, error = function(e) NULL))
  setHook("before.plot.new", function() tryCatch(note_panel(), error = function(e) NULL))
  hook("gplots", "heatmap.2")
  hook("stats", "heatmap")
})
)";

// R's own reading of its site profile, which this profile stands in for:
// into the workspace, printing what it prints.
const char* const site = R"(local({
  site <- SITE
  if (is.na(site)) site <- file.path(R.home("etc"), "Rprofile.site")
  if (nzchar(site) && file.exists(path.expand(site))) source(path.expand(site), local = globalenv(), print.eval = TRUE)
})
)";

std::string replaced(std::string text, const std::string& name, const std::string& value) {
  text.replace(text.find(name), name.size(), value);
  return text;
}

std::string r_string(const std::string& s) { return "\"" + quote_for_r(s) + "\""; }

}  // namespace

std::string map_profile_text(const std::string& report_path,
                             const std::optional<std::string>& site_profile) {
  return replaced(hooks, "REPORT", r_string(report_path)) +
         replaced(site, "SITE", site_profile ? r_string(*site_profile) : "NA_character_");
}

std::optional<std::string> site_profile_of_r() {
  const char* set = std::getenv("R_PROFILE");
  if (set == nullptr) return std::nullopt;
  return std::string(set);
}

MapProfile::MapProfile() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  std::string name = (tmp / "brindlewoodcraft5-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) {
    error_ = "cannot make a folder in " + tmp.string() + ": " + std::strerror(errno);
    return;
  }
  dir_ = name;
  profile_ = dir_ + "/profile.R";
  report_ = dir_ + "/map.txt";
  if (const int err =
          platform::write_whole_file(profile_, map_profile_text(report_, site_profile_of_r())))
    error_ = "cannot write " + profile_ + ": " + std::strerror(err);
}

MapProfile::~MapProfile() {
  if (dir_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string MapProfile::environment() const { return "R_PROFILE=" + profile_; }

bool MapProfile::report(long long limit, std::string* text, std::string* why) const {
  return platform::read_small_file(report_, limit, text, why);
}
