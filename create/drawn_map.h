// The map of a heat map just drawn, from R's report of temp.R's own run,
// and the table of the drawn order written beside the pictures.
#pragma once

#include <memory>
#include <string>

#include "create/plan.h"
#include "map/map.h"

class MapProfile;

// The table of the drawn order beside a data file's pictures: "/d/x.txt"
// gives "/d/x.txt.order.txt".
std::string order_path(const std::string& data_path);

// The map of the heat map `plan` made, from what R reported through
// `profile`; null, with why, when R reported none that fits the table.
std::shared_ptr<const Map> drawn_map(const Plan& plan, const MapProfile& profile, std::string* why);

// Writes the table of `map`'s order at order_path, never over a file that
// stands at its name (the earlier one was moved aside), and says so on
// the terminal, or why it could not.
void write_order_table(const std::string& data_path, const Map& map);
