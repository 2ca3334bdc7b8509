// The map of a heat map just drawn, from R's report of temp.R's own run,
// and the files of that map written beside the pictures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "create/plan.h"
#include "map/map.h"

class MapProfile;
class TableCells;

// The map of the heat map `plan` made, of the table's `cells`, from what R
// reported through `profile`; null, with why, when R reported none that
// fits the table.
std::shared_ptr<const Map> drawn_map(const Plan& plan, std::shared_ptr<const TableCells> cells,
                                     const MapProfile& profile, std::string* why);

// The files of the map of a heat map just drawn (null: none), beside its
// pictures: the table of its order (beside::order_table), and the clustering of a
// clustered one for Java TreeView (.cdt, .gtr, .atr). Each replaces only
// the program's own file of that name (see write_own_file): another is
// kept under a name of its own, which the line on the terminal gives. The
// program's own files at those names go first, so that none is left from
// an earlier heat map beside these pictures while the new ones are made,
// nor for good when this heat map has none of them (no map, or no trees).
// Made a slice at a time, each table's row split once, so that a caller
// on the event loop keeps the windows answering; a line says where each
// file went, or why not, once it is whole.
class MapFiles {
 public:
  MapFiles(std::string data_path, std::shared_ptr<const Map> map);
  // The next slice of the work, for about `seconds`; false once every file
  // is written and said.
  bool step(double seconds);

 private:
  void write_tables();
  void write_trees();

  const std::string data_path_;
  const std::shared_ptr<const Map> map_;
  const bool trees_;
  enum class Phase { clearing, rows, tables, trees, done } phase_ = Phase::clearing;
  size_t next_ = 0;  // the next place, from the top, whose row is to be added
  std::string order_, cdt_;
};

// The same at once.
void write_map_files(const std::string& data_path, std::shared_ptr<const Map> map);
