// The user's current choices (colours, kind of heat map, save format, the
// picked existing picture) and the callbacks through which the controls set them.
#pragma once

#include <string>

class Fl_Widget;
class Fl_Check_Browser;

// R colour names of the low and high ends of the colour ramp.
extern std::string lowval;
extern std::string highval;
// Kind of heat map: heatmap2 == 1 selects the clustered kind.
extern int heatmap;
extern int heatmap2;
// Save-format flags; PNG wins over JPEG, and TIFF is used when neither is set.
extern int ping;
extern int jpg;
// Bare name of the existing-picture list entry clicked last.
extern std::string f_name;
// The existing-picture list, so that its callback can reach it.
extern Fl_Check_Browser* browser;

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
