// The message window every command shows when it cannot do its work: a
// heading, the file, what went wrong, R's own lines and what to do.
#include "message/message.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "message/fonts.h"
#include "platform/text.h"

namespace {

const int window_w = 720;
const int margin = 20;
const int text_w = window_w - 2 * margin;
// Each part is cut to a few lines, so that the window and its button stay
// on the screen whatever a path or R's output holds.
const size_t max_lines_of_name = 3, max_lines_of_text = 6, max_r_lines = 10;
const char* const ellipsis = "...";

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += (s.empty() ? "" : "\n") + l;
  return s;
}

// Tabs as the blanks up to the next of every eighth column, which is how
// a terminal shows them; the toolkit would measure a tab as one character.
std::string tabs_expanded(const std::string& text) {
  std::string out;
  size_t column = 0;
  for (char c : text) {
    if (c == '\t') {
      out.append(8 - column % 8, ' ');
      column += 8 - column % 8;
      continue;
    }
    out += c;
    column = c == '\n' ? 0 : column + !platform::utf8_continuation(static_cast<unsigned char>(c));
  }
  return out;
}

// Adds a block of wrapped text at `y` in the font given, at most
// `max_lines` long; returns the y below it.
int add_text(int y, const std::string& text, Fl_Font font, int size, Fl_Color colour,
             size_t max_lines, Fl_Boxtype box = FL_NO_BOX) {
  if (text.empty()) return y;
  const int pad = box == FL_NO_BOX ? 0 : 6;
  fl_font(font, size);
  const auto measure = [](const std::string& s) {
    return static_cast<int>(fl_width(s.c_str(), static_cast<int>(s.size())) + 0.5);
  };
  std::vector<std::string> lines = wrap_text(tabs_expanded(text), text_w - 2 * pad, measure);
  if (lines.size() > max_lines) lines = cut_to(lines, max_lines, text_w - 2 * pad, measure);
  const int h = static_cast<int>(lines.size()) * fl_height() + 2 * pad;
  if (box != FL_NO_BOX) {
    Fl_Box* frame = new Fl_Box(box, margin, y, text_w, h, nullptr);
    frame->color(FL_WHITE);
  }
  PlainText* t = new PlainText(margin + pad, y + pad, text_w - 2 * pad, h - 2 * pad, joined(lines));
  t->labelfont(font);
  t->labelsize(size);
  t->labelcolor(colour);
  return y + h + 12;
}

void close_callback(Fl_Widget* w, void*) { w->window()->hide(); }

}  // namespace

void ClosingWindow::hide() {
  // Once: a hidden window is not shown, and is not deleted twice.
  if (!shown()) return;
  Fl_Double_Window::hide();
  Fl::delete_widget(this);
}

PlainText::PlainText(int x, int y, int w, int h, const std::string& text) : Fl_Box(x, y, w, h) {
  copy_label(text.c_str());
  align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
}

void PlainText::draw() {
  fl_font(labelfont(), labelsize());
  fl_color(labelcolor());
  const std::string text = label() != nullptr ? label() : "";
  if (text.find('\n') != std::string::npos) {
    fl_draw(label(), x(), y(), w(), h(), align(), nullptr, 0);  // no symbols
    return;
  }
  // A line: each run in a font that holds it, within the box, its middle
  // cut with a mark where it does not fit.
  const int top = align() & FL_ALIGN_TOP ? y() : y() + (h() - fl_height()) / 2;
  const Fl_Font face = labelfont();
  const int size = labelsize();
  const std::string shown =
      fitted_line(text, w(), [&](const std::string& s) { return runs_width(s, face, size); });
  fl_push_clip(x(), y(), w(), h());
  draw_runs(shown, face, size, x(), top + fl_height() - fl_descent());
  fl_pop_clip();
}

