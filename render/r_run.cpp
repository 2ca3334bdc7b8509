// Running R through the command shell with its standard error passed through
// to the program's, and R's error read out of it for a person.
#include "render/r_run.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

extern char** environ;

namespace {

const size_t tail_limit = 16 * 1024;

// Writes all of `n` bytes to standard error; a closed or full terminal
// must not stop the passing on, so failures are dropped.
void pass_on(const char* data, ssize_t n) {
  while (n > 0) {
    const ssize_t w = write(STDERR_FILENO, data, static_cast<size_t>(n));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    data += w;
    n -= w;
  }
}

// Reads the pipe to its end, passing every byte on and keeping the last
// whole lines.
std::string pass_through(int fd) {
  std::string tail;
  char buf[8192];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pass_on(buf, n);
    tail.append(buf, static_cast<size_t>(n));
    if (tail.size() > 2 * tail_limit) {
      const size_t cut = tail.find('\n', tail.size() - tail_limit);
      tail.erase(0, cut == std::string::npos ? tail.size() - tail_limit : cut + 1);
    }
  }
  return tail;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

ShellRun run_passing_stderr(const std::string& command) {
  ShellRun run{-1, {}};
  int fds[2];
  if (pipe(fds) != 0) return run;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);  // the copy on the child's fd 2 stays open

  // As system() waits: SIGINT and SIGQUIT ignored and SIGCHLD blocked
  // here, their usual handling in the child. SIGPIPE is ignored as well,
  // so that a standard error whose reader has gone cannot end the program.
  struct sigaction ignore = {}, old_int, old_quit, old_pipe;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  sigaction(SIGPIPE, &ignore, &old_pipe);
  sigset_t chld, old_mask;
  sigemptyset(&chld);
  sigaddset(&chld, SIGCHLD);
  sigprocmask(SIG_BLOCK, &chld, &old_mask);

  sigset_t defaults;
  sigemptyset(&defaults);
  if (old_int.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (old_quit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  if (old_pipe.sa_handler != SIG_IGN) sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &old_mask);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);

  std::string sh = "sh", c = "-c", line = command;
  char* argv[] = {sh.data(), c.data(), line.data(), nullptr};
  pid_t pid;
  const int spawned = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  close(fds[1]);
  if (spawned == 0) {
    run.err_tail = pass_through(fds[0]);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = status;
  }
  close(fds[0]);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);

  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  sigaction(SIGPIPE, &old_pipe, nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return run;
}

std::vector<std::string> r_error_lines(const std::string& err, size_t max_lines) {
  const std::vector<std::string> lines = lines_of(err);
  size_t from = lines.size();
  for (size_t i = lines.size(); i-- > 0;)
    if (starts_with(lines[i], "Error")) {
      from = i;
      break;
    }
  std::vector<std::string> kept;
  for (size_t i = from; i < lines.size() && kept.size() < max_lines; ++i)
    if (!starts_with(lines[i], "Calls:") && lines[i] != "Execution halted")
      kept.push_back(lines[i]);
  if (from < lines.size()) return kept;

  // No error line: the last lines R wrote.
  for (size_t i = lines.size(); i-- > 0 && kept.size() < max_lines;)
    if (!lines[i].empty() && lines[i] != "Execution halted") kept.insert(kept.begin(), lines[i]);
  return kept;
}

std::string r_error_hint(const std::string& err) {
  const auto has = [&](const char* text) { return err.find(text) != std::string::npos; };
  // Checked in this order: a failed installation of gplots also says
  // "cannot open URL", and the picture devices' errors name no data file.
  if (has("there is no package called") || has("could not find function \"heatmap.2\""))
    return "The R package gplots is missing and could not be installed: install r-cran-gplots "
           "(Debian), or connect to the network and try again.";
  if (has("no lines available in input")) return "The data file is empty.";
  if (has("must have at least 2 rows and 2 columns"))
    return "The table has fewer than two rows or two numeric columns, or its fields are "
           "separated by something other than blanks or tabs.";
  if (has("more columns than column names") || (has(" did not have ") && has(" elements")))
    return "A line has more fields than the header: is there a title or a note above the "
           "header, or a name with a blank that is not quoted?";
  if (has("NA/NaN/Inf in foreign function call"))
    return "A row or column has no usable numbers, or a value is infinite, which clustering "
           "cannot use: remove it, or choose Simple Heatmap.";
  if (has("no locations are finite"))
    return "All values are equal or missing: there is nothing to tell apart by colour.";
  if (has("could not open file") || has("unable to start") || has("unable to open"))
    return "The picture cannot be saved beside the data file: its folder cannot be written. "
           "Copy the data file to a folder of your own.";
  if (has("cannot open file") || has("cannot open the connection"))
    return "The data file cannot be read: it was moved or deleted, or you may not read it.";
  if (has("cannot allocate vector"))
    return "R ran out of memory: try a smaller table, or Simple Heatmap.";
  return {};
}
