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

// A child's start: its signal handling and its descriptors, which the
// caller sets.
struct Start {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  Start() {
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
  }
  ~Start() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  Start(const Start&) = delete;
  Start& operator=(const Start&) = delete;

  // Starts `argv` (argv[0] found on the search path) in a process group
  // of its own, with messages in English and `environment` added; 0, or
  // the error number.
  int spawn(const std::vector<std::string>& argv, pid_t* pid,
            const std::vector<std::string>& environment = {}) {
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    std::vector<std::string> args = argv;
    std::vector<char*> c_args;
    for (std::string& a : args) c_args.push_back(a.data());
    c_args.push_back(nullptr);
    std::vector<std::string> env_store;
    std::vector<char*> env = english_environment(env_store, environment);
    return posix_spawnp(pid, c_args[0], &actions, &attr, c_args.data(), env.data());
  }
};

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

void RunSignals::child_start(posix_spawnattr_t* attr) const {
  sigset_t defaults, mask = old_mask_;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGCHLD}) sigaddset(&defaults, sig);
  for (int sig = 1; sig < NSIG; ++sig)
    if (caught_[sig]) sigaddset(&defaults, sig);
  if (pass_int_) sigaddset(&defaults, SIGINT);
  if (pass_quit_) sigaddset(&defaults, SIGQUIT);
  for (int sig : {SIGINT, SIGQUIT, SIGCHLD}) sigdelset(&mask, sig);
  posix_spawnattr_setsigdefault(attr, &defaults);
  posix_spawnattr_setsigmask(attr, &mask);
}

int spawn_shell(const std::string& command, int err_fd, const RunSignals& signals, pid_t* pid,
                const std::vector<std::string>& environment) {
  Start start;
  signals.child_start(&start.attr);
  posix_spawn_file_actions_adddup2(&start.actions, err_fd, STDERR_FILENO);
  return start.spawn({"/bin/sh", "-c", command}, pid, environment);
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
