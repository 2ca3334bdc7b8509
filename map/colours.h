// The colour R gave each cell of a heat map, worked out from the value as
// R's image does, from the palette and breaks the map's report told.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "map/map.h"

using Colour = std::array<unsigned char, 3>;

// The colours of the row at `place_down` (from the top), at each of
// `places_across` (from the left): a missing value, or one R gave no
// colour, has none (R leaves the picture's white ground there). All none
// when the map tells no colours.
std::vector<std::optional<Colour>> row_colours(const Map& map, int place_down,
                                               const std::vector<int>& places_across);

// The palette's colour of a value as image picks it: between the breaks,
// each interval closed at its top and the first at both ends (breaks
// given, a value outside them taken to the nearer); or over the range
// spread evenly (a value range given).
std::optional<Colour> value_colour(const Map& map, double value);
