// The save window (the toolkit's native chooser, asking before it writes
// over a file) and the whole-file writing of what it names.
#include "viewer/saving.h"

#include <FL/Fl_Native_File_Chooser.H>

#include <cstring>

#include "platform/files.h"
#include "platform/terminal.h"

// Choosing and writing are separate: chosen_file only returns a path, and saved_words writes to
// whatever path it is given without asking about an existing file.
std::string chosen_file(const char* title, const std::string& data_path,
                        const std::string& preset) {
  Fl_Native_File_Chooser chooser;
  chooser.type(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
  chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM | Fl_Native_File_Chooser::NEW_FOLDER);
  chooser.title(title);
  chooser.directory(platform::folder_of(data_path).c_str());
  chooser.preset_file(preset.c_str());
  // show() gives 0 only for a picked file, so a cancel (1) and a chooser error (-1) both come back
  // as the empty string.
  if (chooser.show() != 0 || chooser.filename() == nullptr) return {};
  return chooser.filename();
}

std::string saved_words(const std::string& path, const std::string& bytes, const std::string& kind,
                        const std::string& what) {
  // Zero means written; anything else is an errno value, which strerror turns into words.
  if (const int err = platform::write_whole_file(path, bytes)) {
    const std::string line = "cannot write " + path + ": " + std::strerror(err);
    platform::say(line);
    return line;
  }
  // Only the exact kind "table" takes "holds"; any other word, singular or not, gets "hold".
  platform::say(kind + " " + path + (kind == "table" ? " holds " : " hold ") + what);
  return "Saved " + what + " to " + path;
}
