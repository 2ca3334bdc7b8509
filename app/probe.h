// Start-up probe: asks the shell where the R front end lies, keeps the answer
// in the file `config`, and decides from its first line whether to go on.
#pragma once

#include <string>

// The start-up probe: runs it, and returns 1 to go on with start-up and 0
// to stop.
int init1();

// First line of a file, without its line feed; empty when the file cannot
// be read or is empty.
std::string read_first_line(const std::string& file);

// Position of the first "INFO" in the line, or -1 when it does not occur.
int info_position(const std::string& line);
