// Saving from a viewer or a close-up: the save window beside the data file,
// and the writing of what it names, said on the terminal and in words for
// the window's foot.
#pragma once

#include <string>

// The file the user names in a save window that opens beside the data
// file with `preset` offered, and that asks before it lets a file be
// written over; empty when none is named.
std::string chosen_file(const char* title, const std::string& data_path, const std::string& preset);

// `bytes` written whole at `path`, the terminal told ("KIND PATH holds
// WHAT", "hold" for more than one); the foot's words: "Saved WHAT to
// PATH", or why it could not be written.
std::string saved_words(const std::string& path, const std::string& bytes, const std::string& kind,
                        const std::string& what);
