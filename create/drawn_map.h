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

// The map of the heat map `plan` made, from what R reported through
// `profile`; null, with why, when R reported none that fits the table.
std::shared_ptr<const Map> drawn_map(const Plan& plan, const MapProfile& profile, std::string* why);

// Writes the files of the map of a heat map just drawn beside its
// pictures: the table of its order at order_path, and the clustering of a
// clustered one for Java TreeView (.cdt, .gtr, .atr). Each replaces only
// the program's own file of that name (see write_own_file): another is
// kept under a name of its own, which the line on the terminal gives. The
// program's own files that this heat map has none of (no map, or no
// trees) are removed. A line says where each went, or why not.
void write_map_files(const std::string& data_path, const Map* map);
