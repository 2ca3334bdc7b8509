// How much memory the machine has and how much of it is free for a new
// task, as the kernel tells it: Linux's /proc/meminfo; nothing elsewhere.
#pragma once

#include <string>

namespace platform {

struct Memory {
  long long total = 0;      // bytes; 0 when the platform cannot tell
  long long available = 0;  // bytes a new task may use without swapping
};

// The machine's memory now.
Memory memory();

// The MemTotal and MemAvailable lines of a /proc/meminfo text.
Memory memory_from_meminfo(const std::string& text);

}  // namespace platform
