// The start-up profile that has temp.R's own plot calls tell R's map of
// the heat map: R_PROFILE names it, and it reads the site profile after.
#include "r/map_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "r/r_script.h"

namespace {

// Everything in a local(), so that R's workspace gets no name of ours;
// every step of the report in tryCatch, so that a surprise here never
// changes temp.R's run. The plot calls themselves are left as the packages
// made them (byte-compiled: a changed body would cost R a compilation, and
// a wrapper would show in R's "Calls:" line). As a plot call's first plot
// begins, an exit of ours joins the call's own (after them) to report its
// value; each later plot notes the panel before it. The call's last panel
// (the colour key, or a blank frame) is not needed: it is gone once the
// call has restored par.
const char* const hooks = R"(local({
  report <- REPORT
  watched <- list()
  frame <- NULL
  panels <- NULL
  none <- new.env()
  note_panel <- function() {
    u <- graphics::par("usr")
    panels[[length(panels) + 1L]] <<- c(graphics::grconvertX(u[1:2], "user", "device"),
                                         graphics::grconvertY(u[3:4], "user", "device"), u)
  }
  tell <- function(kind, h) {
    num <- function(x) sprintf("%.17g", x)
    lines <- c(paste("map", kind), paste("device", paste(num(grDevices::dev.size("px")), collapse = " ")),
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
    # The colours of the cells: heatmap.2 gives its breaks between them;
    # heatmap passes its colours on to image (in its ...), which spreads
    # them over the range of its (scaled) x.
    lines <- c(lines, tryCatch({
      # (h$col would be heatmap's colInd: $ matches a name's start.)
      breaks <- h[["breaks"]]
      col <- if (!is.null(h[["col"]])) h[["col"]] else eval(quote(list(...)[["col"]]), frame)
      # image's range of the finite values, found without a copy of the
      # table (a genome-wide one is tens of megabytes), unless some is not
      # finite.
      zlim <- if (is.null(breaks)) suppressWarnings({
        z <- get("x", envir = frame)
        r <- c(min(z, na.rm = TRUE), max(z, na.rm = TRUE))
        if (all(is.finite(r))) r else range(z[is.finite(z)])
      })
      c(paste("colours", paste(grDevices::col2rgb(col), collapse = " ")),
        if (!is.null(breaks)) paste("breaks", paste(num(breaks), collapse = " "))
        else if (all(is.finite(zlim))) paste("zlim", paste(num(zlim), collapse = " ")))
    }, error = function(e) character()))
    if (!is.null(reused)) lines <- c(lines, paste("reused", reused$hits))
    writeLines(c(lines, "end"), report)
  }
  # temp.R's two heatmap.2 calls are the same call on two devices: while
  # the second runs, gplots' own dist, hclust, as.dendrogram and reorder
  # give back what they gave the first for exactly the same arguments (NA
  # and NaN, 0 and -0 kept apart), and are R's own for any other.
  reused <- NULL
  imports <- function() parent.env(environment(watched[["heatmap.2"]]))
  set_imports <- function(fns) for (name in names(fns)) {
    unlockBinding(name, imports())
    assign(name, fns[[name]], envir = imports())
    lockBinding(name, imports())
  }
  remembered <- function(name, entries, only_for = NULL) {
    r <- reused$originals[[name]]
    function(...) {
      if (is.null(only_for) || identical(sys.function(sys.parent()), only_for)) {
        args <- list(...)
        for (e in entries) if (identical(args, e[[1L]], num.eq = FALSE)) {
          reused$hits <<- reused$hits + 1L
          return(e[[2L]])
        }
      }
      r(...)
    }
  }
  remember <- function(f, h) {
    names <- c("x.unscaled", "distr", "hcr", "ddr", "Rowv", "distc", "hcc", "ddc", "Colv")
    if (!all(vapply(names, exists, NA, envir = f, inherits = FALSE))) return(invisible())
    v <- mget(names, envir = f)
    # What went in: the data before its reordering; and what came out, as
    # the call used it.
    if (!identical(stats::order.dendrogram(v$ddr), h$rowInd) ||
        !identical(stats::order.dendrogram(v$ddc), h$colInd)) return(invisible())
    x <- v$x.unscaled[order(h$rowInd), order(h$colInd), drop = FALSE]
    reused <<- list(hits = 0L, originals = mget(c("dist", "hclust", "as.dendrogram", "reorder"),
                                                envir = imports()))
    # The dendrogram R makes of a tree is reordered at once by the call:
    # only for the call itself does the making give the reordered one.
    set_imports(list(
      dist = remembered("dist", list(list(list(x), v$distr), list(list(t(x)), v$distc))),
      hclust = remembered("hclust", list(list(list(v$distr), v$hcr), list(list(v$distc), v$hcc))),
      as.dendrogram = remembered("as.dendrogram", list(list(list(v$hcr), v$ddr),
                                                       list(list(v$hcc), v$ddc)),
                                 only_for = watched[["heatmap.2"]]),
      reorder = remembered("reorder", list(list(list(v$ddr, v$Rowv), v$ddr),
                                           list(list(v$ddc, v$Colv), v$ddc)))))
  }
  forget <- function() {
    if (!is.null(reused)) set_imports(reused$originals)
    reused <<- NULL
  }
  finish <- function(kind, h) {
    first <- is.null(reused)
    if (is.list(h)) tryCatch(tell(kind, h), error = function(e) NULL)
    tryCatch(forget(), error = function(e) NULL)
    if (first && is.list(h) && kind == "heatmap.2")
      tryCatch(remember(frame, h), error = function(e) tryCatch(forget(), error = function(e) NULL))
    frame <<- NULL
    panels <<- NULL
  }
  before_plot <- function() {
    for (i in rev(seq_len(sys.nframe()))) {
      kind <- Find(function(k) identical(sys.function(i), watched[[k]]), names(watched))
      if (is.null(kind)) next
      if (identical(sys.frame(i), frame)) return(note_panel())
      frame <<- sys.frame(i)
      panels <<- list()
      exit <- bquote(.(finish)(.(kind), returnValue(.(none))))
      return(do.call(on.exit, list(exit, add = TRUE), envir = frame))
    }
  }
  watch <- function(pkg, name) setHook(packageEvent(pkg, "attach"), function(...) tryCatch(
    watched[[name]] <<- get(name, envir = as.environment(paste0("package:", pkg))),
    error = function(e) NULL))
  setHook("before.plot.new", function() tryCatch(before_plot(), error = function(e) NULL))
  watch("gplots", "heatmap.2")
  watch("stats", "heatmap")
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

namespace {

// A folder only this user may enter, or nothing: the user's own runtime
// folder (XDG_RUNTIME_DIR), when it is that, else the temporary folder.
std::string private_base() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (runtime != nullptr && runtime[0] == '/' && lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == getuid() && (st.st_mode & 077) == 0)
    return runtime;
  std::error_code ec;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  return ec ? "/tmp" : tmp.string();
}

}  // namespace

MapProfile::MapProfile() {
  std::string name = private_base() + "/brindlewoodcraft5-XXXXXX";
  if (mkdtemp(name.data()) == nullptr) {
    problem_ = {
        "cannot make a folder in " + name.substr(0, name.rfind('/')) + ": " + std::strerror(errno),
        ""};
    return;
  }
  // Held open from now on, the folder is reached through its descriptor,
  // which R inherits: in a temporary folder that anyone may write (and
  // without the sticky bit), another user could rename it away and put a
  // profile of their own at its name before R reads it. The descriptor
  // stays on the folder made here, which is this user's alone.
  fd_ = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0 || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
    problem_ = {"cannot hold the folder " + name + ": " + std::strerror(fd_ < 0 ? errno : EPERM),
                ""};
    rmdir(name.c_str());
    return;
  }
#if defined(__linux__)
  dir_ = "/dev/fd/" + std::to_string(fd_);
#else
  dir_ = name;
#endif
  profile_ = dir_ + "/profile.R";
  report_ = dir_ + "/map.txt";
  // R's own session folder inside it, so that nothing of R's is left
  // beside it when R is stopped or killed.
  tmp_ = dir_ + "/tmp";
  if (mkdir(tmp_.c_str(), 0700) != 0)
    problem_ = {"cannot make " + tmp_ + ": " + std::strerror(errno), ""};
  else if (const int err =
               platform::write_whole_file(profile_, map_profile_text(report_, site_profile_of_r())))
    problem_ = {"cannot write " + profile_ + ": " + std::strerror(err), ""};
}

