// Running R through the command shell while the windows go on working, with
// its standard error passed through to the program's, and R's error read
// out of it for a person.
#include "render/r_run.h"

#include <FL/Fl.H>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/process.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const size_t tail_limit = 16 * 1024;
const double grace_seconds = 2.0;  // between TERM and KILL

// The process group of the command being run, for the signal handlers, and
// the pipe that tells the event loop the shell has ended.
volatile sig_atomic_t running_group = 0;
volatile sig_atomic_t ending_signal = 0;  // SIGTERM or SIGHUP, got during the run
int ended_pipe[2] = {-1, -1};
Stopped stop_asked = Stopped::no;

void forward_signal(int sig) {
  if (running_group > 0) kill(-running_group, sig);
}

void wake_the_loop() {
  const int saved = errno;
  if (write(ended_pipe[1], "x", 1) < 0) {
  }  // a full pipe has said it already
  errno = saved;
}

void note_child_ended(int) { wake_the_loop(); }

void note_ending(int sig) {
  ending_signal = sig;
  wake_the_loop();
}

// Writes `n` bytes to standard error as far as it takes them without
// waiting: a closed, full or unread standard error must not hold the
// window, so what it would not take now is dropped.
void pass_on(const char* data, ssize_t n) {
  while (n > 0) {
    pollfd out{STDERR_FILENO, POLLOUT, 0};
    if (poll(&out, 1, 0) != 1 || (out.revents & POLLOUT) == 0) return;
    // A pipe that polls writable takes PIPE_BUF bytes without blocking.
    const ssize_t w =
        write(STDERR_FILENO, data, static_cast<size_t>(std::min<ssize_t>(n, PIPE_BUF)));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    data += w;
    n -= w;
  }
}

// Waits for the processes a run left behind (see adopt_orphans) that have
// ended; true while some still live.
bool reap_ended() {
  pid_t pid;
  while ((pid = waitpid(-1, nullptr, WNOHANG)) > 0) {
  }
  return pid == 0;
}

// So that none stays a zombie, a look every few seconds while any lives,
// between runs (a run waits for its own).
void reap_left_behind(void*) {
  if (running_group == 0 && reap_ended()) Fl::repeat_timeout(2.0, reap_left_behind);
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
    pass_on(buf, n);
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

void on_ended(int fd, void*) {
  char buf[64];
  while (read(fd, buf, sizeof buf) > 0) {
  }
}

// The program's environment with R's messages asked for in English.
std::vector<char*> english_environment(std::vector<std::string>& store) {
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "LANGUAGE=", 9) != 0) store.push_back(*e);
  store.push_back("LANGUAGE=en");
  std::vector<char*> env;
  for (std::string& s : store) env.push_back(s.data());
  env.push_back(nullptr);
  return env;
}

// Whether a process of the group still lives. Its members whose shell has
// ended are the program's own children (see adopt_orphans) and are waited
// for here, so that a dead one does not count.
bool group_alive(pid_t group) {
  while (waitpid(-group, nullptr, WNOHANG) > 0) {
  }
  return kill(-group, 0) == 0 || errno == EPERM;
}

}  // namespace

bool RunWatch::memory_is_low(const platform::Memory& m) {
  return m.total > 0 && m.available < m.total / 20;
}

void stop_running_command() {
  if (running_group > 0 && stop_asked == Stopped::no) stop_asked = Stopped::by_user;
}

int signal_of(int status) {
  if (status == -1) return 0;
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  if (WIFEXITED(status) && WEXITSTATUS(status) > 128 && WEXITSTATUS(status) < 128 + NSIG)
    return WEXITSTATUS(status) - 128;
  return 0;
}

