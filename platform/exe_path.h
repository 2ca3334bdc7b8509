// The running executable's own path, found the way each platform allows.
// Linux reads /proc/self/exe; macOS asks _NSGetExecutablePath.
#pragma once

#include <string>

namespace platform {

// Full path of the running executable, or an empty string when the
// platform cannot tell. No length limit.
std::string executable_path();

#if defined(__APPLE__)
// The path macOS hands to main in the vector after the environment; falls
// back to executable_path() when that vector holds none.
std::string path_from_apple_vector(char** apple);
#endif

}  // namespace platform
