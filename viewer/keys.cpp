// The viewer's keys as one table, and their lookup: what the views do on
// a key, the keys card lists, and the manual repeats word for word.
#include "viewer/keys.h"

#include <FL/Enumerations.H>

#include <cstring>

// The table is built on the first call and returned by reference, so every caller reads the same
// rows. Their order carries meaning: viewer_commands gives its matches in it, so Up yields widen
// before pan_up, and moving the panning rows higher would change which of the two is tried first.
const std::vector<ViewerKey>& viewer_keys() {
  using C = ViewerCommand;
  // A row without words is one more key of the row above it.
  static const std::vector<ViewerKey> keys = {
      {"the mouse wheel", "zooms in or out, in steps, about the point under the pointer", C::mouse,
       0},
      {"1", "shows the natural size (a picture pixel to a screen pixel) about the pointer",
       C::natural_size, '1'},
      {"0", "goes back to the first, fitted view", C::fit, '0'},
      {"+ or =", "zooms in about the window's centre", C::zoom_in, '+'},
      {nullptr, nullptr, C::zoom_in, '='},
      {"-", "zooms out about the window's centre", C::zoom_out, '-'},
      {"a drag", "moves the picture", C::mouse, 0},
      {"a click on the overview", "zoomed in, moves the view there", C::mouse, 0},
      {"Up", "with a branch picked, picks the branch that holds it", C::widen, FL_Up},
      {"Down", "with a branch picked, picks the larger of its two halves", C::narrow, FL_Down},
      {"Tab", "with a branch picked, picks the other half of the branch that holds it", C::sibling,
       FL_Tab},
      {"the arrow keys", "move the picture", C::pan_left, FL_Left},
      {nullptr, nullptr, C::pan_right, FL_Right},
      {nullptr, nullptr, C::pan_up, FL_Up},
      {nullptr, nullptr, C::pan_down, FL_Down},
      {"the pointer at rest", "names the cell, or the branch of a tree, under it", C::mouse, 0},
      {"Ctrl+F", "finds a gene or a sample by the start of its name", C::find, 'f', FL_CTRL},
      {"F3", "goes to the next name found", C::find_next, FL_F + 3},
      {"a click on a join", "picks the branch of the tree it joins", C::mouse, 0},
      {"Shift and a drag", "picks the block of cells it covers", C::mouse, 0},
      {"Ctrl and a click on a tree", "cuts the tree there into groups, marked beside the map",
       C::mouse, 0},
      {"]", "with a cut shown, one group more", C::more_groups, ']'},
      {"[", "with a cut shown, one group fewer", C::fewer_groups, '['},
      {"a click on a group's band", "picks that group", C::mouse, 0},
      {"Enter", "opens a close-up of what is picked, or of the names found, at a size that reads",
       C::close_up, FL_Enter},
      {nullptr, nullptr, C::close_up, FL_KP_Enter},
      {"Ctrl+C", "copies what is picked, or the groups of the cut made last", C::copy, 'c',
       FL_CTRL},
      {"Ctrl+S", "saves them as a table (the groups also as gene sets, .gmt)", C::save, 's',
       FL_CTRL},
      {"Escape",
       "closes the find field, else picks nothing, else removes the cut, else closes "
       "the viewer",
       C::mouse, 0},
      {"F1 or ?", "shows these keys", C::keys_card, FL_F + 1},
      {nullptr, nullptr, C::keys_card, '?'},
  };
  return keys;
}

std::vector<ViewerCommand> viewer_commands(int key, const char* typed, int state) {
  // Typed characters are matched as typed (+ needs Shift on most
  // keyboards), other keys by the toolkit's key and the Ctrl they need.
  const char character = typed != nullptr && std::strlen(typed) == 1 ? typed[0] : 0;
  const bool ctrl = (state & FL_CTRL) != 0;
  std::vector<ViewerCommand> found;
  for (const ViewerKey& k : viewer_keys()) {
    // Rows with key 0 are there for their words alone. They must be skipped, because character is
    // also 0 when nothing, or more than one byte, was typed, and would then equal their key.
    if (k.key == 0) continue;
    // A key below 128 counts as a character only when it needs no modifier: '1' is compared with
    // the typed text, but 'f' with FL_CTRL is compared with the toolkit's key.
    const bool printable = k.key < 128 && k.modifiers == 0;
    // Ctrl must be held exactly when the row asks for it, so Ctrl+1 and Ctrl+Up find nothing.
    // Shift is not looked at.
    const bool matches = printable ? !ctrl && character == k.key
                                   : key == k.key && ctrl == ((k.modifiers & FL_CTRL) != 0);
    if (matches) found.push_back(k.command);
  }
  return found;
}

std::string viewer_keys_text() {
  std::string text;
  // The test keeps a null pointer out of std::string. Every row kept ends in a newline, which
  // make_keys_card relies on: it adds a line only when it finds the newline that closes it.
  for (const ViewerKey& k : viewer_keys())
    if (k.written != nullptr) text += std::string(k.written) + "\t" + k.does + "\n";
  return text;
}
