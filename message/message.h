// The message window every command shows when it cannot do its work: a
// heading, the file, what went wrong, R's own lines and what to do; and
// the one way the program's windows show text as it is.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <functional>
#include <string>
#include <vector>

#include "platform/problem.h"

// A window that is deleted, with all it holds, once it is hidden: closed
// by its button, Escape, the window manager's close or a way out, it gives
// its memory back. Made on the heap, and nobody else deletes it.
class ClosingWindow : public Fl_Double_Window {
 public:
  using Fl_Double_Window::Fl_Double_Window;
  void hide() override;
};

// Opens one more window saying `failure`. Every text is shown as it is
// (no label symbols, tabs as blanks), wrapped to the window's width, and
// cut to a few lines where it is long. Closed, the window is deleted.
void show_failure_window(const Failure& failure);

// `text` broken into lines no wider than `width` by `measure`: at its line
// feeds, at blanks where it can, and inside a word too long for a line,
// never inside a UTF-8 character.
std::vector<std::string> wrap_text(const std::string& text, int width,
                                   const std::function<int(const std::string&)>& measure);

// `line` within `width`: whole where it fits, else its start and its end
// about a "…" in its middle (a path keeps its file name), never inside a
// UTF-8 character.
std::string fitted_line(const std::string& line, int width,
                        const std::function<int(const std::string&)>& measure);

// The first `max_lines` of `lines`, the last of them ending in "..." within
// `width`, when there are more.
std::vector<std::string> cut_to(std::vector<std::string> lines, size_t max_lines, int width,
                                const std::function<int(const std::string&)>& measure);

// A box that draws its label as plain text, top left unless aligned
// otherwise: paths and R's lines may hold "@", which a toolkit label would
// take for the start of a symbol.
class PlainText : public Fl_Box {
 public:
  PlainText(int x, int y, int w, int h, const std::string& text);

 protected:
  void draw() override;
};