std::string fitted_line(const std::string& line, int width,
                        const std::function<int(const std::string&)>& measure) {
  if (measure(line) <= width) return line;
  std::vector<size_t> starts;  // of the characters
  for (size_t i = 0; i < line.size();
       i += platform::utf8_length(static_cast<unsigned char>(line[i])))
    starts.push_back(i);
  const char* const mark = "\xe2\x80\xa6";
  // The characters of a path's file name, kept after the cut where they
  // can be.
  const size_t slash = line.rfind('/');
  const size_t name =
      slash == std::string::npos
          ? 0
          : static_cast<size_t>(
                std::count_if(starts.begin(), starts.end(), [&](size_t at) { return at > slash; }));
  // A character fewer each time: half of those kept before the cut and
  // half after it, or the file name after it.
  for (size_t keep = starts.size() - 1; keep > 0; --keep) {
    const size_t tail = std::max(keep / 2, std::min(name, keep - 1)), head = keep - tail;
    const std::string cut = line.substr(0, starts[head]) + mark +
                            (tail > 0 ? line.substr(starts[starts.size() - tail]) : std::string());
    if (measure(cut) <= width) return cut;
  }
  return mark;
}

std::vector<std::string> cut_to(std::vector<std::string> lines, size_t max_lines, int width,
                                const std::function<int(const std::string&)>& measure) {
  if (lines.size() <= max_lines) return lines;
  lines.resize(max_lines);
  std::string& last = lines.back();
  while (!last.empty() && measure(last + ellipsis) > width) {
    size_t end = last.size() - 1;
    while (end > 0 && platform::utf8_continuation(static_cast<unsigned char>(last[end]))) --end;
    last.erase(end);
  }
  last += ellipsis;
  return lines;
}

std::vector<std::string> wrap_text(const std::string& text, int width,
                                   const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string line;
    for (size_t i = start; i < end;) {
      const size_t len =
          std::min(platform::utf8_length(static_cast<unsigned char>(text[i])), end - i);
      const std::string longer = line + text.substr(i, len);
      if (line.empty() || measure(longer) <= width) {
        line = longer;
        i += len;
        continue;
      }
      // Too wide: break at this blank, at the last one after the line's
      // own indent, or else right here.
      if (text[i] == ' ' && line.find_first_not_of(' ') != std::string::npos) {
        out.push_back(line);
        line.clear();
        ++i;
        continue;
      }
      const size_t indent = line.find_first_not_of(' ');
      const size_t blank = line.rfind(' ');
      if (blank != std::string::npos && indent != std::string::npos && blank > indent) {
        out.push_back(line.substr(0, blank));
        line.erase(0, blank + 1);
      } else {
        out.push_back(line);
        line.clear();
      }
    }
    out.push_back(line);
    if (end == text.size()) return out;
    start = end + 1;
  }
}

void show_failure_window(const Failure& f) {
  fl_open_display();  // the text is measured in the window's fonts
  // The ways out and the table they keep go with it.
  Fl_Double_Window* window = new ClosingWindow(window_w, 100);
  window->copy_label(f.heading.c_str());
  window->resizable(nullptr);  // sized to the text below, children staying put
  int y = margin;
  y = add_text(y, f.heading, FL_HELVETICA_BOLD, 20, FL_BLACK, max_lines_of_name);
  y = add_text(y, f.file, FL_HELVETICA, 14, FL_DARK3, max_lines_of_name);
  y = add_text(y, f.reason, FL_HELVETICA, 14, FL_BLACK, max_lines_of_text);
  y = add_text(y, joined(f.r_lines), FL_COURIER, 13, FL_BLACK, max_r_lines, FL_DOWN_BOX);
  y = add_text(y, f.hint, FL_HELVETICA_BOLD, 14, FL_BLACK, max_lines_of_text);
  if (f.extra)
    if (const int h = f.extra(margin, y)) y += h + 12;
  Fl_Return_Button* close = new Fl_Return_Button(window_w - margin - 100, y, 100, 28, "Close");
  close->callback(close_callback);
  window->size(window_w, y + 28 + margin);
  window->end();
  window->show();
}