MapProfile::~MapProfile() {
  if (fd_ < 0) return;
  std::error_code ec;
  // What the folder holds, through its descriptor; then the folder, at
  // whatever name it now has.
  for (const auto& e : std::filesystem::directory_iterator(dir_ + "/", ec))
    std::filesystem::remove_all(e.path(), ec);
#if defined(__linux__)
  char at[4096];
  const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd_)).c_str(), at, sizeof at - 1);
  if (n > 0) rmdir(std::string(at, static_cast<size_t>(n)).c_str());
#else
  rmdir(dir_.c_str());
#endif
  close(fd_);
}

std::vector<std::string> MapProfile::environment() const {
  return {"R_PROFILE=" + profile_, "TMPDIR=" + tmp_};
}

DataProblem MapProfile::report(long long limit, std::string* text) const {
  struct stat st;
  if (stat(report_.c_str(), &st) != 0 && errno == ENOENT)
    return {
        "cannot be read: R wrote none: temp.R's plot call did not run as gplots or R made it "
        "(traced or replaced in a profile, say), or R read no profile of the program's (a "
        ".Renviron that sets R_PROFILE)",
        ""};
  std::string why;
  if (!platform::read_small_file(report_, limit, text, &why)) return {"cannot be read: " + why, ""};
  return {};
}
