// The close-up window: a pick's cells at a size that reads, each in the
// colour R gave it, with every gene's name beside its row and every
// sample's under its column.
#pragma once

#include <memory>

#include "map/close_up.h"
#include "map/map.h"

// Opens one more close-up window on `places` of `map`, titled by the data
// file and what it shows. Larger than the screen, it scrolls, the names
// staying pinned at its right and bottom edges; only the cells in view are
// drawn. The pointer names the cell under it along its foot; Ctrl+C copies
// its cells as a table, Ctrl+S saves it, and Shift+Ctrl+S saves the whole
// close-up as a PNG picture. Closed, it is deleted.
void show_close_up(std::shared_ptr<const Map> map, CloseUpPlaces places);
