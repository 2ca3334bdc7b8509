// What a close-up of a heat map shows: the rows and columns of a pick, or
// of names found, in the map's drawn order, and its title.
#pragma once

#include <string>
#include <vector>

#include "map/map.h"
#include "map/selection.h"

// Places of the map's rows (from the top) and columns (from the left).
struct CloseUpPlaces {
  std::vector<int> down, across;
};

// A pick's: a branch of genes with every sample, one of samples with every
// gene, or a block's cells; nothing for no pick.
CloseUpPlaces close_up_of(const Map& map, const Selection& pick);

// Names found: the genes found with every sample (or with only the samples
// found, when some are), or every gene with the samples found; each once,
// in the order drawn.
CloseUpPlaces close_up_of(const Map& map, const std::vector<Found>& found);

// "expr.txt: 38 genes x 57 samples".
std::string close_up_title(const Map& map, const CloseUpPlaces& places);

// The name its table is offered under, beside the data file:
// "expr.txt.close-up-38x57.txt".
std::string close_up_name(const Map& map, const CloseUpPlaces& places);
