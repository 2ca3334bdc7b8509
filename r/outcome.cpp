// How a Create ended, classified once and worded once: the terminal's
// line, the message window's text, R's own error and a hint for the usual
// causes.
#include "r/outcome.h"

#include <sys/wait.h>

#include <cctype>
#include <csignal>
#include <cstring>
#include <sstream>

#include "platform/process.h"
#include "platform/text.h"
#include "r/estimate.h"
#include "r/r_script.h"

// Turns the raw end of a run of R into one Ending, and an Ending into the words the user reads.
// outcome_of_run sorts a ShellRun into an Outcome, testing the program's own reasons for stopping
// before anything the process status says. words_for then has ending_words choose a terminal line
// and a window message, and adds where earlier pictures wait if they could not go back. For runs
// that left output, r_error_lines and r_error_hint search the kept tail of R's error text for the
// lines to show and a likely cause. Nothing here changes shared state: each result follows from
// the arguments.
const char* const no_heat_map = "No heat map was made";

namespace {

const char* const disk_full_hint =
    "The disk is full: free some space on it, or copy the data file to another disk, and try "
    "again.";

// Used both when the program stopped R for low memory and when R died of SIGKILL.
const char* const fewer_rows =
    "Choose Simple Heatmap, or keep fewer rows (the few thousand most variable genes), or "
    "close other programs and try again.";

// Begins with a semicolon because it is joined to the end of a terminal line. The window's message
// does without it, as its heading already says that no heat map was made.
const char* const none_made = "; no new heat map was made";

// A final newline adds no empty last line, and empty text gives no lines at all. One carriage
// return is cut from each line's end, so that the exact comparisons in r_error_lines also hold for
// "Execution halted\r\n".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Leaves r_lines unset; with_r fills it for the endings that show R's own output.
Failure message(const Outcome& o, const std::string& reason, const std::string& hint = {}) {
  Failure f;
  f.heading = no_heat_map;
  f.file = o.file;
  f.reason = reason;
  f.hint = hint;
  return f;
}

// R's own lines and a hint, for a run that ended without pictures; R's
// picture devices end it with little to say when the disk is full.
Words with_r(const Outcome& o, const std::string& line, const std::string& reason,
             const std::string& hint = {}, bool r_lines = false) {
  Words w{line, message(o, reason, hint)};
  // Without r_lines set, R's output is shown only when the disk is full.
  if (r_lines) w.message.r_lines = r_error_lines(o.r_output);
  if (o.disk_full()) {
    if (w.message.r_lines.empty()) w.message.r_lines = r_error_lines(o.r_output, 3);
    // A full disk overrides the caller's hint, since the error R prints then may point to another
    // cause.
    w.message.hint = disk_full_hint;
  }
  return w;
}

}  // namespace

// The order of the tests decides the ending. A run that the program stopped also ends with a
// signal or a status, so testing those first would report a stop the user asked for as a crash or
// an error of R.
Outcome outcome_of_run(const std::string& data_path, const ShellRun& run) {
  Outcome o;
  o.file = data_path;
  o.r_output = run.err_tail;
  // A process that did not exit by itself gets status 0 here, the same number as success. The
  // tests below therefore ask WIFEXITED again before they trust it: without that, a run ended by a
  // signal would count as drawn.
  o.status = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : 0;
  o.signal = platform::signal_of(run.status);
  if (run.stopped == Stopped::by_user) {
    o.ending = Ending::stopped;
  } else if (run.stopped == Stopped::low_memory) {
    o.ending = Ending::low_memory;
  } else if (run.stopped == Stopped::program_ending) {
    o.ending = Ending::program_ending;
    // Replaces the signal that ended R by the one that asked the program to end, which is the
    // number the message gives.
    o.signal = run.ending_signal;
  } else if (!run.not_run.empty()) {
    o.ending = Ending::not_run;
    o.detail = run.not_run;
  } else if (WIFEXITED(run.status) && o.status == 0) {
    // Only R's status is judged here. A picture that is not whole and a data file that changed are
    // endings of their own, which this function does not set.
    o.ending = Ending::drawn;
  } else if (WIFEXITED(run.status) && o.status == 127) {
    // 127 is the status a shell gives when it cannot find the command.
    o.ending = Ending::rscript_missing;
  } else if (o.signal != 0) {
    o.ending = Ending::killed;
  } else {
    // What is left is a run with no signal and a status other than 0 and 127, such as the 1 that
    // Rscript gives after an error.
    o.ending = Ending::r_error;
  }
  return o;
}

