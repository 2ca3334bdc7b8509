// The main window: command buttons, colour groups, existing-picture list,
// save-format boxes and heat-map-kind group, built in creation order, and
// the file chooser of Create New Heatmap.
#include "app/main_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_ask.H>

#include <cctype>
#include <cstdio>
#include <string>

#include "app/options.h"
#include "create/create.h"
#include "existing/existing.h"
#include "info/info.h"
#include "platform/terminal.h"

// One colour of a Low Value or High Value group; radio, so that exactly
// one colour per group is set: at the start, the group's `current` one,
// which is its label in lower case.
static void colour_button(int x, int y, const char* label, Fl_Callback* cb,
                          const std::string& current) {
  Fl_Round_Button* b = new Fl_Round_Button(x, y, 25, 25, label);
  b->type(FL_RADIO_BUTTON);
  b->down_box(FL_ROUND_DOWN_BOX);
  b->callback(cb);
  std::string colour = label;
  for (char& c : colour) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (colour == current) b->setonly();
}

static Fl_Check_Button* check_box(int x, int y, int w, const char* label, Fl_Callback* cb,
                                  bool checked) {
  Fl_Check_Button* b = new Fl_Check_Button(x, y, w, 25, label);
  b->down_box(FL_DOWN_BOX);
  b->callback(cb);
  b->value(checked);
  return b;
}

// Create New Heatmap: the data file from the chooser, drawn as the options
// say now by the window's creator. The chooser opens in the folder of the
// last data file chosen, as a user working through a folder expects; at
// first in the program's working folder.
static void Butt_CB(Fl_Widget* w, void* creator) {
  static std::string folder = "./";
  Fl_Native_File_Chooser chooser;
  chooser.type(Fl_Native_File_Chooser::BROWSE_FILE);
  chooser.directory(folder.c_str());
  chooser.title("Open a data file");
  switch (chooser.show()) {
    case -1:
      platform::say(std::string("*** ERROR show() failed:") + chooser.errmsg());
      return;
    case 1:
      platform::say("*** CANCEL");
      return;
    default:
      break;
  }
  const char* chosen = chooser.filename();
  if (chosen == nullptr) return;  // a chooser that reports a pick without a name
  platform::say(std::string("Filename was '") + chosen + "'");
  const std::string picked = chosen;
  if (picked.find('/') != std::string::npos) folder = picked.substr(0, picked.rfind('/') + 1);
  static_cast<Creator*>(creator)->create(chosen, chosen_heatmap(),
                                         w != nullptr ? w->window() : nullptr);
}

// Closing the main window ends the program; during a run, once the user
// says so (as an editor asks before losing work), R is stopped and the
// earlier pictures are back (the run then closes every window). Escape,
// which closes the progress and message windows, never closes this one:
// held down, it would end the program.
static void main_window_callback(Fl_Widget* w, void* creator) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  Creator& c = *static_cast<Creator*>(creator);
  if (c.busy()) {
    fl_message_title("Quit Brindlewoodcraft5?");
    const bool quit = fl_choice("A heat map is being drawn. Stop it and quit?", "Go on drawing",
                                "Stop it and quit", nullptr) == 1;
    if (!quit) return;
    // The run may have ended while the question was asked.
    if (c.busy()) return c.close_program();
  }
  w->hide();
}

Fl_Double_Window* make_main_window(const std::string& exe_path, Creator& creator) {
  Fl_Double_Window* window = new Fl_Double_Window(601, 361, "Brindlewoodcraft5");

  (new Fl_Button(25, 31, 210, 25, "Instructions"))->callback(instructions_callback);
  (new Fl_Button(25, 101, 210, 25, "Create New Heatmap"))->callback(Butt_CB, &creator);
  (new Fl_Button(25, 303, 210, 25, "Choose from Existing Heatmaps"))->callback(existing_callback);

  Fl_Group* low = new Fl_Group(300, 55, 105, 150, "Low Value");
  colour_button(308, 75, "Blue", lowblue, lowval);
  colour_button(308, 56, "Green", lowgreen, lowval);
  colour_button(308, 95, "Purple", lowpurple, lowval);
  colour_button(308, 118, "Red", lowred, lowval);
  colour_button(308, 141, "Orange", loworange, lowval);
  colour_button(309, 162, "Yellow", lowyellow, lowval);
  low->end();

  Fl_Group* high = new Fl_Group(400, 55, 130, 150, "High Value");
  colour_button(408, 75, "Blue", highblue, highval);
  colour_button(408, 56, "Green", highgreen, highval);
  colour_button(408, 95, "Purple", highpurple, highval);
  colour_button(408, 118, "Red", highred, highval);
  colour_button(408, 141, "Orange", highorange, highval);
  colour_button(409, 162, "Yellow", highyellow, highval);
  high->end();

  new Fl_Box(385, 10, 25, 25, "Change Color");
  new Fl_File_Input(25, 54, 210, 43);

  browser = new Fl_Check_Browser(25, 137, 210, 163);
  load_existing_list(exe_path);

  (new Fl_Button(311, 302, 118, 23, "About"))->callback(about_callback);
  new Fl_Box(25, 3, 215, 25, "Welcome to Brindlewoodcraft5!");

  check_box(459, 249, 55, "PNG", ping1, ping == 1);
  new Fl_Box(459, 219, 125, 25, "Save Image As");
  check_box(531, 249, 55, "JPG", jpeg1, jpg == 1);

  Fl_Group* kind = new Fl_Group(305, 240, 140, 60, "Heatmap Type");
  check_box(315, 245, 20, "Simple Heatmap", heatmap_callback, heatmap2 != 1)->type(FL_RADIO_BUTTON);
  check_box(315, 265, 20, "Advanced Heatmap", heatmap2_callback, heatmap2 == 1)
      ->type(FL_RADIO_BUTTON);
  kind->end();

  window->end();
  window->callback(main_window_callback, &creator);
  return window;
}