namespace {

// The program's signal handling while a command runs, put back after it.
// SIGINT and SIGQUIT from the terminal are passed to the command, which no
// longer shares the terminal's process group; where the program was
// started with them ignored, the command ignores them too, as under
// system(). SIGCHLD gets a handler of its own, even where the program was
// started with it ignored (where waitpid would find no child).
class RunSignals {
 public:
  RunSignals() {
    struct sigaction forward = {}, ended = {};
    forward.sa_handler = forward_signal;
    forward.sa_flags = SA_RESTART;
    sigemptyset(&forward.sa_mask);
    ended.sa_handler = note_child_ended;
    ended.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&ended.sa_mask);
    sigaction(SIGINT, nullptr, &old_int_);
    sigaction(SIGQUIT, nullptr, &old_quit_);
    pass_int_ = old_int_.sa_handler != SIG_IGN;
    pass_quit_ = old_quit_.sa_handler != SIG_IGN;
    if (pass_int_) sigaction(SIGINT, &forward, nullptr);
    if (pass_quit_) sigaction(SIGQUIT, &forward, nullptr);
    sigaction(SIGCHLD, &ended, &old_chld_);
    struct sigaction ending = {};
    ending.sa_handler = note_ending;
    ending.sa_flags = SA_RESTART;
    sigemptyset(&ending.sa_mask);
    sigaction(SIGTERM, &ending, &old_term_);
    sigaction(SIGHUP, &ending, &old_hup_);
    ending_signal = 0;
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigprocmask(SIG_UNBLOCK, &chld, &old_mask_);
    // Held until the handler knows where to send them.
    sigemptyset(&terminal_);
    sigaddset(&terminal_, SIGINT);
    sigaddset(&terminal_, SIGQUIT);
    sigprocmask(SIG_BLOCK, &terminal_, nullptr);
  }
  ~RunSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
    sigaction(SIGCHLD, &old_chld_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
    sigaction(SIGHUP, &old_hup_, nullptr);
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  // Once the command's group is known.
  void pass_terminal_signals() { sigprocmask(SIG_UNBLOCK, &terminal_, nullptr); }

  // The child starts with the usual handling of every signal the program
  // ignores or catches, and none of them blocked.
  void child_start(posix_spawnattr_t* attr) const {
    sigset_t defaults, mask = old_mask_;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGCHLD, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
    if (pass_int_) sigaddset(&defaults, SIGINT);
    if (pass_quit_) sigaddset(&defaults, SIGQUIT);
    for (int sig : {SIGINT, SIGQUIT, SIGCHLD}) sigdelset(&mask, sig);
    posix_spawnattr_setsigdefault(attr, &defaults);
    posix_spawnattr_setsigmask(attr, &mask);
  }

 private:
  struct sigaction old_int_, old_quit_, old_chld_, old_term_, old_hup_;
  bool pass_int_, pass_quit_;
  sigset_t old_mask_, terminal_;
};

// Starts /bin/sh -c `command` in a process group of its own, its standard
// error on `err_fd`; 0 or the error.
int spawn_shell(const std::string& command, int err_fd, const RunSignals& signals, pid_t* pid) {
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  signals.child_start(&attr);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
  std::string sh = "sh", c = "-c", line = command;
  char* argv[] = {sh.data(), c.data(), line.data(), nullptr};
  std::vector<std::string> env_store;
  std::vector<char*> env = english_environment(env_store);
  const int spawned = posix_spawn(pid, "/bin/sh", &actions, &attr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return spawned;
}

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// Lets the toolkit's events flow until the shell `pid` has ended, stopping
// its group when asked to or when memory runs low. What was stopped must
// be gone before the caller tidies up, so then the loop also waits for the
// rest of the group, for a while.
void wait_for_shell(pid_t pid, const RunWatch& watch, ShellRun* run) {
  const Clock::time_point start = Clock::now();
  Clock::time_point term_sent, memory_checked = start;
  bool ended = false, killed = false;
  while (!ended || (run->stopped != Stopped::no && group_alive(pid) &&
                    seconds_since(term_sent) < grace_seconds + 1)) {
    Fl::wait(0.25);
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
      if (seconds_since(memory_checked) > 0.5) {
        memory_checked = Clock::now();
        if (watch.memory_low && watch.memory_low()) stop_asked = Stopped::low_memory;
      }
      if (ending_signal != 0) stop_asked = Stopped::program_ending;
      if (stop_asked != Stopped::no) {
        run->stopped = stop_asked;
        term_sent = Clock::now();
        kill(-pid, SIGTERM);
      }
    }
    if (run->stopped != Stopped::no && !killed && seconds_since(term_sent) > grace_seconds) {
      kill(-pid, SIGKILL);
      killed = true;
    }
    if (watch.tick) watch.tick(seconds_since(start));
  }
}

}  // namespace

ShellRun run_passing_stderr(const std::string& command, const RunWatch& watch) {
  ShellRun run;
  platform::adopt_orphans();
  if (running_group != 0) {
    run.not_run = "another run of R is under way";
    return run;
  }
  int err_pipe[2];
  if (pipe(err_pipe) != 0) {
    run.not_run = std::string("could not make a pipe: ") + std::strerror(errno);
    return run;
  }
  if (pipe(ended_pipe) != 0) {
    run.not_run = std::string("could not make a pipe: ") + std::strerror(errno);
    close(err_pipe[0]);
    close(err_pipe[1]);
    return run;
  }
  for (int fd : {err_pipe[0], err_pipe[1], ended_pipe[0], ended_pipe[1]})
    fcntl(fd, F_SETFD, FD_CLOEXEC);  // the copy on the child's fd 2 stays open
  for (int fd : {err_pipe[0], ended_pipe[0], ended_pipe[1]})
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

  RunSignals signals;
  pid_t pid;
  const int spawned = spawn_shell(command, err_pipe[1], signals, &pid);
  close(err_pipe[1]);
  Reading reading{err_pipe[0], {}, true};
  if (spawned != 0) {
    run.not_run = std::string("could not start /bin/sh: ") + std::strerror(spawned);
  } else {
    running_group = pid;
    signals.pass_terminal_signals();
    stop_asked = Stopped::no;
    Fl::add_fd(reading.fd, FL_READ, on_stderr, &reading);
    Fl::add_fd(ended_pipe[0], FL_READ, on_ended, nullptr);
    wait_for_shell(pid, watch, &run);
    // The shell has ended: take what its pipe holds now, but do not wait
    // for a process it left behind to close it.
    if (reading.open) {
      Fl::remove_fd(reading.fd);
      read_available(reading);
    }
    Fl::remove_fd(ended_pipe[0]);
    running_group = 0;
    run.err_tail = reading.tail;
    run.ending_signal = ending_signal;
    if (ending_signal != 0 && run.stopped == Stopped::no) run.stopped = Stopped::program_ending;
    Fl::remove_timeout(reap_left_behind);
    if (reap_ended()) Fl::add_timeout(2.0, reap_left_behind);
  }
  close(err_pipe[0]);
  close(ended_pipe[0]);
  close(ended_pipe[1]);
  return run;
}
