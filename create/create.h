// The Create New Heatmap command after the chooser: plan the heat map,
// run R on the script for it and show the picture R made with its map, or
// say why not; each step from the toolkit's event loop.
#pragma once

#include <memory>
#include <string>

#include "r/r_script.h"

class Fl_Window;
struct Machine;
struct Request;
class DrivenCreation;

// The creations of one main window, one at a time: the one under way, or
// the last one.
class Creator {
 public:
  Creator();
  // The program's end: a run still under way is stopped, its pictures put
  // back.
  ~Creator();
  Creator(const Creator&) = delete;
  Creator& operator=(const Creator&) = delete;

  // Plans the heat map of `data_path` drawn as `choice` asks (the table
  // checked, and this machine's room for it), writes `temp.R`, runs R
  // while the windows go on working (`from`, the window the command came
  // from, greyed meanwhile; a progress window once it takes a while), and
  // opens a viewer on the new display picture, or a message saying why
  // there is none. A run that does not succeed leaves the pictures from
  // before it in place. A way out taken during the run (or from a
  // refusal) is drawn next, with `choice`'s colours and format. A call
  // while a creation is under way does nothing. `machine`, when given,
  // stands for this one (its free memory and disk), for this creation and
  // the ways out it offers.
  void create(const std::string& data_path, const HeatmapChoice& choice, Fl_Window* from = nullptr,
              const Machine* machine = nullptr);

  // Whether a creation is under way: from its start until its picture or
  // message shows.
  bool busy() const;

  // For the main window closed during a run: stops the run, which then
  // puts the earlier pictures back, opens no window and closes every
  // window, so that the event loop and the program end.
  void close_program();

  // For the creations: a way out taken (drawn next, once a run under way
  // has stopped), and a creation that stopped for one.
  void take_way_out(const Request& request);
  void follow(const Request& next);

 private:
  static void start_next(void* creator);

  std::unique_ptr<DrivenCreation> current_;
  std::unique_ptr<Request> next_;
};
