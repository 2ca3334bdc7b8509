// The viewer's keys and mouse actions as one table: the views look their
// keys up in it, and the keys card (F1) and the manual show it.
#pragma once

#include <string>
#include <vector>

// What a key (or a gesture of the mouse) does in a viewer.
enum class ViewerCommand {
  none,
  natural_size,
  fit,
  zoom_in,
  zoom_out,
  pan_left,
  pan_right,
  pan_up,
  pan_down,
  widen,
  narrow,
  sibling,
  more_groups,
  fewer_groups,
  find,
  find_next,
  close_up,
  copy,
  save,
  keys_card,
  mouse,  // a gesture of the mouse, or a key its window handles (Escape)
};

struct ViewerKey {
  const char* written;  // as the card and the manual write it; null for
  const char* does;     // one more key of the row above
  ViewerCommand command;
  int key;            // the toolkit's key, or the character typed; 0 for the mouse
  int modifiers = 0;  // FL_CTRL when the key needs it
};

// Every binding, in the order the card lists them. A key may stand for
// two commands (Up widens a branch picked, else moves the picture): the
// first that applies is done.
const std::vector<ViewerKey>& viewer_keys();

// The commands of the key event (the toolkit's key, the text it typed and
// the modifiers held), in the table's order.
std::vector<ViewerCommand> viewer_commands(int key, const char* typed, int state);

// The table as the keys card and the manual show it, a line a row:
// "written<TAB>does", the rows without words left out.
std::string viewer_keys_text();
