// Running R through the command shell with its standard error passed through
// to the program's, and R's error read out of it for a person.
#pragma once

#include <string>
#include <vector>

struct ShellRun {
  int status;            // as system() returns it
  std::string err_tail;  // the last lines the command wrote to standard error
};

// Runs `command` through /bin/sh and waits for it as system() does: the
// same status, and SIGINT and SIGQUIT do not end the program meanwhile.
// Every byte the command writes to standard error reaches the program's
// own, in order, as it comes; the last lines of it are kept as well.
ShellRun run_passing_stderr(const std::string& command);

// R's error in its output: from the last line that begins with "Error" on,
// at most `max_lines`, without R's "Calls:" and "Execution halted" lines;
// the last lines when there is no such line.
std::vector<std::string> r_error_lines(const std::string& err, size_t max_lines = 6);

// One plain sentence on the likely cause of the errors people meet most;
// empty for others.
std::string r_error_hint(const std::string& err);
