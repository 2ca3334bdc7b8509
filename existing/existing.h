// The gallery of JPEG pictures kept beside the executable: the list filled at
// start-up, the record of the entry clicked, and the command that opens it.
#pragma once

#include <string>

class Fl_Check_Browser;
class Fl_Widget;

// The list, made by the main window, so that its callback can reach it.
extern Fl_Check_Browser* browser;
// Bare name of the list entry clicked last.
extern std::string f_name;

// Everything before the last "/" or "\" of `path`; the whole path when it
// holds neither.
std::string directory_of(const std::string& path);

// Whether a directory entry belongs in the list: its name contains ".jpg".
bool lists_as_picture(const std::string& name);

// Fills `browser` with the pictures in the directory of `exe_path` and
// connects the list's callback.
void load_existing_list(const std::string& exe_path);

// Callback of the list: remembers the entry clicked last in `f_name`.
void check_callback(Fl_Widget*, void*);

// Callback of Choose from Existing Heatmaps: opens the chosen picture (or
// says to pick one first).
void existing_callback(Fl_Widget*, void*);
