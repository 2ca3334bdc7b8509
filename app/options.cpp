// The user's current choices and the callbacks of the option controls.
// The callbacks set the state by fixed rules and never read their widget.
#include "app/options.h"

std::string lowval = "green";
std::string highval = "red";
int heatmap = 0;
int heatmap2 = 1;
int ping = 0;
int jpg = 0;

void lowblue(Fl_Widget*, void*) { lowval = "blue"; }
void lowgreen(Fl_Widget*, void*) { lowval = "green"; }
void lowpurple(Fl_Widget*, void*) { lowval = "purple"; }
void lowred(Fl_Widget*, void*) { lowval = "red"; }
void loworange(Fl_Widget*, void*) { lowval = "orange"; }
void lowyellow(Fl_Widget*, void*) { lowval = "yellow"; }
void highblue(Fl_Widget*, void*) { highval = "blue"; }
void highgreen(Fl_Widget*, void*) { highval = "green"; }
void highpurple(Fl_Widget*, void*) { highval = "purple"; }
void highred(Fl_Widget*, void*) { highval = "red"; }
void highorange(Fl_Widget*, void*) { highval = "orange"; }
void highyellow(Fl_Widget*, void*) { highval = "yellow"; }

// The space bar fires a radio button's callback even when it is already
// selected; setting (not toggling) keeps the flags in step with the marks.
void heatmap_callback(Fl_Widget*, void*) {
  heatmap = 1;
  heatmap2 = 0;
}

void heatmap2_callback(Fl_Widget*, void*) {
  heatmap2 = 1;
  heatmap = 0;
}

HeatmapChoice chosen_heatmap() {
  const SaveFormat format = ping == 1  ? SaveFormat::png
                            : jpg == 1 ? SaveFormat::jpeg
                                       : SaveFormat::tiff;
  return {lowval, highval, heatmap2 == 1, format};
}

void ping1(Fl_Widget*, void*) { ping = ping == 1 ? 0 : 1; }
void jpeg1(Fl_Widget*, void*) { jpg = jpg == 1 ? 0 : 1; }
