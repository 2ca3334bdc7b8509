// Running R with its standard error passed through: the status system()
// would give, every byte on the program's own standard error, the events
// and signals a waiting program must handle, stopping, and R's error and
// hint read out of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "harness/support.h"
#include "platform/process.h"
#include "r/r_run.h"

// Last: the toolkit's X11 headers define macros that clash with the test
// framework's names.
#include <FL/Fl.H>

namespace {

// Runs `command` to its end, the event loop turning meanwhile, as the
// program's own loop does; `run`, if given, is where the run is while it
// goes (to stop it, say).
ShellRun run_passing_stderr(const std::string& command, RunWatch watch = {}, RRun** run = nullptr) {
  std::optional<ShellRun> ended;
  RRun r(command, std::move(watch), [&](const ShellRun& e) { ended = e; });
  if (run != nullptr) *run = &r;
  while (!ended) Fl::wait(1);
  return *ended;
}

// Runs `command` with the program's standard error sent to a file; returns
// the run and what reached that file.
std::pair<ShellRun, std::string> run_capturing_stderr(const std::string& command) {
  gui::TempDir dir;
  const gui::fs::path file = dir.path() / "stderr";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, STDERR_FILENO);
  close(fd);
  ShellRun run = run_passing_stderr(command);
  dup2(saved, STDERR_FILENO);
  close(saved);
  return {run, gui::read_text(file)};
}

TEST(RunPassingStderr, GivesSystemsStatusAndPassesEveryByteOn) {
  // 300 KB of standard error, more than a pipe holds, with bytes of every
  // value and no line feed at the end; standard output is left alone.
  const std::string noisy =
      "head -c 300000 /dev/urandom > blob; cat blob >&2; echo out; printf 'last words' >&2; "
      "exit 3";
  const struct {
    const char* name;
    std::string command;
  } cases[] = {
      {"a failing command", noisy},
      {"success", "echo fine >&2"},
      {"a missing tool", "no-such-tool-here"},
      {"a signal", "kill -KILL $$"},
      {"SIGINT reaches the command", "kill -INT $$"},
  };
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [run, err] = run_capturing_stderr(c.command);
    if (c.command == noisy) {
      EXPECT_TRUE(err == gui::read_text("blob") + "last words") << "bytes lost or changed";
      EXPECT_LE(run.err_tail.size(), 32u * 1024);
      EXPECT_EQ(run.err_tail.substr(run.err_tail.size() - 10), "last words");
    } else {
      EXPECT_EQ(run.err_tail, err);
    }
    EXPECT_EQ(run.status, std::system(("{ " + c.command + "\n} 2>/dev/null").c_str()));
  }
}

