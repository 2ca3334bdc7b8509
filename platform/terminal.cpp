// The program's lines on the terminal, and R's bytes passed on there,
// written without waiting.
#include "platform/terminal.h"

#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

void pass_on(const char* data, size_t n) {
  while (n > 0) {
    pollfd out{STDERR_FILENO, POLLOUT, 0};
    if (poll(&out, 1, 0) != 1 || (out.revents & POLLOUT) == 0) return;
    // A pipe that polls writable takes PIPE_BUF bytes without blocking.
    const ssize_t w = write(STDERR_FILENO, data, std::min<size_t>(n, PIPE_BUF));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    data += w;
    n -= static_cast<size_t>(w);
  }
}

void say(const std::string& line) {
  const std::string whole = line + "\n";
  pass_on(whole.data(), whole.size());
}

}  // namespace platform
