// The gallery of JPEG pictures kept beside the executable: the list filled at
// start-up, the record of the entry clicked, and the command that opens it.
#include "existing/existing.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <dirent.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "message/message.h"
#include "platform/exe_path.h"
#include "platform/terminal.h"
#include "viewer/viewer.h"

Fl_Check_Browser* browser = nullptr;
std::string f_name;

namespace {

// The names listed, whole, in the list's order: an entry too long for the
// list shows its start and end about a mark (the terminal has it whole).
std::vector<std::string> listed;

std::string entry_for(const std::string& name) {
  fl_open_display();
  fl_font(browser->textfont(), browser->textsize());
  const int room = browser->w() - Fl::scrollbar_size() - browser->textsize() - 14;
  return fitted_line(name, room, [](const std::string& s) {
    return static_cast<int>(fl_width(s.c_str(), static_cast<int>(s.size())));
  });
}

}  // namespace

std::string directory_of(const std::string& path) {
  const std::string::size_type sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(0, sep);
}

bool lists_as_picture(const std::string& name) { return name.find(".jpg") != std::string::npos; }

void load_existing_list(const std::string& exe_path) {
  const std::string dir = directory_of(exe_path);
  // The lines below on standard output are kept as they are: users'
  // scripts and the tests read them.
  std::printf("size is %zu\n", exe_path.size());
  std::printf("size is %s\n", dir.c_str());
  DIR* dp = opendir(dir.c_str());
  std::printf("path is : %s\n", exe_path.c_str());

  std::error_code ec;
  const std::string cwd = std::filesystem::current_path(ec).string();
  std::fprintf(stderr, "working directory is %s\n", ec ? "" : cwd.c_str());

  if (dp != nullptr) {
    std::fprintf(stderr, "within main dp loop\n");
    while (dirent* entry = readdir(dp)) {
      std::puts(entry->d_name);
      if (!lists_as_picture(entry->d_name)) continue;
      listed.emplace_back(entry->d_name);
      browser->add(entry_for(entry->d_name).c_str());
    }
    closedir(dp);
  }
  std::fprintf(stderr, "past loading\n");
  browser->callback(check_callback);
  browser->when(FL_WHEN_RELEASE);
  std::fflush(stdout);  // so that the listing shows at once even when piped
}

void check_callback(Fl_Widget*, void*) {
  // With no current entry there is nothing to remember; keep the last choice.
  const int current = browser->value();
  if (current > 0 && static_cast<size_t>(current) <= listed.size()) f_name = listed[current - 1];
}

void existing_callback(Fl_Widget* w, void*) {
  const std::string exe_path = platform::executable_path();
  // (No line feed after the path: its line goes on with the next.)
  const std::string path_line = "path is " + exe_path;
  if (!exe_path.empty()) platform::pass_on(path_line.data(), path_line.size());
  const std::string picture = directory_of(exe_path) + "/" + f_name;
  platform::say("*** debug ERROR : " + picture);
  if (f_name.empty())
    return tell_picture_problem(picture, {"is not picked yet", "pick a picture in the list first"});
  // A large picture takes a while: the window says so by its cursor.
  Fl_Window* from = w != nullptr ? w->window() : nullptr;
  if (from != nullptr) from->cursor(FL_CURSOR_WAIT);
  Fl::check();
  show_image_window(picture);
  if (from != nullptr) from->cursor(FL_CURSOR_DEFAULT);
}
