// Keeping hold of the processes a command starts: Linux hands orphans to a
// "subreaper" of one's choosing; elsewhere they go to init, as usual.
#pragma once

namespace platform {

// Makes this process the parent of its descendants whose own parent ends
// first, so that it can wait for them (a no-op where the platform cannot).
void adopt_orphans();

}  // namespace platform
