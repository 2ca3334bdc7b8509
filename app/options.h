// The user's current choices (colours, kind of heat map, save format) and
// the callbacks through which the controls set them.
#pragma once

#include <string>

#include "r/r_script.h"

class Fl_Widget;

// The state holds the start choices from the beginning (green to red,
// clustered, saved as TIFF), and the main window shows them.

// R colour names of the low and high ends of the colour ramp.
extern std::string lowval;
extern std::string highval;
// Kind of heat map: heatmap2 == 1 selects the clustered kind.
extern int heatmap;
extern int heatmap2;
// Save-format flags; PNG wins over JPEG, and TIFF is used when neither is set.
extern int ping;
extern int jpg;

// The choice the state holds, for a command to draw by: clustered when
// heatmap2 is 1 (heatmap is not read); PNG when ping is 1, else JPEG when
// jpg is 1, else TIFF.
HeatmapChoice chosen_heatmap();

// Colour buttons: each stores one fixed colour name.
void lowblue(Fl_Widget*, void*);
void lowgreen(Fl_Widget*, void*);
void lowpurple(Fl_Widget*, void*);
void lowred(Fl_Widget*, void*);
void loworange(Fl_Widget*, void*);
void lowyellow(Fl_Widget*, void*);
void highblue(Fl_Widget*, void*);
void highgreen(Fl_Widget*, void*);
void highpurple(Fl_Widget*, void*);
void highred(Fl_Widget*, void*);
void highorange(Fl_Widget*, void*);
void highyellow(Fl_Widget*, void*);

// Kind buttons: each makes its own kind the chosen one.
void heatmap_callback(Fl_Widget*, void*);
void heatmap2_callback(Fl_Widget*, void*);

// Format boxes: each flips its flag.
void ping1(Fl_Widget*, void*);
void jpeg1(Fl_Widget*, void*);
