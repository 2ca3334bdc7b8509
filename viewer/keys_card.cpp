// The viewer's keys card, read from the one table of the viewer's keys
// so that it says what the keys do.
#include "viewer/keys_card.h"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Window.H>

#include "viewer/keys.h"

namespace {

Fl_Window* make_keys_card() {
  static const int widths[] = {170, 0};
  const int w = 720, h = 560;  // every row in view
  Fl_Window* card =
      new Fl_Window(w, h, "Brindlewoodcraft5 " BRINDLEWOODCRAFT5_VERSION ": the viewer's keys");
  Fl_Browser* list = new Fl_Browser(10, 10, w - 20, h - 20);
  list->format_char(0);  // the words are shown as they are
  list->column_char('\t');
  list->column_widths(widths);
  list->textsize(13);
  const std::string text = viewer_keys_text();
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    list->add(text.substr(at, end - at).c_str());
  card->end();
  card->resizable(list);
  return card;
}

}  // namespace

void show_keys_card() {
  static Fl_Window* card = make_keys_card();
  card->show();
}
