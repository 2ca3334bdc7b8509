// How a Create ended, in the words the program shows: the terminal's line
// and the message for each ending, R's error lines and the hint for the
// usual causes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "r/outcome.h"

namespace {

// Each case pairs a raw wait status and the marks set on the run with the ending and the exact
// terminal line they must give. Several cases share a status, so they pass only if the marks on
// the run are looked at as well as the status.
TEST(OutcomeOfRun, TellsAMissingToolFromAFailedOneAndAStopFromAFailure) {
  // The status is in the packed form that wait gives: a bare signal number means death by that
  // signal, and an exit code sits one byte higher, so W_EXITCODE(1, 0) is 256 and not 1.
  const auto ended = [](int status) {
    ShellRun run;
    run.status = status;
    return run;
  };
  // low_memory has the same status 137 as the plain killed case below, and by_user and ending both
  // carry SIGTERM; only `stopped` tells them apart, so it has to outrank the status. not_waited
  // keeps the default status, and its ending must come from `not_run`.
  ShellRun by_user = ended(SIGTERM), low_memory = ended(W_EXITCODE(137, 0)), not_waited,
           ending = ended(SIGTERM);
  by_user.stopped = Stopped::by_user;
  low_memory.stopped = Stopped::low_memory;
  not_waited.not_run = "could not wait for R: No child processes";
  ending.stopped = Stopped::program_ending;
  // SIGHUP is signal 1, the number the expected line shows. The status holds SIGTERM, 15, so the
  // line must name the signal recorded here and not the one that ended the run.
  ending.ending_signal = SIGHUP;
  const struct {
    ShellRun run;
    Ending ending;
    // Compared whole, not as a part. A drawn heat map expects an empty line: success has nothing
    // to report here.
    const char* line;
  } cases[] = {
      {ended(W_EXITCODE(0, 0)), Ending::drawn, ""},
      {ended(W_EXITCODE(127, 0)), Ending::rscript_missing,
       "Rscript not found (status 127): install R so that Rscript is on the search path"},
      {ended(W_EXITCODE(1, 0)), Ending::r_error,
       "Rscript temp.R failed with status 1; no new heat map was made"},
      {ended(SIGKILL), Ending::killed,
       "Rscript temp.R was stopped by signal 9; no new heat map was made"},
      // Debian's shell reports its child's signal as 128 + n.
      {ended(W_EXITCODE(137, 0)), Ending::killed,
       "Rscript temp.R was stopped by signal 9; no new heat map was made"},
      {by_user, Ending::stopped,
       "Rscript temp.R was stopped at the user's request; no new heat map was made"},
      {low_memory, Ending::low_memory,
       "Rscript temp.R was stopped: this computer was running out of memory; no new heat map "
       "was made"},
      {ending, Ending::program_ending,
       "Rscript temp.R was stopped: the program was asked to end (signal 1); no new heat map was "
       "made"},
      {not_waited, Ending::not_run,
       "could not wait for R: No child processes (Rscript temp.R); no new heat map was made"},
  };
  for (const auto& c : cases) {
    const Outcome o = outcome_of_run("d.txt", c.run);
    EXPECT_EQ(o.ending, c.ending) << c.line;
    // The status is printed on a mismatch because the expected line, which labels the check above,
    // is empty for the drawn case.
    EXPECT_EQ(words_for(o).line, c.line) << c.run.status;
  }
  // Status 137 without a `stopped` mark: the program did not end R itself, so the hint may only
  // suggest memory as the cause. The ending stays `killed`, not `low_memory`.
  EXPECT_NE(words_for(outcome_of_run("d.txt", ended(W_EXITCODE(137, 0))))
                .message.hint.find("run out of memory"),
            std::string::npos);
}

// The endings found before R, and after it in the pictures, each said the
// same way in the terminal and the window.
TEST(WordsFor, SayEachEndingInTheTerminalAndTheWindow) {
  // Sets only what every ending needs; each case below adds the fields its own words are built
  // from.
  const auto outcome = [](Ending e) {
    Outcome o;
    o.ending = e;
    o.file = "/d/x.txt";
    return o;
  };
  Outcome refused = outcome(Ending::refused);
  // The first text says what is wrong and the second what to do. The terminal joins them with a
  // semicolon as they are, while the window makes sentences of them: "add rows" becomes "Add
  // rows."
  refused.problem = {"has a header but no rows below it", "add rows"};
  Outcome derived = outcome(Ending::derived_not_written);
  // Here `file` is the table that could not be written, not the data file, and the message is
  // expected to carry that path too.
  derived.file = "/d/x.txt.top500.txt";
  derived.problem = {"File exists", "copy the data file to a folder of your own, and try again"};
  Outcome disk = outcome(Ending::disk_short);
  // Both are in bytes and shown in millions: 20'000'000 reads as 20 MB.
  disk.room = 20'000'000;
  disk.need = 77'000'000;
  Outcome script = outcome(Ending::script_not_written);
  script.detail = "Is a directory";
  Outcome cut = outcome(Ending::picture_not_whole);
  // The picture has a field of its own, so the line and the reason can name it while the message's
  // file is still the data file.
  cut.picture = "/d/x.txt.tif";
  cut.detail = "it is cut short (no end chunk)";
  const struct {
    Outcome o;
    const char* line;
    const char* reason;
    // Only the start of the hint is compared. The empty text of the last case matches whatever
    // hint there is.
    const char* hint;
  } cases[] = {
      {refused, "data file /d/x.txt has a header but no rows below it; add rows",
       "The data file has a header but no rows below it.", "Add rows."},
      {derived,
       "cannot write /d/x.txt.top500.txt: File exists; copy the data file to a folder of your "
       "own, and try again",
       "The table of the most variable rows cannot be written: File exists.", "Copy the data"},
      {outcome(Ending::locked_elsewhere),
       "data file /d/x.txt is being drawn in another window of the program",
       "A heat map of this data file is being made in another window of the program.",
       "Wait until it is shown there"},
      {disk, "data file /d/x.txt: its folder has 20 MB free, and the pictures need about 77 MB",
       "The disk of the data file's folder has 20 MB free, and the pictures need about 77 MB.",
       "The disk is full"},
      {script, "cannot write temp.R: Is a directory",
       "The R script temp.R could not be written in the folder the program was started from: "
       "Is a directory.",
       "Start the program from a folder you may write to."},
      {cut,
       "picture /d/x.txt.tif is not whole: it is cut short (no end chunk); no new heat map "
       "was made",
       "R ended, but the picture /d/x.txt.tif it wrote is not whole: it is cut short (no end "
       "chunk).",
       ""},
  };
  for (const auto& c : cases) {
    // The checks below do not print which case they belong to, so the trace adds its line to each
    // failure.
    SCOPED_TRACE(c.line);
    const Words w = words_for(c.o);
    EXPECT_EQ(w.line, c.line);
    EXPECT_EQ(w.message.heading, "No heat map was made");
    EXPECT_EQ(w.message.file, c.o.file);
    EXPECT_EQ(w.message.reason, c.reason);
    EXPECT_EQ(w.message.hint.find(c.hint), 0u) << w.message.hint;
  }
}

// R's picture devices end it with little to say when the disk fills: the
// room measured after the run turns any failure's hint to the disk.
TEST(WordsFor, NameAFullDiskAfterAFailedRun) {
  ShellRun run;
  run.status = W_EXITCODE(1, 0);
  run.err_tail = "Error in dev.off() : \n  could not write\n";
  Outcome o = outcome_of_run("/d/x.txt", run);
  // Room and need are set after outcome_of_run has classified the run, and words_for reads them
  // afresh on each call. With 100 MB free for 77 MB the disk is not blamed; with 1,000 bytes it
  // is.
  o.need = 77'000'000;
  o.room = 100'000'000;
  EXPECT_EQ(words_for(o).message.hint.find("The disk is full"), std::string::npos);
  o.room = 1'000;
  const Words w = words_for(o);
  EXPECT_EQ(w.message.hint.find("The disk is full"), 0u);
  // The disk hint does not push out R's own error text, which is still shown.
  EXPECT_FALSE(w.message.r_lines.empty());
}

// What real R printed for the usual failures.
const char* const read_table_error =
    "Error in read.table(infile, header = TRUE, sep = \"\", stringsAsFactors = FALSE) : \n"
    "  more columns than column names\n"
    "Calls: Brindlewoodcraft -> read.table\n"
    "Execution halted\n";
// Four lines of installation output come before the error, and the reason the package is absent
// only after it, among the warnings.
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
// The error line says only that a file could not be opened; "Permission denied" comes from the
// TIFF library, after R has said it halted.
const char* const folder_not_writable =
    "Loading required package: gplots\n"
    "Error in plot.new() : could not open file '/data/x.txt.jpg'\n"
    "Calls: Brindlewoodcraft ... image -> image.default -> plot -> plot.default -> plot.new\n"
    "Execution halted\n"
    "TIFFOpen: /data/x.txt.tif: Permission denied.\n";
// The error line names no file. The path and the reason stand in the warning below it.
const char* const data_gone =
    "Error in file(file, \"rt\") : cannot open the connection\n"
    "Calls: Brindlewoodcraft -> read.table -> file\n"
    "In addition: Warning message:\n"
    "In file(file, \"rt\") :\n"
    "  cannot open file '/data/x.txt': No such file or directory\n"
    "Execution halted\n";

TEST(RErrorLines, KeepRsErrorFromItsErrorLineOn) {
  // The "Calls:" and "Execution halted" lines are dropped, while the indent and the trailing space
  // of the lines kept stay as R printed them.
  EXPECT_EQ(r_error_lines(read_table_error),
            (std::vector<std::string>{"Error in read.table(infile, header = TRUE, sep = \"\", "
                                      "stringsAsFactors = FALSE) : ",
                                      "  more columns than column names"}));
  // The limit counts kept lines only: "Calls:" takes no place, so "In addition" comes third, right
  // after the two lines of the error.
  const std::vector<std::string> gplots = r_error_lines(gplots_missing, 4);
  // Stops the test here if lines are lacking, as the checks below index into the list.
  ASSERT_EQ(gplots.size(), 4u);
  EXPECT_EQ(gplots[1], "  could not find function \"heatmap.2\"");
  EXPECT_EQ(gplots[2], "In addition: Warning messages:");
  // Without an error line, the last lines.
  EXPECT_EQ(r_error_lines("one\ntwo\nthree\n\n", 2), (std::vector<std::string>{"two", "three"}));
  EXPECT_TRUE(r_error_lines("").empty());
}

// The hint is sought in all of the error output, since some causes show only in a warning or, as
// with the TIFF buffer, without any error line. Two cases share "did not have ... elements": alone
// it means too few fields, but together with the "incomplete final line" warning it points to a
// quote left open.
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
       "the distances between rows overflow"},
      {"Error in seq.default(min.raw, max.raw, by = min(diff(breaks)/100)) : \n"
       "  invalid '(to - from)/by' in seq(.)\n",
       "too close together for the colour key"},
      {"Error in (function (side, at = NULL, ... : \n  no locations are finite\n",
       "All values are equal or missing"},
      {gplots_missing, "install r-cran-gplots"},
      {folder_not_writable, "its folder cannot be written"},
      {data_gone, "The data file cannot be read"},
      // A picture device short of memory (a low ulimit -v) says it cannot start.
      {"Error in jpeg(outfile, width = 20, height = 20, units = \"cm\", res = 600) : \n"
       "  unable to start device 'jpeg'\nIn addition: Warning message:\n"
       "In jpeg(outfile, width = 20, height = 20, units = \"cm\", res = 600) :\n"
       "  cairo error 'out of memory'\n",
       "R ran out of memory"},
      {"TIFFWriteBufferSetup: No space for output buffer.\n", "R ran out of memory"},
      {"Error: something new\n", ""},
  };
  for (const auto& c : cases) {
    const std::string hint = r_error_hint(c.err);
    EXPECT_NE(hint.find(c.hint), std::string::npos) << c.err << "\n-> " << hint;
    // Every string contains the empty one, so the check above passes for any hint. This one makes
    // sure that an unknown error gets no hint at all, not a wrong guess.
    if (*c.hint == '\0') {
      EXPECT_EQ(hint, "");
    }
  }
}

}  // namespace
