// The pictures a run of R is about to replace, moved aside under hidden
// names first, so that a run that does not succeed leaves the folder as it was.
#pragma once

#include <string>
#include <vector>

struct KeptPicture {
  std::string path;    // where the run writes
  std::string hidden;  // where the earlier picture waits meanwhile
  bool was_there;      // whether the path held a picture before the run
  bool moved;          // whether that picture was moved aside
};

// The hidden name beside `path`: "/d/x.txt.jpg" gives "/d/.x.txt.kept-jpg",
// which the list of existing pictures does not take for a JPEG.
std::string hidden_name(const std::string& path);

// Moves each existing picture among `paths` to its hidden name. R writes
// into a file in place, so a link to it would change with it; a move does
// not. A hidden copy left by a killed program is the last finished picture:
// it is put back first, over what its unfinished run left at the name; a
// dropped copy (see drop_kept_pictures) such a program left is removed.
// The caller holds the data file's lock (platform::FileLock).
std::vector<KeptPicture> keep_pictures(const std::vector<std::string>& paths);

// After a run that did not succeed: every picture back under its own name,
// and what the run wrote where there was none before removed.
void restore_pictures(const std::vector<KeptPicture>& kept);

// After a run that succeeded: the hidden copies out of the way at once, as
// dropped (".x.txt.dropped-jpg", never put back), and removed by
// remove_dropped_pictures, which may come later: removing a 67 MB TIFF
// takes a while.
void drop_kept_pictures(const std::vector<KeptPicture>& kept);
void remove_dropped_pictures(const std::vector<KeptPicture>& kept);

// The picture a hidden copy stands for: ".x.txt.kept-jpg" gives "x.txt.jpg";
// empty for any other name.
std::string picture_of_hidden(const std::string& name);

// Puts back every hidden copy in `dir` that a killed program left, unless a
// run on its data file still holds the file's lock; and removes the lock
// files and the dropped copies such a program left.
void restore_leftovers(const std::string& dir);
