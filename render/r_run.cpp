// Waiting for R: the toolkit's events flow while the shell runs, its
// standard error is passed on to the program's, and a stop ends its group.
#include "render/r_run.h"

#include <FL/Fl.H>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/process.h"
#include "platform/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

const size_t tail_limit = 16 * 1024;
const double grace_seconds = 2.0;  // between TERM and KILL

// So that none of the processes a run left behind (see adopt_orphans) stays
// a zombie, a look every few seconds while any lives, between runs: a run
// waits for its own, and takes this timer away while it does.
void reap_left_behind(void*) {
  if (platform::reap_ended()) Fl::repeat_timeout(2.0, reap_left_behind);
}

struct Reading {
  int fd;
  std::string tail;
  bool open = true;
};

// Reads what the pipe holds now, passing every byte on and keeping the last
// whole lines; marks the pipe closed at its end.
void read_available(Reading& r) {
  char buf[8192];
  for (;;) {
    const ssize_t n = read(r.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) r.open = false;
    if (n <= 0) return;
    platform::pass_on(buf, static_cast<size_t>(n));
    r.tail.append(buf, static_cast<size_t>(n));
    if (r.tail.size() > 2 * tail_limit) {
      const size_t cut = r.tail.find('\n', r.tail.size() - tail_limit);
      r.tail.erase(0, cut == std::string::npos ? r.tail.size() - tail_limit : cut + 1);
    }
  }
}

void on_stderr(int, void* data) {
  Reading& r = *static_cast<Reading*>(data);
  read_available(r);
  if (!r.open) Fl::remove_fd(r.fd);
}

void on_wake(int fd, void*) {
  char buf[64];
  while (read(fd, buf, sizeof buf) > 0) {
  }
}

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Lets the toolkit's events flow until the shell `pid` has ended, stopping
// its group when asked to or when memory runs low. What was stopped must
// be gone before the caller tidies up, so then the loop also waits for the
// rest of the group, for a while.
void wait_for_shell(pid_t pid, const RunWatch& watch, const platform::RunSignals& signals,
                    ShellRun* run) {
  const Clock::time_point start = Clock::now();
  Clock::time_point term_sent, memory_checked = start;
  bool ended = false, killed = false;
  bool starting = static_cast<bool>(watch.starting);
  while (!ended || (run->stopped != Stopped::no && platform::group_alive(pid) &&
                    seconds_since(term_sent) < grace_seconds + 1)) {
    // Close looks while the command starts, and while a stopped group ends.
    Fl::wait(starting || run->stopped != Stopped::no ? 0.01 : 0.25);
    // Before the look at a stop: a Cancel pressed while the progress
    // window draws is seen now, not a wait later.
    if (watch.tick) watch.tick(seconds_since(start));
    if (starting) starting = watch.starting(pid);
    if (!ended) {
      int status;
      const pid_t w = waitpid(pid, &status, WNOHANG);
      if (w == pid) {
        ended = true;
        run->status = status;
      } else if (w < 0 && errno != EINTR) {
        ended = true;
        run->not_run = std::string("could not wait for R: ") + std::strerror(errno);
      }
    }
    if (run->stopped == Stopped::no && !ended) {
      Stopped asked = watch.stop_asked ? watch.stop_asked() : Stopped::no;
      if (watch.memory_low && seconds_since(memory_checked) > 0.5) {
        memory_checked = Clock::now();
        if (watch.memory_low()) asked = Stopped::low_memory;
      }
      if (signals.ending_signal() != 0) asked = Stopped::program_ending;
      if (asked != Stopped::no) {
        run->stopped = asked;
        term_sent = Clock::now();
        kill(-pid, SIGTERM);
      }
    }
    if (run->stopped != Stopped::no && !killed && seconds_since(term_sent) > grace_seconds) {
      kill(-pid, SIGKILL);
      killed = true;
    }
  }
}

}  // namespace

bool RunWatch::memory_is_low(const platform::Memory& m) {
  return m.total > 0 && m.available < m.total / 20;
}

ShellRun run_passing_stderr(const std::string& command, const RunWatch& watch,
                            const std::vector<std::string>& environment) {
  ShellRun run;
  platform::adopt_orphans();
  Fl::remove_timeout(reap_left_behind);
  int err_pipe[2];
  if (pipe(err_pipe) != 0) {
    run.not_run = std::string("could not make a pipe: ") + std::strerror(errno);
    return run;
  }
  int wake_pipe[2];  // on which the signal handlers wake the event loop
  if (pipe(wake_pipe) != 0) {
    run.not_run = std::string("could not make a pipe: ") + std::strerror(errno);
    close(err_pipe[0]);
    close(err_pipe[1]);
    return run;
  }
  for (int fd : {err_pipe[0], err_pipe[1], wake_pipe[0], wake_pipe[1]})
    fcntl(fd, F_SETFD, FD_CLOEXEC);  // the copy on the child's fd 2 stays open
  for (int fd : {err_pipe[0], wake_pipe[0], wake_pipe[1]})
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

  platform::RunSignals signals(wake_pipe[1]);
  pid_t pid;
  const int spawned = platform::spawn_shell(command, err_pipe[1], signals, &pid, environment);
  close(err_pipe[1]);
  Reading reading{err_pipe[0], {}, true};
  if (spawned != 0) {
    run.not_run = std::string("could not start /bin/sh: ") + std::strerror(spawned);
  } else {
    signals.pass_terminal_signals(pid);
    Fl::add_fd(reading.fd, FL_READ, on_stderr, &reading);
    Fl::add_fd(wake_pipe[0], FL_READ, on_wake, nullptr);
    wait_for_shell(pid, watch, signals, &run);
    // The shell has ended: take what its pipe holds now, but do not wait
    // for a process it left behind to close it.
    if (reading.open) {
      Fl::remove_fd(reading.fd);
      read_available(reading);
    }
    Fl::remove_fd(wake_pipe[0]);
    run.err_tail = reading.tail;
    run.ending_signal = signals.ending_signal();
    if (run.ending_signal != 0 && run.stopped == Stopped::no) run.stopped = Stopped::program_ending;
  }
  if (platform::reap_ended()) Fl::add_timeout(2.0, reap_left_behind);
  close(err_pipe[0]);
  close(wake_pipe[0]);
  close(wake_pipe[1]);
  return run;
}
