// How a run of R ended, worded for a person: the terminal's line, the
// message window's text, R's own error and a hint for the usual causes.
#include "render/r_outcome.h"

#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <sstream>

#include "platform/process.h"
#include "render/picture_check.h"

// Turns the result of one Rscript run, held in a ShellRun, into words for a person. r_run_problem
// gives a single diagnostic line, while r_failure fills a Failure with a reason, R's own error
// lines and a hint; both ask why the run was stopped before they look at its exit status. For an
// ordinary error, r_failure hands the kept tail of standard error to r_error_lines and
// r_error_hint. A disk found short by disk_short then replaces whatever hint was chosen.
const char* const no_heat_map = "No heat map was made";

const char* const disk_full_hint =
    "The disk is full: free some space on it, or copy the data file to another disk, and try "
    "again.";

namespace {

// Shared by the two cases that point to memory: a run stopped for low memory, and one ended by
// SIGKILL.
const char* const fewer_rows =
    "Choose Simple Heatmap, or keep fewer rows (the few thousand most variable genes), or "
    "close other programs and try again.";

// Blank lines stay as empty strings, and a final newline adds no extra line: "a\r\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A carriage return left on the end would make the exact comparison with "Execution halted"
    // fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// Both figures are handed out whatever the answer, so `room` may get -1 when the free space is
// unknown.
bool disk_short(const std::string& data_path, SaveFormat format, long long* room, long long* need) {
  const long long free = free_bytes_beside(data_path);
  const long long wanted = pictures_bytes(saved_picture_path(data_path, format));
  if (room != nullptr) *room = free;
  if (need != nullptr) *need = wanted;
  // The first test keeps an unknown room (-1) from counting as less than any need. With 40 MB free
  // and 67 MB needed the result is true.
  return free >= 0 && free < wanted;
}

std::string r_run_problem(const ShellRun& run) {
  const char* const none = "; no new heat map was made";
  const int status = run.status, sig = platform::signal_of(status);
  // The stops come first because a stopped group is ended by signals: tested later, a user's
  // Cancel would read as "stopped by signal 15".
  if (run.stopped == Stopped::by_user)
    return std::string("Rscript temp.R was stopped at the user's request") + none;
  if (run.stopped == Stopped::low_memory)
    return std::string("Rscript temp.R was stopped: this computer was running out of memory") +
           none;
  if (run.stopped == Stopped::program_ending)
    return "Rscript temp.R was stopped: the program was asked to end (signal " +
           std::to_string(run.ending_signal) + ")" + none;
  // Must precede the status tests: when the shell could not be started or waited for, `status`
  // does not tell how R ended.
  if (!run.not_run.empty()) return run.not_run + " (Rscript temp.R)" + none;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  // 127 is the shell's own status for a command it cannot find, so R never began.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    return "Rscript not found (status 127): install R so that Rscript is on the search path";
  if (sig != 0) return "Rscript temp.R was stopped by signal " + std::to_string(sig) + none;
  return "Rscript temp.R failed with status " + std::to_string(WEXITSTATUS(status)) + none;
}

// Meant for a run already known to have failed: a status of 0 is not treated as success here,
// unlike in r_run_problem.
Failure r_failure(const std::string& data_path, SaveFormat format, const ShellRun& run) {
  Failure f{no_heat_map, data_path, {}, {}, {}};
  const int status = run.status, sig = platform::signal_of(status);
  if (run.stopped == Stopped::by_user) {
    f.reason = "The run of R was stopped at your request.";
    f.hint = "The pictures made before from this data file are as they were.";
  } else if (run.stopped == Stopped::low_memory) {
    f.reason = "R was stopped: it needed more memory than this computer has free.";
    f.hint = fewer_rows;
  } else if (!run.not_run.empty()) {
    f.reason = "R could not be run: " + run.not_run + ".";
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    f.reason = "Rscript was not found (status 127).";
    f.hint = "Install R (Debian: r-base-core) so that Rscript is on the search path.";
  } else if (sig != 0) {
    f.reason = "R was stopped by signal " + std::to_string(sig) + " (" + strsignal(sig) + ").";
    // Linux ends a process with SIGKILL when memory runs out, but others can send it too, hence
    // "may".
    if (sig == SIGKILL) f.hint = "It may have run out of memory. " + std::string(fewer_rows);
  } else {
    // Only this branch reads R's output for a cause; the branches above know theirs from the run
    // itself.
    f.reason = "R stopped with an error (status " + std::to_string(WEXITSTATUS(status)) + "):";
    f.r_lines = r_error_lines(run.err_tail);
    f.hint = r_error_hint(run.err_tail);
  }
  // R's picture devices end it with little to say when the disk is full.
  if (run.stopped == Stopped::no && disk_short(data_path, format)) {
    // Lines already taken from an ordinary error are kept. After a signal, say, there are none
    // yet, so up to three are fetched to show beside the disk hint.
    if (f.r_lines.empty()) f.r_lines = r_error_lines(run.err_tail, 3);
    f.hint = disk_full_hint;
  }
  return f;
}

// Searches backwards, so an earlier error that R got past is not shown. From "Error in a", "Error
// in b", "Calls: f", "Execution halted" only "Error in b" is kept.
std::vector<std::string> r_error_lines(const std::string& err, size_t max_lines) {
  const std::vector<std::string> lines = lines_of(err);
  // One past the end stands for "no error line found"; the collecting loop then does not run.
  size_t from = lines.size();
  for (size_t i = lines.size(); i-- > 0;)
    if (starts_with(lines[i], "Error")) {
      from = i;
      break;
    }
  std::vector<std::string> kept;
  // The limit counts lines kept, not lines looked at, so a skipped "Calls:" line uses up no place.
  for (size_t i = from; i < lines.size() && kept.size() < max_lines; ++i)
    if (!starts_with(lines[i], "Calls:") && lines[i] != "Execution halted")
      kept.push_back(lines[i]);
  // Returns even if few lines were kept; the fallback below is only for output without an error
  // line.
  if (from < lines.size()) return kept;

  // No error line: the last lines R wrote.
  for (size_t i = lines.size(); i-- > 0 && kept.size() < max_lines;)
    if (!lines[i].empty() && lines[i] != "Execution halted") kept.insert(kept.begin(), lines[i]);
  return kept;
}

// Looks for fixed English phrases anywhere in the text, warnings included, and the first match
// wins. Messages R writes in another language match only where they hold the same words.
std::string r_error_hint(const std::string& err) {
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
    // An open quote also shows up as a line short of fields, so its own warnings are looked for
    // before the blame goes to empty cells.
    if (has("EOF within quoted string") || has("incomplete final line found by readTableHeader"))
      return "A quote (' or \") that opens a name or a value is never closed, so R read the "
             "lines after it as one field: close the quote, or remove it.";
    return "A line has fewer fields than the widest of the table's first lines: write NA in "
           "empty cells, and quote names that hold blanks.";
  }
  if (has("NA/NaN/Inf in foreign function call"))
    return "Two rows (or two columns) share no measured value, a row or column has no usable "
           "numbers, or a value is infinite, which clustering cannot use: remove one, or choose "
           "Simple Heatmap.";
  if (has("no locations are finite"))
    return "All values are equal or missing: there is nothing to tell apart by colour.";
  if (has("could not open file") || has("unable to start") || has("unable to open"))
    return "The picture cannot be saved beside the data file: its folder cannot be written. "
           "Copy the data file to a folder of your own.";
  if (has("cannot open file") || has("cannot open the connection"))
    return "The data file cannot be read: it was moved or deleted, or you may not read it.";
  if (has("cannot allocate vector"))
    return "R ran out of memory: try a smaller table, or Simple Heatmap.";
  // With no known phrase the hint stays empty, and R's own lines have to speak for themselves.
  return {};
}
