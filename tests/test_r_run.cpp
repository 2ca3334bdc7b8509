// Running R with its standard error passed through: the status system()
// would give, every byte on the program's own standard error, the signals a
// waiting program must survive, and R's error and hint read out of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "harness/gui.h"
#include "render/r_run.h"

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

TEST(RunPassingStderr, TheWaitingProgramIgnoresSigintAndSigquit) {
  const auto [run, err] =
      run_capturing_stderr("kill -INT $PPID; kill -QUIT $PPID; sleep 0.2; echo survived >&2");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(err, "survived\n");
  // And they are handled as before once the command has ended.
  struct sigaction now;
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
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
      {"Error in scan(...) : \n  line 6 did not have 3 elements\n", "more fields than the header"},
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
