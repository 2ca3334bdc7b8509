// The Create New Heatmap command after the chooser: plan the heat map,
// run R on the script for it and show the picture R made, or say why not.
#pragma once

#include <string>

#include "render/r_script.h"

class Fl_Window;
struct Machine;

// Plans the heat map of `data_path` drawn as `choice` asks (the table
// checked, and this machine's room for it), writes `temp.R`, runs R while
// the windows go on working (`from`, the window the command came from,
// greyed meanwhile; a progress window once R takes a while), and opens a
// viewer on the new display picture, or a message saying why there is
// none. A run that does not succeed leaves the pictures from before it in
// place. A way out taken during the run (or from a refusal) is drawn next,
// with `choice`'s colours and format. One creation at a time: a call
// during one does nothing. `machine`, when given, stands for this one (its
// free memory and disk), for this creation and the ways out it offers.
void create_heatmap(const std::string& data_path, const HeatmapChoice& choice,
                    Fl_Window* from = nullptr, const Machine* machine = nullptr);

// Whether a creation is under way.
bool creation_running();

// For the main window closed during a run: stops the run, which then puts
// the earlier pictures back, opens no window and closes every window, so
// that the event loop and the program end.
void close_after_run();

// For the program's end, once the event loop has: the earlier pictures of
// the runs that succeeded removed now (their record goes with the data
// file's lock).
void end_creations();
