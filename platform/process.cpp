// Keeping hold of the processes a command starts: Linux hands orphans to a
// "subreaper" of one's choosing; elsewhere they go to init, as usual.
#include "platform/process.h"

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace platform {

void adopt_orphans() {
#if defined(__linux__)
  prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

}  // namespace platform
