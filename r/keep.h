// The pictures a run of R is about to replace, moved aside under hidden
// names first, so that a run that does not succeed leaves the folder as it
// was; and the record of them in the data file's lock file, so that what a
// killed program hid is put back, and nothing else is ever touched.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

struct KeptPicture {
  std::string path;    // where the run writes
  std::string hidden;  // where the earlier picture waits meanwhile
  bool was_there;      // whether the path held a picture before the run
  bool moved;          // whether that picture was moved aside
};

// Moves each existing picture among `paths` to its hidden name, writing
// the record of it into `lock`'s file first. R writes into a file in
// place, so a link to it would change with it; a move does not. A record
// the lock file holds from a killed run is carried out first: its hidden
// copies are the last finished pictures, and go back over what its run
// left at their names. A folder at a picture's name is never moved.
std::vector<KeptPicture> keep_pictures(const std::vector<std::string>& paths,
                                       platform::FileLock& lock);

// After a run that did not succeed: every picture back under its own name,
// and what the run wrote where there was none before removed. Those that
// cannot be put back (a folder made read-only) are returned, and stay in
// the record for the next run or start.
std::vector<KeptPicture> restore_pictures(const std::vector<KeptPicture>& kept);

// After a run that succeeded: the hidden copies are recorded as dropped,
// never to be put back, and removed by remove_dropped_pictures, which may
// come later (removing a 67 MB TIFF takes a while) while the lock is held.
void drop_kept_pictures(const std::vector<KeptPicture>& kept, platform::FileLock& lock);
void remove_dropped_pictures(const std::vector<KeptPicture>& kept);

// The record a lock file holds with no pictures in it: its holder's mark,
// so that a lock file a killed program left is known as its own.
std::string empty_record();

// In `dir`, for each lock file that a killed program left with its record
// (none that a live run holds): puts back the hidden copies it names,
// removes the dropped ones and the lock file. Files that no such record
// names are left as they are.
void restore_leftovers(const std::string& dir);
