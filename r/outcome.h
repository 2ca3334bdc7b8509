// How a Create ended, found once and worded once: refused before R, R's
// run and how it ended, and whether the pictures it wrote are whole; the
// words are the terminal's line and the message window's text alike.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/problem.h"
#include "r/r_run.h"

enum class Ending {
  drawn,                // a new heat map, its pictures whole
  refused,              // a table R would not draw right, or one too big here: `problem`
  stopped_before_r,     // the reading or check of the table, at the user's request
  derived_not_written,  // the table of the most variable rows: `problem`
  locked_elsewhere,     // another window of the program is drawing the data file
  disk_short,           // too little room for the pictures, before R: `room`, `need`
  script_not_written,   // temp.R: `detail` says why
  script_busy,          // another window in the same folder is starting R with its temp.R
  stopped,              // at the user's request
  low_memory,           // before the machine swapped
  program_ending,       // the program was asked to end: `signal`
  not_run,              // R could not be started or waited for: `detail`
  rscript_missing,      // the shell found no Rscript (status 127)
  killed,               // R ended by `signal`
  r_error,              // R stopped with an error: `status`, `r_output`
  picture_not_whole,    // R ended, but `picture` is not whole: `detail`
  data_changed,         // the data file changed while R drew it
};

struct Outcome {
  Ending ending = Ending::drawn;
  std::string file;      // the data file, or the table written for it
  DataProblem problem;   // for refused and derived_not_written
  std::string detail;    // why a write, a start or a picture failed
  std::string picture;   // the picture that is not whole
  int status = 0;        // R's exit status
  int signal = 0;        // the signal that ended R or the program
  std::string r_output;  // the last lines R wrote on standard error
  long long room = -1;   // bytes free beside the data file; -1 when unknown
  long long need = 0;    // the bytes the pictures take
  // Earlier pictures that could not be put back: each picture, and where it waits.
  std::vector<std::pair<std::string, std::string>> not_put_back;
  // Whether the disk beside the data file has less room than the pictures need.
  bool disk_full() const { return room >= 0 && room < need; }
};

// R's run on `data_path` as an outcome: drawn when R ended well (its
// pictures are looked at next).
Outcome outcome_of_run(const std::string& data_path, const ShellRun& run);

// What the program says of an outcome: the line for the terminal (empty
// for drawn) and the message window's text.
struct Words {
  std::string line;
  Failure message;
};
Words words_for(const Outcome& o);

// The heading of every message about a creation that made no heat map.
extern const char* const no_heat_map;

// R's error in its output: from the last line that begins with "Error" on,
// at most `max_lines`, without R's "Calls:" and "Execution halted" lines;
// the last lines when there is no such line.
std::vector<std::string> r_error_lines(const std::string& err, size_t max_lines = 6);

// One plain sentence on the likely cause of the errors people meet most;
// empty for others.
std::string r_error_hint(const std::string& err);
