// Running R from the toolkit's event loop: its standard error passed on to
// the program's as it comes, its end seen from SIGCHLD, a stop ending its
// whole group.
#include "r/r_run.h"

#include <FL/Fl.H>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/tunables.h"

namespace {

using Clock = std::chrono::steady_clock;

using tunables::close_look_seconds;
using tunables::grace_seconds;
using tunables::look_seconds;
const size_t tail_limit = tunables::r_err_tail_bytes;

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// So that none of the processes a run left behind (see adopt_orphans) stays
// a zombie, a look every few seconds while any lives, between runs: a run
// waits for its own, and takes this timer away while it does.
void reap_left_behind(void*) {
  if (platform::reap_ended()) Fl::repeat_timeout(2.0, reap_left_behind);
}

}  // namespace

struct RRun::State {
  RunWatch watch;
  Done done;
  ShellRun run;
  pid_t pid = 0;
  int err_fd = -1, wake_read = -1, wake_write = -1;
  std::unique_ptr<platform::RunSignals> signals;
  Clock::time_point start = Clock::now(), term_sent, memory_checked = Clock::now();
  bool ended = false, killed = false, finished = false, starting = false;
  bool in_timer = false;  // the timer sets itself again as it ends
};

namespace {

using State = RRun::State;

void on_timer(void* state);

// Reads what standard error's pipe holds now, passing every byte on and
// keeping the last whole lines; false at its end.
bool read_available(State& s) {
  char buf[8192];
  for (;;) {
    const ssize_t n = read(s.err_fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    platform::pass_on(buf, static_cast<size_t>(n));
    std::string& tail = s.run.err_tail;
    tail.append(buf, static_cast<size_t>(n));
    if (tail.size() > 2 * tail_limit) {
      const size_t cut = tail.find('\n', tail.size() - tail_limit);
      tail.erase(0, cut == std::string::npos ? tail.size() - tail_limit : cut + 1);
    }
  }
}

void stop_reading(State& s) {
  if (s.err_fd < 0) return;
  Fl::remove_fd(s.err_fd);
  close(s.err_fd);
  s.err_fd = -1;
}

// Everything of the run let go: its descriptors, timer and signal handling.
void let_go(State& s) {
  stop_reading(s);
  Fl::remove_timeout(on_timer, &s);
  if (s.wake_read >= 0) {
    Fl::remove_fd(s.wake_read);
    close(s.wake_read);
    close(s.wake_write);
    s.wake_read = s.wake_write = -1;
  }
  s.signals.reset();
}

// The run has ended: what its pipe holds now is taken (a process it left
// behind holding the pipe is not waited for), and the caller told.
void finish(State& s) {
  if (s.err_fd >= 0) read_available(s);
  if (s.signals) {
    s.run.ending_signal = s.signals->ending_signal();
    if (s.run.ending_signal != 0 && s.run.stopped == Stopped::no)
      s.run.stopped = Stopped::program_ending;
  }
  let_go(s);
  if (platform::reap_ended()) Fl::add_timeout(2.0, reap_left_behind);
  s.finished = true;
  const RRun::Done done = std::move(s.done);
  const ShellRun run = s.run;
  done(run);  // may delete the run, and `s` with it
}

void send_stop(State& s, Stopped why) {
  if (s.run.stopped != Stopped::no || s.ended || s.pid <= 0) return;
  s.run.stopped = why;
  s.term_sent = Clock::now();
  kill(-s.pid, SIGTERM);
}

// Whether the shell has ended, and after a stop its group too (for a
// while): then the run finishes. True when it has.
bool look(State& s) {
  if (!s.ended) {
    int status;
    const pid_t w = waitpid(s.pid, &status, WNOHANG);
    if (w == s.pid) {
      s.ended = true;
      s.run.status = status;
    } else if (w < 0 && errno != EINTR) {
      s.ended = true;
      s.run.not_run = std::string("could not wait for R: ") + std::strerror(errno);
    }
  }
  if (!s.ended && s.signals->ending_signal() != 0) send_stop(s, Stopped::program_ending);
  if (s.run.stopped != Stopped::no && !s.killed && seconds_since(s.term_sent) > grace_seconds) {
    kill(-s.pid, SIGKILL);
    s.killed = true;
  }
  // What was stopped must be gone before the caller tidies up.
  if (s.ended && (s.run.stopped == Stopped::no || !platform::group_alive(s.pid) ||
                  seconds_since(s.term_sent) > grace_seconds + 1)) {
    finish(s);
    return true;
  }
  return false;
}

void on_stderr(int, void* state) {
  State& s = *static_cast<State*>(state);
  if (!read_available(s)) stop_reading(s);
}

// A child ended, or the program was asked to end.
void on_wake(int fd, void* state) {
  char buf[64];
  while (read(fd, buf, sizeof buf) > 0) {
  }
  look(*static_cast<State*>(state));
}

void on_timer(void* state) {
  State& s = *static_cast<State*>(state);
  s.in_timer = true;
  if (s.watch.tick) s.watch.tick(seconds_since(s.start));
  s.in_timer = false;
  if (s.starting) s.starting = s.watch.starting(s.pid);
  if (s.watch.memory_low && s.run.stopped == Stopped::no && seconds_since(s.memory_checked) > 0.5) {
    s.memory_checked = Clock::now();
    if (s.watch.memory_low()) send_stop(s, Stopped::low_memory);
  }
  if (look(s)) return;
  // Close looks while the command starts, and while a stopped group ends.
  Fl::repeat_timeout(s.starting || s.run.stopped != Stopped::no ? close_look_seconds : look_seconds,
                     on_timer, &s);
}

// A run that could not be started says so from the event loop too.
void on_not_started(void* state) { finish(*static_cast<State*>(state)); }

}  // namespace

bool RunWatch::memory_is_low(const platform::Memory& m) {
  return m.total > 0 && m.available < m.total / 20;
}

RRun::RRun(const std::string& command, RunWatch watch, Done done,
           const std::vector<std::string>& environment)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.watch = std::move(watch);
  s.done = std::move(done);
  s.starting = static_cast<bool>(s.watch.starting);
  platform::adopt_orphans();
  Fl::remove_timeout(reap_left_behind);
  int err_pipe[2], wake_pipe[2];  // the handlers wake the event loop on the second
  if (pipe(err_pipe) != 0) {
    s.run.not_run = std::string("could not make a pipe: ") + std::strerror(errno);
    Fl::add_timeout(0, on_not_started, &s);
    return;
  }
  if (pipe(wake_pipe) != 0) {
    s.run.not_run = std::string("could not make a pipe: ") + std::strerror(errno);
    close(err_pipe[0]);
    close(err_pipe[1]);
    Fl::add_timeout(0, on_not_started, &s);
    return;
  }
  for (int fd : {err_pipe[0], err_pipe[1], wake_pipe[0], wake_pipe[1]})
    fcntl(fd, F_SETFD, FD_CLOEXEC);  // the copy on the child's fd 2 stays open
  for (int fd : {err_pipe[0], wake_pipe[0], wake_pipe[1]})
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  s.err_fd = err_pipe[0];
  s.wake_read = wake_pipe[0];
  s.wake_write = wake_pipe[1];
  s.signals = std::make_unique<platform::RunSignals>(s.wake_write);
  const int spawned = platform::spawn_shell(command, err_pipe[1], *s.signals, &s.pid, environment);
  close(err_pipe[1]);
  if (spawned != 0) {
    s.pid = 0;
    s.run.not_run = std::string("could not start /bin/sh: ") + std::strerror(spawned);
    Fl::add_timeout(0, on_not_started, &s);
    return;
  }
  s.signals->pass_terminal_signals(s.pid);
  Fl::add_fd(s.err_fd, FL_READ, on_stderr, &s);
  Fl::add_fd(s.wake_read, FL_READ, on_wake, &s);
  Fl::add_timeout(s.starting ? close_look_seconds : look_seconds, on_timer, &s);
}

RRun::~RRun() {
  State& s = *state_;
  Fl::remove_timeout(on_not_started, &s);
  if (s.finished) return;
  if (s.pid > 0 && !s.ended) {
    kill(-s.pid, SIGKILL);
    waitpid(s.pid, nullptr, 0);
  }
  if (s.pid > 0) kill(-s.pid, SIGKILL);  // what the shell left of its group
  let_go(s);
}

void RRun::stop(Stopped why) {
  State& s = *state_;
  send_stop(s, why);
  // The looks come close while the group ends.
  if (!s.finished && !s.in_timer && s.pid > 0) {
    Fl::remove_timeout(on_timer, &s);
    Fl::add_timeout(close_look_seconds, on_timer, &s);
  }
}
