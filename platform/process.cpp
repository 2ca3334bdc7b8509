// The processes a command runs as: starting it through /bin/sh in a process
// group of its own, the program's signal handling meanwhile, and reaping.
#include "platform/process.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

extern char** environ;

namespace platform {

namespace {

// What the handlers reach: the group that terminal signals go to, the
// signal that asks the program to end, and the descriptor that wakes the
// waiting loop.
volatile sig_atomic_t forward_group = 0;
volatile sig_atomic_t got_ending = 0;
volatile sig_atomic_t wake = -1;

void forward_signal(int sig) {
  if (forward_group > 0) kill(-forward_group, sig);
}

void wake_the_loop() {
  const int saved = errno;
  if (write(wake, "x", 1) < 0) {
  }  // a full pipe has said it already
  errno = saved;
}

void note_child_ended(int) { wake_the_loop(); }

void note_ending(int sig) {
  got_ending = sig;
  wake_the_loop();
}

struct sigaction handler(void (*fn)(int), int flags) {
  struct sigaction a = {};
  a.sa_handler = fn;
  a.sa_flags = flags;
  sigemptyset(&a.sa_mask);
  return a;
}

// The signals whose default action ends a process at once (and sometimes
// dumps its core), other than the terminal's SIGINT and SIGQUIT, which go
// to the command, and those that a fault of the program's own raises.
std::vector<int> ending_signals() {
  std::vector<int> s = {SIGHUP,    SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                        SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};
#if defined(SIGPOLL)
  s.push_back(SIGPOLL);
#endif
#if defined(SIGPWR)
  s.push_back(SIGPWR);
#endif
#if defined(SIGSTKFLT)
  s.push_back(SIGSTKFLT);
#endif
#if defined(SIGRTMIN)
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) s.push_back(sig);
#endif
  return s;
}

// The program's environment with messages asked for in English, and
// `added` ("NAME=value" each) in place of what it holds of those names.
std::vector<char*> english_environment(std::vector<std::string>& store,
                                       std::vector<std::string> added) {
  added.push_back("LANGUAGE=en");
  const auto replaced = [&](const char* e) {
    for (const std::string& a : added)
      if (std::strncmp(e, a.c_str(), a.find('=') + 1) == 0) return true;
    return false;
  };
  for (char** e = environ; *e != nullptr; ++e)
    if (!replaced(*e)) store.push_back(*e);
  store.insert(store.end(), added.begin(), added.end());
  std::vector<char*> env;
  for (std::string& s : store) env.push_back(s.data());
  env.push_back(nullptr);
  return env;
}

// Starts `argv` (argv[0] a full path) in a process group of its own, with
// messages in English and `environment` added, the signals in `defaults`
// at their usual handling and `mask` blocked, and its standard error on
// `err_fd`; where the platform can, it is killed should this program end
// first, however it ends, so that no run of R outlives the program that
// waits for it. 0, or the error number.
int start_child(const std::vector<std::string>& argv, pid_t* pid,
                const std::vector<std::string>& environment, const sigset_t& defaults,
                const sigset_t& mask, int err_fd) {
  std::vector<std::string> args = argv;
  std::vector<char*> c_args;
  for (std::string& a : args) c_args.push_back(a.data());
  c_args.push_back(nullptr);
  std::vector<std::string> env_store;
  std::vector<char*> env = english_environment(env_store, environment);
  const pid_t parent = getpid();
  // Why the child could not start, told through a pipe that its exec closes.
  int report[2];
  if (pipe(report) != 0) return errno;
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  fcntl(report[1], F_SETFD, FD_CLOEXEC);
  const pid_t child = fork();
  if (child < 0) {
    const int err = errno;
    close(report[0]), close(report[1]);
    return err;
  }
  if (child == 0) {
    // Only what is safe between fork and exec.
    close(report[0]);
    setpgid(0, 0);
#if defined(__linux__)
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
#endif
    struct sigaction usual = {};
    usual.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
      if (sigismember(&defaults, sig) == 1) sigaction(sig, &usual, nullptr);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (err_fd != STDERR_FILENO) dup2(err_fd, STDERR_FILENO);
    execve(c_args[0], c_args.data(), env.data());
    const int err = errno;
    (void)!write(report[1], &err, sizeof err);
    _exit(127);
  }
  close(report[1]);
  // The group is the child's from the start, whichever of the two runs
  // first.
  setpgid(child, child);
  int err = 0;
  ssize_t got;
  while ((got = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof err)) {
    waitpid(child, nullptr, 0);
    return err;
  }
  *pid = child;
  return 0;
}

}  // namespace

