// The Create New Heatmap command: choose a data file, write the R script,
// run R on it and show the picture R made.
#pragma once

#include <string>

class Fl_Widget;

// Callback of the Create New Heatmap button.
void Butt_CB(Fl_Widget*, void*);

// Everything after the chooser: checks the data file, writes `temp.R` for
// `data_path`, runs R, and opens a viewer on the new display picture, or on
// a message saying why there is none.
void create_heatmap(const std::string& data_path);

// The display picture R makes for a data file: the path with ".jpg" added.
std::string display_path(const std::string& data_path);

// The diagnostic line for a finished "Rscript temp.R", given the status
// that system() returned; empty when R succeeded.
std::string r_run_problem(int status);
