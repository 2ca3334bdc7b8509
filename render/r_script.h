// The R script `temp.R` that draws a heat map of a data file: its text,
// formed from the data path, the kind and the option state, and the writing of it.
#pragma once

#include <string>

// The path made safe inside an R string literal: backslashes doubled and
// double quotes escaped; every other byte is kept.
std::string quote_for_r(const std::string& path);

// The picture in the chosen save format that the script makes for
// `data_path`: the path with ".png", ".jpg" or ".tif" added.
std::string saved_picture_path(const std::string& data_path);

// The whole script for `data_path`: a `clustered` heat map (gplots'
// heatmap.2) or a simple one, in the colours and format of the option state.
std::string r_script_text(const std::string& data_path, bool clustered);

// Writes `temp.R` in the working directory. When it could not be written
// completely, prints a diagnostic line naming the file and the reason, and
// returns the reason; empty on success.
std::string write_r_script(const std::string& data_path, bool clustered);