void adopt_orphans() {
#if defined(__linux__)
  prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

RunSignals::RunSignals(int wake_fd) {
  wake = wake_fd;
  got_ending = 0;
  forward_group = 0;
  const struct sigaction forward = handler(forward_signal, SA_RESTART);
  const struct sigaction ended = handler(note_child_ended, SA_RESTART | SA_NOCLDSTOP);
  const struct sigaction ending = handler(note_ending, SA_RESTART);
  sigaction(SIGINT, nullptr, &old_int_);
  sigaction(SIGQUIT, nullptr, &old_quit_);
  pass_int_ = old_int_.sa_handler != SIG_IGN;
  pass_quit_ = old_quit_.sa_handler != SIG_IGN;
  if (pass_int_) sigaction(SIGINT, &forward, nullptr);
  if (pass_quit_) sigaction(SIGQUIT, &forward, nullptr);
  sigaction(SIGCHLD, &ended, &old_chld_);
  for (int sig : ending_signals())
    if (sigaction(sig, nullptr, &old_ending_[sig]) == 0 && old_ending_[sig].sa_handler == SIG_DFL)
      caught_[sig] = sigaction(sig, &ending, nullptr) == 0;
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

RunSignals::~RunSignals() {
  sigaction(SIGINT, &old_int_, nullptr);
  sigaction(SIGQUIT, &old_quit_, nullptr);
  sigaction(SIGCHLD, &old_chld_, nullptr);
  for (int sig = 1; sig < NSIG; ++sig)
    if (caught_[sig]) sigaction(sig, &old_ending_[sig], nullptr);
  sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
  forward_group = 0;
  wake = -1;
}

void RunSignals::pass_terminal_signals(pid_t group) {
  forward_group = group;
  sigprocmask(SIG_UNBLOCK, &terminal_, nullptr);
}

int RunSignals::ending_signal() const { return got_ending; }

void RunSignals::child_start(sigset_t* defaults_out, sigset_t* mask_out) const {
  sigset_t defaults, mask = old_mask_;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGCHLD}) sigaddset(&defaults, sig);
  for (int sig = 1; sig < NSIG; ++sig)
    if (caught_[sig]) sigaddset(&defaults, sig);
  if (pass_int_) sigaddset(&defaults, SIGINT);
  if (pass_quit_) sigaddset(&defaults, SIGQUIT);
  for (int sig : {SIGINT, SIGQUIT, SIGCHLD}) sigdelset(&mask, sig);
  *defaults_out = defaults;
  *mask_out = mask;
}

int spawn_shell(const std::string& command, int err_fd, const RunSignals& signals, pid_t* pid,
                const std::vector<std::string>& environment) {
  sigset_t defaults, mask;
  signals.child_start(&defaults, &mask);
  return start_child({"/bin/sh", "-c", command}, pid, environment, defaults, mask, err_fd);
}

bool group_has_open(pid_t group, dev_t dev, ino_t ino) {
#if defined(__linux__)
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return false;
  bool open = false;
  while (const dirent* e = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
    if (pid <= 0 || getpgid(pid) != group) continue;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = opendir(fds.c_str());
    if (d == nullptr) continue;
    while (const dirent* f = readdir(d)) {
      struct stat st;
      if (f->d_name[0] != '.' && stat((fds + "/" + f->d_name).c_str(), &st) == 0 &&
          st.st_dev == dev && st.st_ino == ino)
        open = true;
    }
    closedir(d);
    if (open) break;
  }
  closedir(proc);
  return open;
#else
  (void)group, (void)dev, (void)ino;
  return false;
#endif
}

bool group_alive(pid_t group) {
  while (waitpid(-group, nullptr, WNOHANG) > 0) {
  }
  return kill(-group, 0) == 0 || errno == EPERM;
}

bool reap_ended() {
  pid_t pid;
  while ((pid = waitpid(-1, nullptr, WNOHANG)) > 0) {
  }
  return pid == 0;
}

int signal_of(int status) {
  if (status == -1) return 0;
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  if (WIFEXITED(status) && WEXITSTATUS(status) > 128 && WEXITSTATUS(status) < 128 + NSIG)
    return WEXITSTATUS(status) - 128;
  return 0;
}

}  // namespace platform
