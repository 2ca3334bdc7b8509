// What every reader of a data table shares: a problem found in it, its
// size, its lines and fields as R's read.table splits them, and its cells.
#pragma once

#include <locale.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/problem.h"

// Told now and then, while a large table is read or checked, the share
// of the work done (0 to 1); it answers false to stop the work there, which
// then gives the problem whose `what` is check_stopped.
using Progress = std::function<bool(double share)>;
extern const char* const check_stopped;

// The size of a table that reads well: its data lines, and its columns
// after the row names.
struct TableShape {
  long rows = 0;
  long columns = 0;
};

// The line of `text` that starts at `*start`, without its end (LF, CR LF
// or a lone CR, as R takes each of them), and `*start` moved past that end;
// false once `*start` is at the text's end.
bool next_line(const std::string& text, size_t* start, std::string* line);

// One line of a table split into its fields as R's scan does with sep = "":
// quoted fields end at their closing quote (a backslash escapes inside), a
// quote inside an unquoted field is an ordinary character, and # outside
// quotes ends the line (`comment`, if given, gets where: npos for none).
// False when a quote is still open at the line's end. `raw`, if given,
// gets each field as the line writes it, quotes and all.
bool split_fields(const std::string& line, std::vector<std::string>& fields,
                  size_t* comment = nullptr, std::vector<std::string>* raw = nullptr);

// split_fields on `*line`; while a quote is still open at its end, the next
// line of `text` (from `*start`) joins it after a line break, as R reads a
// record across the line breaks inside its quotes (a name written on two
// lines in one spreadsheet cell). The number of lines joined, or -1 when
// the quote does not close within joined_lines_limit lines.
extern const int joined_lines_limit;
int split_across_lines(const std::string& text, size_t* start, std::string* line,
                       std::vector<std::string>& fields, size_t* comment = nullptr,
                       std::vector<std::string>* raw = nullptr);

// The locale whose character classes R takes from the environment (C when
// it names none, or one that is not there); not the program's own, which
// the toolkit may have set otherwise.
locale_t rs_character_locale();

// The number R makes of a cell it reads as numeric (NaN for a missing
// value, 1 and 0 for the logicals T, TRUE, F and FALSE, with `logical` set);
// false for a cell R reads as text.
bool numeric_for_r(const std::string& cell, double* value, bool* logical = nullptr);

// The text R's as.character makes of a number it read: 15 significant
// digits, written fixed or in scientific form, whichever is shorter
// (100000 as "1e+05", 2000 as "2000"), and "Inf", "-Inf", "NaN".
std::string r_character(double v);

// The first line of a table of the most variable rows, which marks it as
// this program's; written_by_top_rows tells whether a text begins with it.
extern const char* const top_rows_mark;
bool written_by_top_rows(const std::string& text);
