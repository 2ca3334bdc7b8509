// The one way the layers below the windows say what went wrong with a file
// the program reads (a table, a picture) and what the user can do about it.
#pragma once

#include <string>

// `what` is worded to follow the file's name ("the data file", "the
// picture") and is empty when nothing was found; `fix` reads on its own, in
// lower case.
struct DataProblem {
  std::string what;
  std::string fix;
  explicit operator bool() const { return !what.empty(); }
};
