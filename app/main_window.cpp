// The main window: command buttons, colour groups, existing-picture list,
// save-format boxes and heat-map-kind group, built in creation order.
#include "app/main_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Round_Button.H>

#include "app/options.h"
#include "existing/existing.h"
#include "info/info.h"
#include "render/create.h"

// One colour of a Low Value or High Value group; radio, so that exactly
// one colour per group is set.
static Fl_Round_Button* colour_button(int x, int y, const char* label, Fl_Callback* cb) {
  Fl_Round_Button* b = new Fl_Round_Button(x, y, 25, 25, label);
  b->type(FL_RADIO_BUTTON);
  b->down_box(FL_ROUND_DOWN_BOX);
  b->callback(cb);
  return b;
}

static Fl_Check_Button* check_box(int x, int y, int w, const char* label, Fl_Callback* cb) {
  Fl_Check_Button* b = new Fl_Check_Button(x, y, w, 25, label);
  b->down_box(FL_DOWN_BOX);
  b->callback(cb);
  return b;
}

// Closing the main window ends the program; during a run, once R is
// stopped and the earlier pictures are back. Escape, which closes the
// progress and message windows, never closes this one: held down, it
// would end the program.
static void main_window_callback(Fl_Widget* w, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  w->hide();
  if (creation_running()) close_after_run();
}

Fl_Double_Window* make_main_window(const std::string& exe_path) {
  Fl_Double_Window* window = new Fl_Double_Window(601, 361, "Brindlewoodcraft5");

  (new Fl_Button(25, 31, 210, 25, "Instructions"))->callback(instructions_callback);
  (new Fl_Button(25, 101, 210, 25, "Create New Heatmap"))->callback(Butt_CB);
  (new Fl_Button(25, 303, 210, 25, "Choose from Existing Heatmaps"))->callback(existing_callback);

  Fl_Group* low = new Fl_Group(300, 55, 105, 150, "Low Value");
  colour_button(308, 75, "Blue", lowblue);
  colour_button(308, 56, "Green", lowgreen)->setonly();
  lowval = "green";
  colour_button(308, 95, "Purple", lowpurple);
  colour_button(308, 118, "Red", lowred);
  colour_button(308, 141, "Orange", loworange);
  colour_button(309, 162, "Yellow", lowyellow);
  low->end();

  Fl_Group* high = new Fl_Group(400, 55, 130, 150, "High Value");
  colour_button(408, 75, "Blue", highblue);
  colour_button(408, 56, "Green", highgreen);
  colour_button(408, 95, "Purple", highpurple);
  colour_button(408, 118, "Red", highred)->setonly();
  highval = "red";
  colour_button(408, 141, "Orange", highorange);
  colour_button(409, 162, "Yellow", highyellow);
  high->end();

  new Fl_Box(385, 10, 25, 25, "Change Color");
  new Fl_File_Input(25, 54, 210, 43);

  browser = new Fl_Check_Browser(25, 137, 210, 163);
  load_existing_list(exe_path);

  (new Fl_Button(311, 302, 118, 23, "About"))->callback(about_callback);
  new Fl_Box(25, 3, 215, 25, "Welcome to Brindlewoodcraft5!");

  check_box(459, 249, 55, "PNG", ping1);
  ping = 0;
  new Fl_Box(459, 219, 125, 25, "Save Image As");
  check_box(531, 249, 55, "JPG", jpeg1);
  jpg = 0;

  Fl_Group* kind = new Fl_Group(305, 240, 140, 60, "Heatmap Type");
  check_box(315, 245, 20, "Simple Heatmap", heatmap_callback)->type(FL_RADIO_BUTTON);
  heatmap = 0;
  Fl_Check_Button* advanced = check_box(315, 265, 20, "Advanced Heatmap", heatmap2_callback);
  advanced->value(1);
  heatmap2 = 1;
  advanced->type(FL_RADIO_BUTTON);
  advanced->setonly();
  kind->end();

  window->end();
  window->callback(main_window_callback);
  return window;
}