namespace {

// Gives each ending its terminal line and its window message side by side, so that the two stay in
// step. The switch has no default, which lets a compiler warn when an Ending is added without
// words.
Words ending_words(const Outcome& o) {
  const std::string sig = std::to_string(o.signal);
  switch (o.ending) {
    case Ending::drawn:
      break;
    case Ending::refused:
      // The problem's `what` must read on from the file's name: "has no rows" gives "data file
      // a.txt has no rows; ..." on the terminal and "The data file has no rows." in the window.
      return {
          "data file " + o.file + " " + o.problem.what + "; " + o.problem.fix,
          message(o, "The data file " + o.problem.what + ".", platform::sentence(o.problem.fix))};
    case Ending::stopped_before_r:
      return {"data file " + o.file + " was not checked to its end: stopped at the user's request" +
                  none_made,
              message(o, "The check of the data file was stopped at your request.",
                      "The pictures made before from this data file are as they were.")};
    case Ending::derived_not_written:
      // In this ending `file` is the table that was to be written, not one that was read.
      return {
          "cannot write " + o.file + ": " + o.problem.what + "; " + o.problem.fix,
          message(o,
                  "The table of the most variable rows cannot be written: " + o.problem.what + ".",
                  platform::sentence(o.problem.fix))};
    case Ending::locked_elsewhere:
      return {"data file " + o.file + " is being drawn in another window of the program",
              message(o,
                      "A heat map of this data file is being made in another window of the "
                      "program.",
                      "Wait until it is shown there, or stop it there, and try again.")};
    case Ending::disk_short:
      return {
          "data file " + o.file + ": its folder has " + platform::memory_text(o.room) +
              " free, and the pictures need about " + platform::memory_text(o.need),
          message(o,
                  "The disk of the data file's folder has " + platform::memory_text(o.room) +
                      " free, and the pictures need about " + platform::memory_text(o.need) + ".",
                  disk_full_hint)};
    case Ending::script_not_written:
      return {std::string("cannot write ") + script_file + ": " + o.detail,
              message(o,
                      "The R script temp.R could not be written in the folder the program was "
                      "started from: " +
                          o.detail + ".",
                      "Start the program from a folder you may write to.")};
    case Ending::script_busy:
      return {std::string(script_file) +
                  " is being read by R for another window of the program started in this folder",
              message(o,
                      "Another window of the program, started in the same folder, is starting R "
                      "with its own temp.R.",
                      "Try again in a moment.")};
    case Ending::stopped:
      return {std::string("Rscript temp.R was stopped at the user's request") + none_made,
              message(o, "The run of R was stopped at your request.",
                      "The pictures made before from this data file are as they were.")};
    case Ending::low_memory:
      return {std::string("Rscript temp.R was stopped: this computer was running out of memory") +
                  none_made,
              message(o, "R was stopped: it needed more memory than this computer has free.",
                      fewer_rows)};
    case Ending::program_ending:
      return {"Rscript temp.R was stopped: the program was asked to end (signal " + sig + ")" +
                  none_made,
              message(o, "R was stopped: the program was asked to end (signal " + sig + ").")};
    case Ending::not_run:
      return with_r(o, o.detail + " (Rscript temp.R)" + none_made,
                    "R could not be run: " + o.detail + ".");
    case Ending::rscript_missing:
      return with_r(o,
                    "Rscript not found (status 127): install R so that Rscript is on the search "
                    "path",
                    "Rscript was not found (status 127).",
                    "Install R (Debian: r-base-core) so that Rscript is on the search path.");
    case Ending::killed:
      // The system's out-of-memory killer sends SIGKILL, which R cannot catch, so its output holds
      // no clue and the hint names memory outright. For other signals the hint is sought in what R
      // wrote.
      return with_r(o, "Rscript temp.R was stopped by signal " + sig + none_made,
                    "R was stopped by signal " + sig + " (" + strsignal(o.signal) + ").",
                    o.signal == SIGKILL
                        ? "It may have run out of memory. " + std::string(fewer_rows)
                        : r_error_hint(o.r_output));
    case Ending::r_error:
      // The only ending that always asks for R's lines, hence the colon that ends its reason.
      return with_r(o, "Rscript temp.R failed with status " + std::to_string(o.status) + none_made,
                    "R stopped with an error (status " + std::to_string(o.status) + "):",
                    r_error_hint(o.r_output), true);
    case Ending::picture_not_whole:
      // Does not go through with_r, so the hint for a full disk is chosen here.
      return {"picture " + o.picture + " is not whole: " + o.detail + none_made,
              message(o,
                      "R ended, but the picture " + o.picture +
                          " it wrote is not whole: " + o.detail + ".",
                      o.disk_full() ? disk_full_hint : "")};
    case Ending::data_changed:
      return {"data file " + o.file + " changed while it was drawn" + none_made,
              message(o, "The data file changed while R drew it: it was saved again or replaced.",
                      "Draw it again once it is saved.")};
  }
  // Reached by a drawn run, which needs no words.
  return {};
}

}  // namespace

Words words_for(const Outcome& o) {
  Words w = ending_words(o);
  // Said, never hidden: where the earlier pictures wait when the folder
  // would not take them back.
  if (!o.not_put_back.empty()) {
    std::string where;
    // Two pictures read as ".a (a.png), .b (b.png)": the name to look for first, then the picture
    // it holds.
    for (const auto& [picture, hidden] : o.not_put_back)
      where += (where.empty() ? "" : ", ") + hidden + " (" + picture + ")";
    w.line += "; the earlier pictures could not be put back and wait as " + where;
    // The blank is added only after an existing hint, so that the note never starts with one.
    w.message.hint += std::string(w.message.hint.empty() ? "" : " ") +
                      "The earlier pictures could not be put back, as the folder cannot be "
                      "written now: they wait as " +
                      where + ", and are put back the next time this data file is drawn.";
  }
  return w;
}

