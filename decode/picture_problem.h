// What is said of a picture file that cannot be read, in the one shape the
// layers below the windows use (DataProblem), worded to follow "the picture".
#pragma once

#include <string>

#include "platform/files.h"
#include "platform/problem.h"

// A file that could not be opened for reading: the errno `error`, or
// `type`, the kind of file that is no regular one (S_IFDIR, S_IFIFO...).
DataProblem picture_open_problem(int error, unsigned type);

// A file of none of the formats the viewer shows (JPEG and PNG; a TIFF
// only as the copy without losses of a display JPEG).
DataProblem picture_not_shown();

// Why a decoder could not read the file it `opened`: the open failed, or
// its `fault` in words, or (none given) its header was not read.
DataProblem reader_problem(const platform::OpenedFile& opened, const std::string& fault,
                           bool header_read);

// A picture whose header or data a decoder could not read: `fault`, in its
// words ("its data end early"); empty when it gave none.
DataProblem picture_damaged(const std::string& fault);

// Why `file` (a JpegFile, PngFile or TiffFile) failed a step it was asked:
// its problem, or damage without words where its decoder gave none.
template <typename File>
DataProblem failure_of(const File& file) {
  const DataProblem p = file.problem();
  return p ? p : picture_damaged("");
}
