// A first look at the data table before R reads it, for the faults R would
// not report but draw wrongly, or report only cryptically; the rest is R's.
#pragma once

#include <string>

// What makes the table text unfit, worded to follow "the data file", or
// empty when nothing is found: a cell outside the first column that is not
// a number (R would draw the codes of its words), or a row whose field count
// differs from the header's (R would take the first sample for the row
// names). Lines with quotes or comments are left to R.
std::string data_table_problem(const std::string& text);

// The same for a file, including one that cannot be read, or whose name R
// cannot use: in a UTF-8 locale R rejects a name that is not valid UTF-8.
std::string data_file_problem(const std::string& path);

// Whether the bytes are well-formed UTF-8 (no overlong forms or surrogates).
bool valid_utf8(const std::string& text);