// Searches backwards for the last line that starts with "Error", as earlier ones may come from
// steps that R got past, and returns the lines from there on. When there is none, `from` stays at
// the number of lines and the first copying loop does nothing.
std::vector<std::string> r_error_lines(const std::string& err, size_t max_lines) {
  const std::vector<std::string> lines = lines_of(err);
  size_t from = lines.size();
  for (size_t i = lines.size(); i-- > 0;)
    if (platform::starts_with(lines[i], "Error")) {
      from = i;
      break;
    }
  std::vector<std::string> kept;
  // Skipped lines do not count towards the limit: with max_lines 2, "Error in f(x) :", "Calls: f"
  // and "  bad value" give the first and the third.
  for (size_t i = from; i < lines.size() && kept.size() < max_lines; ++i)
    if (!platform::starts_with(lines[i], "Calls:") && lines[i] != "Execution halted")
      kept.push_back(lines[i]);
  if (from < lines.size()) return kept;

  // No error line: the last lines R wrote.
  for (size_t i = lines.size(); i-- > 0 && kept.size() < max_lines;)
    if (!lines[i].empty() && lines[i] != "Execution halted") kept.insert(kept.begin(), lines[i]);
  // The lines were found from last to first and each put in front, so they stand in R's order:
  // "a", "", "b", "Execution halted" gives "a", "b".
  return kept;
}

// The first match wins, so a new test must go before any broader one that its message would also
// meet.
std::string r_error_hint(const std::string& err) {
  // An exact search, case included, for R's English messages; a translated message matches none of
  // them.
  const auto has = [&](const char* text) { return err.find(text) != std::string::npos; };
  // Checked in this order: a failed installation of gplots also says
  // "cannot open URL", and the picture devices' errors name no data file.
  if (has("there is no package called") || has("could not find function \"heatmap.2\""))
    return "The R package gplots is missing and could not be installed: install r-cran-gplots "
           "(Debian), or connect to the network and try again.";
  if (has("no lines available in input")) return "The data file is empty.";
  if (has("must have at least 2 rows and 2 columns"))
    return "The table has fewer than two rows or two numeric columns, or its fields are "
           "separated by something other than blanks or tabs.";
  if (has("more columns than column names"))
    return "A line has more fields than the header: is there a title or a note above the "
           "header, or a name with a blank that is not quoted?";
  // R's count of fields comes from the widest of the first lines; a quote
  // left open runs on to the end of the file.
  if (has(" did not have ") && has(" elements")) {
    // An unclosed quote also makes R complain of a line with too few elements, so its own signs
    // are looked for before the plain explanation is given.
    if (has("EOF within quoted string") || has("incomplete final line found by readTableHeader"))
      return "A quote (' or \") that opens a name or a value is never closed, so R read the "
             "lines after it as one field: close the quote, or remove it.";
    return "A line has fewer fields than the widest of the table's first lines: write NA in "
           "empty cells, and quote names that hold blanks.";
  }
  // The distances square the differences: 1e154 squared is 1e308, just under the largest double of
  // about 1.8e308, so larger values become infinite.
  if (has("NA/NaN/Inf in foreign function call"))
    return "Two rows (or two columns) share no measured value, a row or column has no usable "
           "numbers, a value is infinite, or values are so large (about 1e154 or more) that the "
           "distances between rows overflow, which clustering cannot use: remove such rows, "
           "divide every value by a power of ten, or choose Simple Heatmap.";
  // The colour key's breaks fell on one number.
  if (has("invalid '(to - from)/by'"))
    return "The numbers are too close together for the colour key to tell apart (they differ "
           "only in their last digits): subtract a common value, such as their mean, from every "
           "number, or check that this is the table you meant.";
  if (has("no locations are finite"))
    return "All values are equal or missing: there is nothing to tell apart by colour.";
  // A picture device short of memory says so, then that it cannot start.
  if (has("cannot allocate vector") || has("out of memory") || has("No space for output buffer") ||
      has("Resource temporarily unavailable"))
    return "R ran out of memory: try a smaller table, or Simple Heatmap, or close other programs "
           "and try again.";
  // "could not open file" comes from writing a picture, while "cannot open file" below comes from
  // reading; the two wordings must be kept apart.
  if (has("could not open file") || has("unable to start") || has("unable to open"))
    return "The picture cannot be saved beside the data file: its folder cannot be written. "
           "Copy the data file to a folder of your own.";
  if (has("cannot open file") || has("cannot open the connection"))
    return "The data file cannot be read: it was moved or deleted, or you may not read it.";
  // No known cause, or no output: the message then carries no hint from R's text.
  return {};
}
