// The map of a heat map just drawn, from R's report of temp.R's own run,
// and the table of the drawn order written beside the pictures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "create/plan.h"
#include "map/map.h"

class MapProfile;

// The table of the drawn order beside a data file's pictures: "/d/x.txt"
// gives "/d/x.txt.order.txt".
std::string order_path(const std::string& data_path);

// The files a heat map's map writes beside its pictures, which a run keeps
// as it keeps the pictures: the order table, and for a clustered heat map
// the clustering for Java TreeView (.cdt, .gtr, .atr).
std::vector<std::string> map_files(const std::string& data_path, bool clustered);

// The map of the heat map `plan` made, from what R reported through
// `profile`; null, with why, when R reported none that fits the table.
std::shared_ptr<const Map> drawn_map(const Plan& plan, const MapProfile& profile, std::string* why);

// Writes the map's files: the table of its order at order_path, and the
// clustering of a clustered one; never over a file that stands at a name
// (the earlier one was moved aside). A line on the terminal says where
// each went, or why it could not be written.
void write_map_files(const std::string& data_path, const Map& map);