TEST(RunPassingStderr, TheWaitingProgramPassesSigintAndSigquitOn) {
  // As from a terminal, where R no longer shares the program's process
  // group. (The command is one process by the time the signal comes: dash
  // can lose a signal that arrives while it starts a command.)
  // (Had the program been started with them ignored, the command would
  // ignore them too, as under system(): the test above compares.)
  struct sigaction before_int, before_quit;
  sigaction(SIGINT, nullptr, &before_int);
  sigaction(SIGQUIT, nullptr, &before_quit);
  signal(SIGINT, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  for (const char* sig : {"INT", "QUIT"}) {
    SCOPED_TRACE(sig);
    const auto start = std::chrono::steady_clock::now();
    const auto [run, err] =
        run_capturing_stderr(std::string("(sleep 0.5; kill -") + sig + " $PPID) & exec sleep 5");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(platform::signal_of(run.status), sig[0] == 'I' ? SIGINT : SIGQUIT) << run.status;
    EXPECT_EQ(err, "");
  }
  // And they are handled as before once the command has ended.
  struct sigaction now;
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  sigaction(SIGINT, &before_int, nullptr);
  sigaction(SIGQUIT, &before_quit, nullptr);
}

TEST(RunPassingStderr, KeepsTheToolkitsEventsFlowingAndEndsWithTheShell) {
  // A timer of the toolkit's fires while the command runs, and the watch
  // is told the time.
  bool fired = false;
  Fl::add_timeout(
      0.2, [](void* done) { *static_cast<bool*>(done) = true; }, &fired);
  double last_tick = 0;
  RunWatch watch;
  watch.tick = [&](double elapsed) { last_tick = elapsed; };
  // A process left behind still holds standard error: the run ends with
  // the shell all the same.
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  const auto start = std::chrono::steady_clock::now();
  const ShellRun run = run_passing_stderr(
      "sleep 1; (sleep 30 & echo $! > left); echo done >&2; echo \"$LANGUAGE\" >&2; exit 4", watch);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(fired);
  EXPECT_GT(last_tick, 0.9);
  EXPECT_EQ(run.status, W_EXITCODE(4, 0));
  // R is asked for English whatever the program's language.
  EXPECT_EQ(run.err_tail, "done\nen\n");
  const pid_t left = std::atoi(gui::read_text("left").c_str());
  ASSERT_GT(left, 0);
  kill(left, SIGKILL);
}

TEST(RunPassingStderr, GivesTheStatusWhereSigchldWasIgnored) {
  // As a launcher can leave it; waitpid would otherwise find no child.
  signal(SIGCHLD, SIG_IGN);
  const ShellRun run = run_passing_stderr("exit 5");
  struct sigaction now;
  sigaction(SIGCHLD, nullptr, &now);
  signal(SIGCHLD, SIG_DFL);
  EXPECT_EQ(run.status, W_EXITCODE(5, 0));
  EXPECT_EQ(run.not_run, "");
  EXPECT_EQ(now.sa_handler, SIG_IGN) << "the program's own handling was not given back";
}

TEST(RunPassingStderr, StopsTheCommandAndEverythingUnderIt) {
  const struct {
    const char* name;
    const char* command;
    bool by_user;
  } cases[] = {
      {"Cancel", "sleep 60 & echo $! > pid; wait", true},
      {"Cancel, with TERM ignored", "trap '' TERM; sleep 60 & echo $! > pid; wait", true},
      {"memory running low", "sleep 60 & echo $! > pid; wait", false},
  };
  gui::TempDir dir;
  gui::ScopedCwd cwd(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunWatch watch;
    watch.memory_low = [&] { return !c.by_user; };
    RRun* r = nullptr;
    watch.tick = [&](double elapsed) {
      if (c.by_user && elapsed > 0.5) r->stop(Stopped::by_user);
    };
    const auto start = std::chrono::steady_clock::now();
    const ShellRun run = run_passing_stderr(c.command, watch, &r);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
    EXPECT_EQ(run.stopped, c.by_user ? Stopped::by_user : Stopped::low_memory);
    const pid_t child = std::atoi(gui::read_text("pid").c_str());
    ASSERT_GT(child, 0);
    EXPECT_NE(kill(child, 0), 0) << "a process of the command is still there: "
                                 << gui::read_text("/proc/" + std::to_string(child) + "/stat");
  }
}

TEST(MemoryIsLow, BelowATwentiethOfTheMachinesMemory) {
  const struct {
    long long total, available;
    bool low;
  } cases[] = {{0, 0, false}, {1000, 49, true}, {1000, 50, false}, {1000, 900, false}};
  for (const auto& c : cases)
    EXPECT_EQ(RunWatch::memory_is_low({c.total, c.available}), c.low) << c.available;
  const platform::Memory m = platform::memory_from_meminfo(
      "MemTotal:       24680656 kB\nMemFree:        24007040 kB\nMemAvailable:   "
      "24293604 kB\n");
  EXPECT_EQ(m.total, 24680656LL * 1024);
  EXPECT_EQ(m.available, 24293604LL * 1024);
}

}  // namespace
