// R's own judgement of a heat map, apart from the program: temp.R's very
// reading lines and plot call, on the display picture's device, asked
// where the cells lie and what it drew.
#pragma once

#include <string>

#include "render/r_script.h"

namespace gui {

// R code that draws the table at `infile` as temp.R does for `choice` and
// prints, in the form of the program's report of a map, the cells' panel
// (from within the plot call), R's order of rows and columns and its
// trees. It needs gplots installed; it loads it itself.
std::string r_judge(const std::string& infile, const HeatmapChoice& choice);

}  // namespace gui
