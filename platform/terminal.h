// The program's lines on the terminal it was started from, and R's bytes
// passed on there: written as far as standard error takes them now, never
// waiting, so that a terminal or pipe nobody reads never holds a window.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Writes `n` bytes to standard error as far as it takes them without
// waiting; what it would not take now is dropped.
void pass_on(const char* data, size_t n);

// One diagnostic line of the program's own, its line feed added.
void say(const std::string& line);

}  // namespace platform
