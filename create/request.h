// What a Create is asked to draw: a data file as chosen, or a way out of an
// earlier plan, and the window the command came from.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "create/plan.h"
#include "r/choice.h"

class Fl_Window;

struct Request {
  std::string data_path;
  HeatmapChoice choice;
  Fl_Window* from = nullptr;
  std::optional<Machine> machine;  // a set one, else this machine now
  // A way out taken: the table of `way_from`, drawn as the way says.
  std::optional<WayOut> way;
  std::shared_ptr<const Plan> way_from;
};
