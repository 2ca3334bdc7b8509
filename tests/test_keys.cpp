// The viewer's one table of keys: each key event finds its commands (the
// modifiers it needs, the character it types), and the manual lists the
// table as the program has it.
#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include "harness/support.h"
#include "viewer/keys.h"

namespace {

using C = ViewerCommand;

TEST(ViewerKeys, EachEventFindsItsCommands) {
  const struct {
    const char* name;
    int key;
    // What the event types can differ from its key: '=' with Shift gives "+", and Ctrl+F gives the
    // control character 6, not "f".
    const char* typed;
    int state;
    // Compared as a whole vector, so order counts: Up must give widen before pan_up. Empty means
    // the event must find no command.
    std::vector<C> commands;
  } cases[] = {
      {"1", '1', "1", 0, {C::natural_size}},
      {"+ typed with Shift", '=', "+", FL_SHIFT, {C::zoom_in}},
      {"= unshifted", '=', "=", 0, {C::zoom_in}},
      {"- on the keypad", FL_KP + '-', "-", 0, {C::zoom_out}},
      {"Up: widen first, else pan", FL_Up, "", 0, {C::widen, C::pan_up}},
      {"Ctrl+F", 'f', "\x06", FL_CTRL, {C::find}},
      {"f alone", 'f', "f", 0, {}},
      {"Ctrl+1", '1', "1", FL_CTRL, {}},
      {"F3", FL_F + 3, "", 0, {C::find_next}},
      {"F1", FL_F + 1, "", 0, {C::keys_card}},
      {"?", '/', "?", FL_SHIFT, {C::keys_card}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(viewer_commands(c.key, c.typed, c.state), c.commands) << c.name;
}

TEST(ViewerKeys, TheManualListsTheProgramsTable) {
  const std::string manual = gui::read_text(SOURCE_DIR "/MANUAL.md");
  std::string rows;
  const std::string text = viewer_keys_text();
  // A row is taken only up to a newline, so text after the last newline is not compared.
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = text.substr(at, end - at);
    const size_t tab = line.find('\t');
    // "F3\tfind" becomes "| F3 | find |". Without a tab the whole line would fill both cells, as
    // npos + 1 wraps to 0.
    rows += "| " + line.substr(0, tab) + " | " + line.substr(tab + 1) + " |\n";
  }
  // Heading and rows are sought as one string, so the manual must hold them together, in the
  // program's order, to the byte.
  EXPECT_NE(manual.find("| Key or mouse | What it does |\n|---|---|\n" + rows), std::string::npos)
      << "the manual's table of the viewer's keys should read:\n"
      << rows;
}

}  // namespace
