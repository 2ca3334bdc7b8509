// The main window: command buttons, colour groups, existing-picture list,
// save-format boxes and heat-map-kind group.
#pragma once

#include <string>

class Creator;
class Fl_Double_Window;

// Builds the main window with every control, set as the option state
// stands, and fills the existing-picture list from the directory of
// `exe_path`; its Create New Heatmap draws through `creator`. The window
// is not shown yet.
Fl_Double_Window* make_main_window(const std::string& exe_path, Creator& creator);
