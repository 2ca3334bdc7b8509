// The Instructions and About windows: fixed texts, each shown in a window
// of its own, one more window on every press.
#include "info/info.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include "message/message.h"

#ifndef BRINDLEWOODCRAFT5_HOMEPAGE
#define BRINDLEWOODCRAFT5_HOMEPAGE "https://brindlewoodcraft5.example.org"
#endif

const char* const instructions_text =
    "Please read Brindlewoodcraft5 Manual downloaded with\n"
    "this program before use.\n"
    "\n"
    "                \n"
    " Please make sure that the file you choose is:\n"
    "\n"
    "    #1) Similar in style to EXAMPLE.txt (downloaded with this program) \n"
    "  #2) Feel free to try EXAMPLE.txt the first time you use this program\n"
    "\n";

const char* const about_text =
    "Copyright (C) 2026 the Brindlewoodcraft5 developers\n"
    "\n"
    " " BRINDLEWOODCRAFT5_HOMEPAGE
    "\n"
    "\n"
    " \n"
    "    \n"
    "    \n"
    "    \n"
    "\n"
    "    \n"
    " \n"
    "    \n"
    "    \n"
    "\n"
    "    \n"
    "     <https://www.gnu.org/licenses/>.";

// The box keeps the toolkit's default label placement; the text is far
// larger than the box and spills around it.
// Closed, a window goes.
static void show_text_window(int w, int h, int box_h, const char* text) {
  Fl_Double_Window* window = new ClosingWindow(w, h);
  Fl_Box* box = new Fl_Box(150, 115, 160, box_h);
  box->label(text);
  window->end();
  window->show();
}

void instructions_callback(Fl_Widget*, void*) { show_text_window(476, 262, 20, instructions_text); }

void about_callback(Fl_Widget*, void*) { show_text_window(476, 362, 95, about_text); }
