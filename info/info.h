// The Instructions and About windows: fixed texts, each shown in a window
// of its own, one more window on every press.
#pragma once

class Fl_Widget;

// The text of the Instructions window.
extern const char* const instructions_text;

// The text of the About window: copyright, web address and licence notice.
extern const char* const about_text;

// The Instructions and About buttons: each press opens one more window of
// its text.
void instructions_callback(Fl_Widget*, void*);
void about_callback(Fl_Widget*, void*);
