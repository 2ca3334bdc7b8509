// Whether the pictures a run of R wrote are whole on disk, and whether the
// disk has room for them: R's exit status alone does not say a file was
// finished (its TIFF device is closed only as R ends).
#pragma once

#include <string>

#include "platform/problem.h"
#include "r/r_script.h"

// Why the picture at `path`, saved in `format`, is not whole: a JPEG that
// does not decode to its end, a PNG without its last chunk, a TIFF whose
// strips lie past its end (`what` reads on its own: "it is empty"); none
// for a whole picture.
DataProblem incomplete_picture(const std::string& path, SaveFormat format);

// The most the pictures of a run saving in `format` take, the display JPEG
// included, in bytes: an uncompressed TIFF of 4,724 by 4,724 is 67 MB.
long long pictures_bytes(SaveFormat format);
