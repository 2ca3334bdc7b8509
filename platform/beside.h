// Every name the program writes or reads beside a data file, in one place:
// the pictures R draws, the tables and clustering files, the hidden ones.
#pragma once

#include <cstddef>
#include <string>

namespace beside {

// The picture the viewer shows (always a JPEG), and the one in the format
// chosen, whose extension (".png", ".jpg" or ".tif") the script's writer
// picks: "/d/x.txt" gives "/d/x.txt.jpg" and "/d/x.txt.tif".
std::string display_picture(const std::string& data_path);
std::string saved_picture(const std::string& data_path, const std::string& extension);

// The table in the order drawn, and a clustering for Java TreeView: the
// table (.cdt) and the trees of the rows (.gtr) and of the columns (.atr).
std::string order_table(const std::string& data_path);
std::string cdt(const std::string& data_path);
std::string gtr(const std::string& data_path);
std::string atr(const std::string& data_path);

// The tables the ways out write: the `n` most variable rows, the rows that
// vary, and the table with its row-name column named.
std::string top_rows(const std::string& data_path, size_t n);
std::string varying_rows(const std::string& data_path);
std::string named_header(const std::string& data_path);

// The hidden ones. The lock a run holds ("/d/.x.txt.heatmap-lock"), and
// whether a name is a lock's; the record of the program's own files
// ("/d/.x.txt.heatmap-written"); where an earlier picture waits while R
// draws ("/d/x.txt.jpg" gives "/d/.x.txt.kept-jpg", which the list of
// existing pictures does not take for a JPEG).
std::string lock(const std::string& path);
bool is_lock(const std::string& name);
std::string own_record(const std::string& data_path);
std::string kept_picture(const std::string& path);

// The `n`th name a file of the user's at `path` is kept under:
// "x.order.txt" gives "x.order.yours.txt", then "x.order.yours-2.txt".
std::string yours(const std::string& path, int n);

}  // namespace beside
