// The files the program writes beside a data file (the table of the drawn
// order, the clustering, the tables of the ways out), known again by a
// record of what it wrote: replaced only while they are as it left them,
// and whatever else stands at their names kept under a name of its own.
#pragma once

#include <string>

namespace platform {

// The first free name a file that is not the program's is kept under:
// "/d/x.txt.order.txt" gives "/d/x.txt.order.yours.txt", then
// ".yours-2.txt" and so on.
std::string kept_name(const std::string& path);

// Whether the file at `path` is one the program wrote for `data_path` and
// nobody changed since: its size, its time of change and its bytes as the
// record has them, still a plain file (no link) that its owner may write
// (a read-only mark is the user's).
bool is_own_file(const std::string& data_path, const std::string& path);

// Writes `text` at `path` for the data file `data_path`, whole (see
// write_whole_file), and records it. A file of the program's own there
// (see is_own_file) is replaced; any other is first renamed to its
// kept_name, which `kept` then gets (empty when none was kept). 0, or the
// errno of the step that failed: nothing is written then, and the file
// kept goes back to its name (`kept` names it only when it cannot).
int write_own_file(const std::string& data_path, const std::string& path, const std::string& text,
                   std::string* kept);

// Removes the file at `path` when it is the program's own, unchanged: it
// no longer belongs with the pictures beside it. Another is left as it is.
void remove_own_file(const std::string& data_path, const std::string& path);

}  // namespace platform
