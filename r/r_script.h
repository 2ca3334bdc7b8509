// The R script `temp.R` that draws a heat map of a data file: its text,
// formed from the data path and the user's choice, and the writing of it.
#pragma once

#include <string>

#include "platform/problem.h"
#include "r/choice.h"

// The path made safe inside an R string literal: backslashes doubled and
// double quotes escaped; every other byte is kept.
std::string quote_for_r(const std::string& path);

// A picture's path as R's picture devices read it: they take the name for
// a printf format (%d is the page), so every % is doubled to stand for itself.
std::string device_file_name(const std::string& path);

// The picture in the save format that the script makes for `data_path`:
// the path with ".png", ".jpg" or ".tif" added.
std::string saved_picture_path(const std::string& data_path, SaveFormat format);

// The lines of the script that read the table the R string `infile`
// names into the matrix `genexp`, and that name its rows; and its plot
// call for `choice`, `more` (", add.expr = ...", say) added to its
// arguments. The whole script is made of them.
std::string reading_lines();
std::string naming_line();
std::string plot_call(const HeatmapChoice& choice, const std::string& more = "");

// The whole script for `data_path`, drawn and saved as `choice` says.
std::string r_script_text(const std::string& data_path, const HeatmapChoice& choice);

// The script's file, in the working directory, and the lock file a run
// holds from writing it until R has opened it, so that a second window of
// the program started in the same folder never changes the script of a
// run about to read it.
extern const char* const script_file;
extern const char* const script_lock_file;

// Writes `temp.R` in the working directory, whole or not at all; why not
// (`what`: the system's words for the step that failed).
DataProblem write_r_script(const std::string& data_path, const HeatmapChoice& choice);
