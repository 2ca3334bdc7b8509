// Whether the pictures a run of R wrote are whole on disk, and whether the
// disk has room for them: R's exit status alone does not say a file was
// finished (its TIFF device is closed only as R ends).
#pragma once

#include <string>

// Why the picture at `path` is not whole: a JPEG that does not decode to
// its end, a PNG without its last chunk, a TIFF whose strips lie past its
// end; empty for a whole picture.
std::string incomplete_picture(const std::string& path);

// The most the pictures for `saved_path` (by its extension) and the display
// JPEG take, in bytes: an uncompressed TIFF of 4,724 by 4,724 is 67 MB.
long long pictures_bytes(const std::string& saved_path);

// The bytes free to this user in the folder of `path`; -1 when unknown.
long long free_bytes_beside(const std::string& path);
