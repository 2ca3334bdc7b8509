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

#include "harness/gui.h"
#include "render/r_run.h"

// Last: the toolkit's X11 headers define macros that clash with the test
// framework's names.
#include <FL/Fl.H>

namespace {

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
    const auto [run, err] = run_capturing_stderr(std::string("(sleep 0.5; kill -") + sig +
                                                 " $PPID) & exec sleep 5");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(signal_of(run.status), sig[0] == 'I' ? SIGINT : SIGQUIT) << run.status;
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
  Fl::add_timeout(0.2, [](void* done) { *static_cast<bool*>(done) = true; }, &fired);
  double last_tick = 0;
  RunWatch watch;
  watch.tick = [&](double elapsed) { last_tick = elapsed; };
  // A process left behind still holds standard error: the run ends with
  // the shell all the same.
  const auto start = std::chrono::steady_clock::now();
  const ShellRun run = run_passing_stderr(
      "sleep 1; (sleep 30 &); echo done >&2; echo \"$LANGUAGE\" >&2; exit 4", watch);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(fired);
  EXPECT_GT(last_tick, 0.9);
  EXPECT_EQ(run.status, W_EXITCODE(4, 0));
  // R is asked for English whatever the program's language.
  EXPECT_EQ(run.err_tail, "done\nen\n");
  gui::sh("pkill -f 'sleep 30' || true");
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
    watch.tick = [&](double elapsed) {
      if (c.by_user && elapsed > 0.5) stop_running_command();
    };
    const auto start = std::chrono::steady_clock::now();
    const ShellRun run = run_passing_stderr(c.command, watch);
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

// What real R printed for the usual failures.
const char* const read_table_error =
    "Error in read.table(infile, header = TRUE, sep = \"\", stringsAsFactors = FALSE) : \n"
    "  more columns than column names\n"
    "Calls: Brindlewoodcraft -> read.table\n"
    "Execution halted\n";
const char* const gplots_missing =
    "Installing package into '/usr/local/lib/R/site-library'\n"
    "Warning: unable to access index for repository https://cloud.r-project.org/src/contrib:\n"
    "  cannot open URL 'https://cloud.r-project.org/src/contrib/PACKAGES'\n"
    "Loading required package: gplots\n"
    "Error in heatmap.2(genexp, trace = \"none\", dendrogram = \"both\", Rowv = TRUE,  : \n"
    "  could not find function \"heatmap.2\"\n"
    "Calls: Brindlewoodcraft\n"
    "In addition: Warning messages:\n"
    "1: package 'gplots' is not available for this version of R\n"
    "2: In library(package, lib.loc = lib.loc, character.only = TRUE, logical.return = TRUE,  :\n"
    "  there is no package called \xe2\x80\x98gplots\xe2\x80\x99\n"
    "Execution halted\n";
const char* const folder_not_writable =
    "Loading required package: gplots\n"
    "Error in plot.new() : could not open file '/data/x.txt.jpg'\n"
    "Calls: Brindlewoodcraft ... image -> image.default -> plot -> plot.default -> plot.new\n"
    "Execution halted\n"
    "TIFFOpen: /data/x.txt.tif: Permission denied.\n";
const char* const data_gone =
    "Error in file(file, \"rt\") : cannot open the connection\n"
    "Calls: Brindlewoodcraft -> read.table -> file\n"
    "In addition: Warning message:\n"
    "In file(file, \"rt\") :\n"
    "  cannot open file '/data/x.txt': No such file or directory\n"
    "Execution halted\n";

TEST(RErrorLines, KeepRsErrorFromItsErrorLineOn) {
  EXPECT_EQ(r_error_lines(read_table_error),
            (std::vector<std::string>{"Error in read.table(infile, header = TRUE, sep = \"\", "
                                      "stringsAsFactors = FALSE) : ",
                                      "  more columns than column names"}));
  const std::vector<std::string> gplots = r_error_lines(gplots_missing, 4);
  ASSERT_EQ(gplots.size(), 4u);
  EXPECT_EQ(gplots[1], "  could not find function \"heatmap.2\"");
  EXPECT_EQ(gplots[2], "In addition: Warning messages:");
  // Without an error line, the last lines.
  EXPECT_EQ(r_error_lines("one\ntwo\nthree\n\n", 2), (std::vector<std::string>{"two", "three"}));
  EXPECT_TRUE(r_error_lines("").empty());
}

TEST(RErrorHint, NamesTheUsualCauses) {
  const struct {
    const char* err;
    const char* hint;
  } cases[] = {
      {"Error in read.table(...) : \n  no lines available in input\n", "The data file is empty."},
      {"Error in heatmap.2(...) : \n  `x' must have at least 2 rows and 2 columns\n",
       "fewer than two rows or two numeric columns"},
      {read_table_error, "more fields than the header"},
      {"Error in scan(...) : \n  line 6 did not have 3 elements\n", "fewer fields"},
      {"Error in scan(...) : \n  line 1 did not have 4 elements\nIn addition: Warning message:\n"
       "In read.table(\"q.txt\", header = TRUE) :\n  incomplete final line found by "
       "readTableHeader on 'q.txt'\n",
       "never closed"},
      {"Error in hclustfun(distr) : NA/NaN/Inf in foreign function call (arg 10)\n",
       "choose Simple Heatmap"},
      {"Error in (function (side, at = NULL, ... : \n  no locations are finite\n",
       "All values are equal or missing"},
      {gplots_missing, "install r-cran-gplots"},
      {folder_not_writable, "its folder cannot be written"},
      {data_gone, "The data file cannot be read"},
      {"Error: something new\n", ""},
  };
  for (const auto& c : cases) {
    const std::string hint = r_error_hint(c.err);
    EXPECT_NE(hint.find(c.hint), std::string::npos) << c.err << "\n-> " << hint;
    if (*c.hint == '\0') {
      EXPECT_EQ(hint, "");
    }
  }
}

}  // namespace
