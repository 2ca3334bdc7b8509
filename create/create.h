// The Create New Heatmap command after the chooser: check the data file,
// write the R script, run R on it and show the picture R made.
#pragma once

#include <string>

#include "message/message.h"
#include "render/r_run.h"
#include "render/r_script.h"

class Fl_Window;

// Checks the data file and that this machine can hold its heat map, writes
// `temp.R` for `data_path` and `choice`, runs R while the windows go on
// working (`from`, the window the command came from, greyed meanwhile; a
// progress window once R takes a while), and opens a viewer on the new
// display picture, or a message saying why there is none. A run that does
// not succeed leaves the pictures from before it in place. The ways out it
// offers keep `choice`'s colours and format.
void create_heatmap(const std::string& data_path, const HeatmapChoice& choice,
                    Fl_Window* from = nullptr);

// Whether a run of R is under way.
bool creation_running();

// For the main window closed during a run: stops the run, which then puts
// the earlier pictures back, opens no window and closes every window, so
// that the event loop and the program end.
void close_after_run();

// Draws `data_path` as a Simple Heatmap in `choice`'s colours and format.
// During a run, that run is stopped first and the new one follows it.
void create_without_clustering(const std::string& data_path, const HeatmapChoice& choice,
                               Fl_Window* from);

// Draws the `n` most variable rows of `data_path` (see write_top_rows) as
// create_heatmap draws any table. During a run, that run is stopped first
// and the new one follows it.
void create_top_rows(const std::string& data_path, size_t n, const HeatmapChoice& choice,
                     Fl_Window* from);

// The display picture R makes for a data file: the path with ".jpg" added.
std::string display_path(const std::string& data_path);
