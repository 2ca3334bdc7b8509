// Text in fonts that have its glyphs. The toolkit draws a string in one
// font, and no font holds every script a table's names are written in
// (基因, 🧬): a name is drawn a run at a time, each run in the first of
// fontconfig's fonts for the face that holds its characters.
#pragma once

#include <FL/Enumerations.H>

#include <string>
#include <vector>

struct TextRun {
  Fl_Font font;
  std::string text;
};

// `text` cut into runs, each in a font that holds it: `face` itself where
// it does (FL_HELVETICA or FL_HELVETICA_BOLD), else the first fallback
// font fontconfig gives for it that does.
std::vector<TextRun> text_runs(const std::string& text, Fl_Font face);

// The width of `text` drawn so, and the drawing of it with its baseline at
// (x, y), in the current colour.
int runs_width(const std::string& text, Fl_Font face, int size);
void draw_runs(const std::string& text, Fl_Font face, int size, int x, int y);

// The font that holds the most of `text`'s characters, `face` first: for
// a widget that draws its text in one font (an input field).
Fl_Font font_for(const std::string& text, Fl_Font face);
