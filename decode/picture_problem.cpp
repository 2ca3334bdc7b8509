// What is said of a picture file that cannot be read, in the one shape the
// layers below the windows use (DataProblem), worded to follow "the picture".
#include "decode/picture_problem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// Turns what went wrong with a picture file into two phrases, the fault and what to do about it.
// Readers come in through reader_problem, which hands failed opens to picture_open_problem and
// faults found later to picture_damaged. Nothing is kept between calls.
const char* const choose_a_picture = "choose a picture file";

}  // namespace

DataProblem picture_open_problem(int error, unsigned type) {
  // The kind of file is judged before errno, so a folder is called a folder whatever `error`
  // holds; a `type` of 0 leaves the answer to `error`.
  if (type == S_IFDIR) return {"is a folder", choose_a_picture};
  if (type == S_IFIFO) return {"is a named pipe (FIFO), not a file", choose_a_picture};
  if (type != 0) return {"is a device or socket, not a file", choose_a_picture};
  if (error == ENOENT)
    return {"does not exist", "it may have been moved or deleted since the program started"};
  if (error == ELOOP)
    return {"cannot be opened: too many levels of symbolic links",
            "remove the link, or point it at the picture"};
  if (error == EACCES)
    return {"cannot be read: Permission denied",
            "ask for leave to read it, or copy it to a folder of your own"};
  return {"cannot be read: " + std::string(std::strerror(error)),
          "check that the file is still there and that you may read it"};
}

DataProblem reader_problem(const platform::OpenedFile& opened, const std::string& fault,
                           bool header_read) {
  // This test comes first: a file that never opened has no header read either, and would otherwise
  // be called damaged.
  if (opened.error != 0 || opened.type != 0) return picture_open_problem(opened.error, opened.type);
  if (!fault.empty()) return picture_damaged(fault);
  if (!header_read) return picture_damaged("its header is damaged");
  return {};
}

DataProblem picture_not_shown() {
  return {"is not a JPEG or PNG picture", "save it as JPEG or PNG to show it here"};
}

DataProblem picture_damaged(const std::string& fault) {
  return {"is damaged: " + (fault.empty() ? std::string("it cannot be decoded") : fault),
          "make the picture again, or copy it again from where it came"};
}
