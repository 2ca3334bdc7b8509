// The one way the layers below the windows say what went wrong with a file
// (a table, a picture, temp.R, R's report), and what a message says of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

// What the program can do about a problem itself, when the user asks:
// write the table again with a name for its row-name column.
enum class Remedy { none, name_row_column };

// `what` is worded to follow the file's name ("the data file", "the
// picture") and is empty when nothing was found; `fix` reads on its own, in
// lower case.
struct DataProblem {
  std::string what;
  std::string fix;
  Remedy remedy = Remedy::none;
  explicit operator bool() const { return !what.empty(); }
};

// What a message window says when a command cannot do its work: a
// heading, the file, what went wrong, R's own lines and what to do.
struct Failure {
  std::string heading;               // also the window's title
  std::string file;                  // the file concerned
  std::string reason;                // what went wrong
  std::vector<std::string> r_lines;  // R's own lines, in a fixed-width font
  std::string hint;                  // what to do about it
  // Adds controls of the caller's (a way out) at x, y to the window being
  // built, above its Close button; returns the height they take.
  std::function<int(int x, int y)> extra = nullptr;
};
