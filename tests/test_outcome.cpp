// How a run of R ended, in the words the program shows: the terminal's
// line for each ending, R's error lines and the hint for the usual causes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "render/r_outcome.h"

namespace {

TEST(RRunProblem, TellsAMissingToolFromAFailedOneAndAStopFromAFailure) {
  const auto ended = [](int status) {
    ShellRun run;
    run.status = status;
    return run;
  };
  ShellRun by_user = ended(SIGTERM), low_memory = ended(W_EXITCODE(137, 0)), not_waited;
  by_user.stopped = Stopped::by_user;
  low_memory.stopped = Stopped::low_memory;
  not_waited.not_run = "could not wait for R: No child processes";
  const struct {
    ShellRun run;
    const char* line;
  } cases[] = {
      {ended(W_EXITCODE(0, 0)), ""},
      {ended(W_EXITCODE(127, 0)),
       "Rscript not found (status 127): install R so that Rscript is on the search path"},
      {ended(W_EXITCODE(1, 0)), "Rscript temp.R failed with status 1; no new heat map was made"},
      {ended(SIGKILL), "Rscript temp.R was stopped by signal 9; no new heat map was made"},
      // Debian's shell reports its child's signal as 128 + n.
      {ended(W_EXITCODE(137, 0)),
       "Rscript temp.R was stopped by signal 9; no new heat map was made"},
      {by_user, "Rscript temp.R was stopped at the user's request; no new heat map was made"},
      {low_memory,
       "Rscript temp.R was stopped: this computer was running out of memory; no new heat map "
       "was made"},
      {not_waited,
       "could not wait for R: No child processes (Rscript temp.R); no new heat map was made"},
  };
  for (const auto& c : cases) EXPECT_EQ(r_run_problem(c.run), c.line) << c.run.status;
  EXPECT_NE(r_failure("d.txt", SaveFormat::tiff, ended(W_EXITCODE(137, 0)))
                .hint.find("run out of memory"),
            std::string::npos);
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
