// The cells of a heat map just drawn, told by R after the picture shows:
// the viewer then names the cell under the pointer and finds rows, and
// the table of the drawn order is written beside the pictures.
#pragma once

#include <memory>
#include <string>

#include "create/plan.h"
#include "platform/files.h"
#include "viewer/cell_finder.h"

// The table of the drawn order beside a data file's pictures: "/d/x.txt"
// gives "/d/x.txt.order.txt".
std::string order_path(const std::string& data_path);

// The text that names a cell of `cells` in the box beside the pointer:
// gene, sample and value as the file writes them, and for a Simple Heatmap
// the scaled value its colour shows.
class TableCells;
std::string cell_label(const TableCells& cells, int row, int column, bool clustered);

// Runs R on the map script for the heat map `plan` made, without holding
// the windows. Once R has told the order, the order table is written (a
// file that meanwhile stands at its name is never replaced), and `slot`
// gets the cells. `lock`, the data file's, is held until then, so that no
// other run on the file comes between; a line on the terminal says what
// became of it.
void map_cells(const Plan& plan, std::unique_ptr<platform::FileLock> lock,
               std::shared_ptr<MapSlot> slot);

// Stops the map of `data_path` under way, if there is one, its lock let go:
// a new run on that data file is starting.
void stop_mapping(const std::string& data_path);

// Stops every map under way, their locks let go: the program is ending.
void stop_every_mapping();
