// R's report of a heat map it drew, as the program's start-up profile has
// it write from within temp.R's own plot call, read into the picture's map.
#pragma once

#include <string>

#include "map/map.h"
#include "platform/problem.h"

// The most bytes a report on a table of `rows` by `columns` may hold: the
// order, the trees and the panels, with room to spare. A larger file is
// not read.
long long report_limit(long rows, long columns);

// The map in `report`, R's words on a table of `rows` by `columns`, into
// `map` (its panel, order and trees; the cells and kind are the caller's);
// why not, when the report is not whole or not of that table: a line
// missing or cut, an order that is not each row and column once, a panel
// outside the picture or smaller than a pixel, a tree that does not join
// its leaves in the order drawn (the map is then kept without that tree).
DataProblem read_map_report(const std::string& report, long rows, long columns, Map* map);
