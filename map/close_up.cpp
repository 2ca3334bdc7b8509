// The rows and columns a close-up shows, worked out from a pick or a find,
// and its title.
#include "map/close_up.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace {

// Works out which rows and columns of a map a close-up takes, as two lists of places counted from
// 0. A selection gives unbroken runs, a find gives sorted places with gaps allowed, and a side
// left open takes the map's whole length. The lengths of the two lists then go into the title and
// the name.
std::vector<int> every(size_t n) {
  std::vector<int> places(n);
  std::iota(places.begin(), places.end(), 0);
  return places;
}

// Both ends count: 3 to 5 gives 3, 4, 5, and a `last` below `first` gives nothing.
std::vector<int> span(int first, int last) {
  std::vector<int> places;
  for (int p = first; p <= last; ++p) places.push_back(p);
  return places;
}

}  // namespace

CloseUpPlaces close_up_of(const Map& map, const Selection& pick) {
  switch (pick.kind) {
    case Selection::Kind::rows:
      return {span(pick.down0, pick.down1), every(map.columns.size())};
    case Selection::Kind::columns:
      return {every(map.rows.size()), span(pick.across0, pick.across1)};
    case Selection::Kind::block:
      return {span(pick.down0, pick.down1), span(pick.across0, pick.across1)};
    case Selection::Kind::none:
      break;
  }
  return {};
}

CloseUpPlaces close_up_of(const Map& map, const std::vector<Found>& found) {
  CloseUpPlaces places;
  for (const Found& f : found)
    (f.side == Side::rows ? places.down : places.across).push_back(f.place);
  // Sorting comes first because unique drops only neighbouring repeats: 7, 2, 7 becomes 2, 7.
  for (std::vector<int>* p : {&places.down, &places.across}) {
    std::sort(p->begin(), p->end());
    p->erase(std::unique(p->begin(), p->end()), p->end());
  }
  // Without this return, a find with no hits would be filled out to the whole map.
  if (found.empty()) return places;
  if (places.down.empty()) places.down = every(map.rows.size());
  if (places.across.empty()) places.across = every(map.columns.size());
  return places;
}

std::string close_up_title(const Map& map, const CloseUpPlaces& places) {
  const size_t genes = places.down.size(), samples = places.across.size();
  return std::filesystem::path(map.data_path).filename().string() + ": " + std::to_string(genes) +
         (genes == 1 ? " gene x " : " genes x ") + std::to_string(samples) +
         (samples == 1 ? " sample" : " samples");
}

// Directories are dropped: 12 rows by 3 columns of a/b.txt give b.txt.close-up-12x3.txt.
std::string close_up_name(const Map& map, const CloseUpPlaces& places) {
  return std::filesystem::path(map.data_path).filename().string() + ".close-up-" +
         std::to_string(places.down.size()) + "x" + std::to_string(places.across.size()) + ".txt";
}
