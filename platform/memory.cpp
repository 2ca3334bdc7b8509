// How much memory the machine has and how much of it is free for a new
// task, as the kernel tells it: Linux's /proc/meminfo; nothing elsewhere.
#include "platform/memory.h"

#include <fstream>
#include <sstream>

namespace platform {

Memory memory_from_meminfo(const std::string& text) {
  Memory m;
  std::istringstream in(text);
  for (std::string name; in >> name;) {
    long long kib = 0;
    in >> kib;
    if (name == "MemTotal:") m.total = kib * 1024;
    if (name == "MemAvailable:") m.available = kib * 1024;
    in.ignore(1 << 20, '\n');
  }
  return m;
}

Memory memory() {
#if defined(__linux__)
  std::ifstream in("/proc/meminfo");
  std::ostringstream text;
  text << in.rdbuf();
  return memory_from_meminfo(text.str());
#else
  return {};
#endif
}

}  // namespace platform
