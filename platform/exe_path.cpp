// The running executable's own path, found the way each platform allows.
// Linux reads /proc/self/exe; macOS asks _NSGetExecutablePath.
#include "platform/exe_path.h"

#if defined(__APPLE__)
#include <mach-o/dyld.h>

#include <cstdint>
#include <vector>
#else
#include <filesystem>
#include <system_error>
#endif

namespace platform {

#if defined(__APPLE__)

std::string executable_path() {
  // Try the customary 1024 bytes first; when the path does not fit,
  // the call tells the size it needs and a second call gets it whole.
  std::vector<char> buf(1024);
  uint32_t size = static_cast<uint32_t>(buf.size());
  if (_NSGetExecutablePath(buf.data(), &size) != 0) {
    buf.resize(size);
    if (_NSGetExecutablePath(buf.data(), &size) != 0) return {};
  }
  return std::string(buf.data());
}

std::string path_from_apple_vector(char** apple) {
  if (apple == nullptr || apple[0] == nullptr) return executable_path();
  // Newer releases prefix the path with its key.
  const std::string first = apple[0];
  const std::string key = "executable_path=";
  return first.compare(0, key.size(), key) == 0 ? first.substr(key.size()) : first;
}

#else

std::string executable_path() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

#endif

}  // namespace platform
